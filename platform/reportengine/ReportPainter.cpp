/*
 * Turns laid-out pages into output: drawings on a painter, a PDF file, or an RTF document for word
 * processors. Painting converts the layout's millimetres to points and draws a page's items in
 * their stored order, so later items cover earlier ones. WritePdf sets up the writer and passes it
 * to PaintDocument, which wraps the report in the same page job that printing uses; that job calls
 * back into PaintPage. The word-processor path never paints: it rebuilds paragraphs in a
 * QTextDocument from the items' positions.
 */
#include "platform/reportengine/ReportPainter.h"

#include "platform/reportengine/ReportPrint.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <map>

namespace ReportEngine {

namespace {

// An inch is 72 points and 25.4 mm, so a page 210 mm wide becomes about 595 points.
constexpr double PtPerMm = 72.0 / 25.4;

QRectF ToPoints(const QRectF &mm)
{
    return QRectF(mm.left() * PtPerMm, mm.top() * PtPerMm, mm.width() * PtPerMm, mm.height() * PtPerMm);
}

Qt::Alignment ToQt(Align align)
{
    switch (align) {
    case Align::Right: return Qt::AlignRight;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

// An index outside the pages draws nothing. The outer save and restore give the caller back its
// pen, brush and render hints, whatever the items changed.
void PaintPage(QPainter &painter, const LaidOutReport &report, int index)
{
    if (index < 0 || index >= report.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    for (const PageItem &item : report.pages[index].items) {
        const QRectF rect = ToPoints(item.rect);
        switch (item.kind) {
        case PageItem::Text:
            if (item.text.isEmpty())
                break;
        {
            // Drawn in device pixels with the font at its own size, so the
            // glyphs are spaced as the layout measured them.
            const QRectF device = painter.worldTransform().mapRect(rect);
            painter.save();
            // The rectangle has already gone through the caller's transform, so the transform is
            // dropped for this call; keeping it would scale the position twice. With a scale of
            // 600/72, a box 72 points wide maps to 600 pixels, while the device itself resolves
            // the font's point size.
            painter.setWorldTransform(QTransform());
            painter.setFont(MakeFont(item.font));
            painter.drawText(device, int(ToQt(item.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                             item.text);
            painter.restore();
            break;
        }
        case PageItem::Line:
        case PageItem::Box: {
            QPen pen(Qt::black);
            pen.setWidthF(item.lineWidth * PtPerMm);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A line joins opposite corners of its rectangle, so zero height gives a horizontal
            // rule and zero width a vertical one.
            if (item.kind == PageItem::Line)
                painter.drawLine(rect.topLeft(), rect.bottomRight());
            else
                painter.drawRect(rect);
            painter.setPen(Qt::black);
            break;
        }
        case PageItem::Picture: {
            // Fits the picture into its box undistorted and keeps it at the top-left corner: 200
            // by 100 pixels in a box of 50 by 50 points are drawn 50 by 25.
            const QSizeF fitted = QSizeF(item.image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            const QRectF target(rect.topLeft(), fitted);
            painter.drawImage(target, item.image);
            break;
        }
        case PageItem::RichText:
            if (item.document) {
                // The document is laid out at 96 dots per inch.
                painter.save();
                // Moving comes before scaling so that the offset counts in points; the other way
                // round it would shrink to three quarters as well.
                painter.translate(rect.topLeft());
                painter.scale(72.0 / 96.0, 72.0 / 96.0);
                item.document->drawContents(&painter);
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

bool PaintDocument(QPagedPaintDevice &device, const LaidOutReport &report, QString *error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The pages of %1 cannot be painted.").arg(report.name);
        return false;
    }
    const bool ok = Print::PaintPages(painter, PageJobOf(report), [&] { return device.newPage(); }, error);
    painter.end();
    return ok;
}

bool WritePdf(const LaidOutReport &report, const QString &path, QString *error)
{
    {
        // Opening the file here first yields the system's reason for a failure. It also empties an
        // existing file, and the block closes it again before QPdfWriter uses the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (error)
                *error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, probe.errorString());
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("TarvoLab"));
    // Must come before PaintDocument, which begins painting at once and leaves the device's page
    // setup alone.
    writer.setPageLayout(report.pageLayout);
    return PaintDocument(writer, report, error);
}

QString WordDocument(const LaidOutReport &report, const QPageSize &paper)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    bool firstBlock = true;
    for (int p = 0; p < report.pages.size(); ++p) {
        // Lines of the page: items that start at one height, left to right.
        std::map<long, std::vector<const PageItem *>> rows;
        // The key is the top in tenths of a millimetre, and the map returns rows from top to
        // bottom. Tops of 12.31 and 12.34 mm both round to 123 and share a line; 12.36 rounds to
        // 124 and starts another.
        for (const PageItem &item : report.pages[p].items)
            if (item.kind == PageItem::Text || item.kind == PageItem::RichText)
                rows[std::lround(item.rect.top() * 10)].push_back(&item);
        bool pageStart = p > 0;
        for (auto &row : rows) {
            auto &items = row.second;
            std::stable_sort(items.begin(), items.end(),
                             [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
            QTextBlockFormat bf;
            if (pageStart)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            pageStart = false;
            QList<QTextOption::Tab> tabs;
            // The first item's place becomes the paragraph's margin and the stops count from
            // there, at 96 units per inch: items at 20 and 70 mm give a margin of about 75.6 and a
            // stop at about 189.
            const double left = items.front()->rect.left();
            for (const PageItem *item : items)
                if (item->rect.left() > left)
                    tabs << QTextOption::Tab((item->rect.left() - left) * 96 / 25.4, QTextOption::LeftTab);
            bf.setTabPositions(tabs);
            bf.setLeftMargin(left * 96 / 25.4);
            // A new QTextDocument already holds one empty paragraph, which the first row takes
            // over; inserting a block there would leave a blank line on top.
            if (firstBlock)
                cursor.setBlockFormat(bf);
            else
                cursor.insertBlock(bf);
            firstBlock = false;
            bool firstItem = true;
            for (const PageItem *item : items) {
                if (!firstItem)
                    cursor.insertText(QStringLiteral("\t"));
                firstItem = false;
                // A rich text without a document goes on below as plain text in the item's font.
                if (item->kind == PageItem::RichText && item->document) {
                    cursor.insertFragment(QTextDocumentFragment(item->document.get()));
                    continue;
                }
                QTextCharFormat cf;
                cf.setFontFamilies({item->font.family});
                cf.setFontPointSize(item->font.size);
                cf.setFontWeight(item->font.bold ? QFont::Bold : QFont::Normal);
                cf.setFontItalic(item->font.italic);
                cf.setFontUnderline(item->font.underline);
                cursor.insertText(item->text, cf);
            }
        }
    }
    // The paper, in twips, among the document's properties before its text.
    QString rtf = Rtf::WriteRtf(&doc);
    const QSizeF mm = paper.isValid() ? paper.size(QPageSize::Millimeter) : report.pageSizeMm;
    // The first \pard is taken as the start of the text; if there is none, the RTF stays without a
    // paper size. At 1440 twips per inch, 210 by 297 mm become 11906 by 16838.
    const int at = rtf.indexOf(QLatin1String("\\pard"));
    if (at > 0)
        rtf.insert(at, QStringLiteral("\\paperw%1\\paperh%2\r\n")
                           .arg(std::lround(mm.width() / 25.4 * 1440))
                           .arg(std::lround(mm.height() / 25.4 * 1440)));
    return rtf;
}

bool WriteWordDocument(const LaidOutReport &report, const QString &path, QString *error, const QPageSize &paper)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("The document %1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = WordDocument(report, paper).toLatin1();
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("The document %1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ReportEngine

/*
 * Turns a report definition and its rows into finished pages: bands become blocks of positioned
 * items, and blocks are stacked down a page until the next one no longer fits. RunSection walks
 * the rows and hands its bands to Emit, which builds a block with MakeBlock, puts it on a page
 * through Place and then runs the band's sub-reports by the same route. Place decides on page
 * breaks; opening and closing a page adds the page header and footer. Page numbers are filled in
 * at the end of Run, when the number of pages is known. Positions are millimetres, and pixels
 * occur only while text is measured.
 */
#include "platform/reportengine/ReportLayout.h"

#include "platform/rtf/Rtf.h"
#include "platform/values/Values.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ReportEngine {

namespace {

// Texts are measured at 1200 dots per inch (the resolution of PDF output)
// and rich texts at 96, the unit the rich-text reader keeps indents in.
constexpr double TextDpi = 1200;
constexpr double RichDpi = 96;
constexpr double MmPerInch = 25.4;

// A one-pixel image serves as the device because font metrics need only its resolution, which
// QImage keeps in dots per metre: 1200 dpi becomes 47244 and 96 dpi becomes 3780.
QImage ReferenceDevice(double dpi)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dpm = int(std::lround(dpi / MmPerInch * 1000));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

QImage &TextDevice()
{
    static QImage image = ReferenceDevice(TextDpi);
    return image;
}

// Rich-text documents keep a plain pointer to this device and do not own it, so it has to be
// static and outlive them.
QImage &RichDevice()
{
    static QImage image = ReferenceDevice(RichDpi);
    return image;
}

// A function-local static is built on first use, so a format can be registered even while other
// globals are still being initialised.
QMap<QString, NamedFormat> &Formats()
{
    static QMap<QString, NamedFormat> formats;
    return formats;
}

// Fonts and their metrics, made once per kind of font in a run.
class FontCache {
public:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        // The metrics count pixels of the 1200 dpi device; the line height is converted once here,
        // so that 200 pixels are stored as about 4.23 mm.
        double lineHeightMm;
    };

    // Searches linearly for an equal FontSpec and adds an entry when there is none. The returned
    // reference stays valid as the cache grows, because the vector moves only the pointers and not
    // the entries.
    const Entry &Get(const FontSpec &face)
    {
        for (const auto &e : m_entries)
            if (e.first == face)
                return *e.second;
        const QFont font = MakeFont(face);
        QFontMetricsF metrics(font, &TextDevice());
        auto entry = std::make_unique<Entry>(Entry{font, metrics, metrics.height() / TextDpi * MmPerInch});
        m_entries.emplace_back(face, std::move(entry));
        return *m_entries.back().second;
    }

private:
    std::vector<std::pair<FontSpec, std::unique_ptr<Entry>>> m_entries;
};

// Splits the text at its own line breaks first and then wraps each paragraph that is too wide.
// Empty paragraphs are kept as blank lines, so "a\n\nb" gives three lines.
QStringList WrapText(const QString &text, const FontCache::Entry &font, double widthMm)
{
    // The width is compared in pixels of the measuring device: 50.8 mm are 2400 pixels.
    const double widthPx = widthMm / MmPerInch * TextDpi;
    // The common case, a single line that fits, is returned unchanged without setting up a text
    // layout.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
        && font.metrics.horizontalAdvance(text) <= widthPx)
        return {text};
    QString normal = text;
    // "\r\n" has to be replaced before the lone "\r"; the other way round each Windows line end
    // would become two breaks.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &paragraph : normal.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty() || font.metrics.horizontalAdvance(paragraph) <= widthPx) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font.font, &TextDevice());
        QTextOption option;
        // A word wider than the item is broken inside the word, so the lines stay within the
        // width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            // A wrapped line includes the space it was broken at; trimming removes it, which
            // matters for right-aligned and centred text.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// One band instance: items relative to the block's top.
struct Block {
    double height = 0;
    QVector<PageItem> items;
    bool breakBefore = false;
    int contextRow = -1;  // the main report's row, for page headers and footers
    int detailPos = -1;   // the position of a main detail row, for page totals
    bool leadsPage = false;  // the report header: above the first page header
};

// The rows a section runs over, with the lookup of columns by name.
struct Source {
    const Db::RecordsetData *data = nullptr;
    QVector<int> rows;  // row numbers in data, in report order
    // Column numbers by lower-case name, with -1 remembered for names that were not found, so
    // repeated lookups skip the search. Mutable because the lookups are const; the cache is valid
    // only for the current data.
    mutable QHash<QString, int> columns;

    int Column(const QString &name) const
    {
        if (!data)
            return -1;
        const QString key = name.toLower();
        auto it = columns.constFind(key);
        if (it != columns.constEnd())
            return it.value();
        const int index = data->IndexOf(name);
        columns.insert(key, index);
        return index;
    }

    // Takes a position in rows, not a row number in data. A position out of range or an unknown
    // column gives an invalid QVariant, which is how bands are printed when there is no current
    // row.
    QVariant Value(int pos, const QString &column) const
    {
        if (pos < 0 || pos >= rows.size())
            return QVariant();
        const int c = Column(column);
        if (c < 0)
            return QVariant();
        // The values lie row after row in one flat list: with 5 columns, row 2 and column 3 are at
        // 2 * 5 + 3 = 13.
        return data->values.at(rows[pos] * data->columns.size() + c);
    }
};

// A closed recordset gives a source without data or rows; its section then prints just the report
// header and footer. The source points into the recordset, which has to outlive it.
Source AllRows(const Db::Recordset &rs)
{
    Source s;
    if (rs.IsOpen() && rs.Data()) {
        s.data = rs.Data();
        s.rows.reserve(s.data->rowCount);
        for (int i = 0; i < s.data->rowCount; ++i)
            s.rows << i;
    }
    return s;
}

// Both ends are inclusive, and last below first means no rows. The default is therefore empty, and
// a total over it is 0.
struct Range {
    int first = 0;
    int last = -1;
};

class Layouter;

// Where a band instance is being made.
struct Context {
    const Source *source = nullptr;
    int pos = -1;                  // the current row's position in source->rows
    QVector<Range> groups;         // the rows of each open group
    double xOffset = 0;            // a sub-report's left edge
    bool inSubreport = false;
    QString subreport;             // its name in lower case
    int mainPos = -1;              // the main report's current row
};

// Lays out one report. It keeps references to the definition and the data, so both have to live
// until Run returns, and it is good for a single run because Run moves the result out.
class Layouter {
public:
    Layouter(const Definition &def, const ReportData &data) : m_def(def), m_data(data)
    {
        // The time is fixed once here, so every print date in the report shows the same moment
        // even if the run takes long.
        m_printDate = data.printDate.isValid() ? data.printDate : QDateTime::currentDateTime();
        const QSizeF size = def.PageSizeMm();
        m_pageHeight = size.height();
        m_out.name = def.file;
        m_out.pageSizeMm = size;
        m_out.pageLayout = def.PageLayout();
        for (auto it = data.subreports.begin(); it != data.subreports.end(); ++it)
            m_subData.insert(it.key().toLower(), &it.value());
    }

    LaidOutReport Run()
    {
        m_main = AllRows(m_data.rows);
        RunSection(m_def, m_main, Context{}, /*main*/ true);
        // Without any band placed there is still one page, with its header and footer, and no
        // current row.
        if (!m_pageOpen)
            OpenPage(-1);
        ClosePage();
        const QString total = QString::number(m_out.pages.size());
        // Items with a page pattern were placed with empty text. On page 2 of 3 the pattern "Page
        // %1 of %2" now becomes "Page 2 of 3".
        for (int p = 0; p < m_out.pages.size(); ++p)
            for (PageItem &item : m_out.pages[p].items)
                if (!item.pagePattern.isNull())
                    item.text = QString(item.pagePattern)
                                    .replace(QLatin1String("%1"), QString::number(p + 1))
                                    .replace(QLatin1String("%2"), total);
        return std::move(m_out);
    }

private:
    // ------------------------------------------------------------ sections

    QString Key(const Source &src, int pos, const QString &column) const
    {
        return Values::ValueText(src.Value(pos, column));
    }

    // The first group level whose value differs between the two rows, or
    // the number of groups when none does.
    int FirstChange(const Section &section, const Source &src, int a, int b) const
    {
        // Levels are compared from the outermost inwards. With groups on country and city, a new
        // city gives 1, a new country gives 0 even if the city stays the same, and two rows of one
        // group give 2. Values are compared as text.
        for (int g = 0; g < section.groups.size(); ++g)
            if (Key(src, a, section.groups[g].column) != Key(src, b, section.groups[g].column))
                return g;
        return section.groups.size();
    }

    // Prints a section over its rows in the order given; it does not sort, so equal group values
    // that are not adjacent form separate groups. The context is a copy, so moving its position
    // does not disturb the caller's row.
    void RunSection(const Section &section, const Source &src, Context ctx, bool main)
    {
        ctx.source = &src;
        const int n = src.rows.size();
        const int levels = section.groups.size();
        ctx.groups = QVector<Range>(levels);
        ctx.pos = n > 0 ? 0 : -1;
        if (main)
            ctx.mainPos = ctx.pos;
        Emit(section.reportHeader, ctx, false);
        for (int i = 0; i < n; ++i) {
            const int changed = i == 0 ? 0 : FirstChange(section, src, i - 1, i);
            if (i > 0 && changed < levels) {
                // Footers belong to the group that just ended, so the position steps back to its
                // last row. They run from the innermost level outwards, and before the ranges
                // below are overwritten, since their totals still need the old ones.
                ctx.pos = i - 1;
                if (main)
                    ctx.mainPos = i - 1;
                for (int g = levels - 1; g >= changed; --g)
                    Emit(section.groups[g].footer, ctx, false);
            }
            ctx.pos = i;
            if (main)
                ctx.mainPos = i;
            for (int g = changed; g < levels; ++g) {
                // Looks ahead to the last row of the group before its header is made, so a header
                // can already show the group's total. For the values A, A, B the ranges are 0 to 1
                // and 2 to 2.
                int end = i;
                while (end + 1 < n && FirstChange(section, src, end, end + 1) > g)
                    ++end;
                ctx.groups[g] = Range{i, end};
                // Only a flag is set; the next band placed takes the break. If the group has no
                // header, that is the next inner header or the detail band.
                if (section.groups[g].newPage && i > 0 && main)
                    m_breakPending = true;
                Emit(section.groups[g].header, ctx, false);
            }
            Emit(section.detail, ctx, main);
        }
        if (n > 0) {
            ctx.pos = n - 1;
            if (main)
                ctx.mainPos = n - 1;
            for (int g = levels - 1; g >= 0; --g)
                Emit(section.groups[g].footer, ctx, false);
        }
        Emit(section.reportFooter, ctx, false);
    }

    void Emit(const Band &band, const Context &ctx, bool detail)
    {
        if (!band.present)
            return;
        Block block = MakeBlock(band, ctx);
        block.contextRow = ctx.mainPos;
        block.detailPos = detail ? ctx.pos : -1;
        // Compared by address: a sub-report's own report header is a different object and so never
        // goes above the page header.
        block.leadsPage = &band == &m_def.reportHeader;
        Place(std::move(block));
        // Sub-reports follow once the band is on its page, so they flow below the whole band and
        // may run over several pages. Of the item's position only x counts.
        for (const Item &item : band.items)
            if (item.kind == ItemKind::Subreport)
                RunSubreport(item, ctx);
    }

    // Runs a sub-report for the caller's current row. The link compares values as text, so a
    // number and a string that read the same match. A name without a recordset runs with no rows.
    void RunSubreport(const Item &item, const Context &ctx)
    {
        const Section *section = m_def.Subreport(item.name);
        if (!section)
            return;
        Source src;
        if (const Db::Recordset *rs = m_subData.value(item.name.toLower())) {
            src = AllRows(*rs);
            if (!item.linkColumn.isEmpty()) {
                const QString want = Values::ValueText(ctx.source->Value(ctx.pos, item.linkTo));
                QVector<int> kept;
                for (int p = 0; p < src.rows.size(); ++p)
                    if (Values::ValueText(src.Value(p, item.linkColumn)) == want)
                        kept << src.rows[p];
                src.rows = kept;
            }
        }
        Context sub;
        sub.inSubreport = true;
        sub.subreport = item.name.toLower();
        // Offsets add up when sub-reports are nested: one at x = 5 inside another at x = 10 starts
        // 15 mm from the margin.
        sub.xOffset = ctx.xOffset + item.x;
        // The main row is passed on so that pages opened in the middle of a sub-report still get
        // headers and footers for the right main row.
        sub.mainPos = ctx.mainPos;
        RunSection(*section, src, sub, false);
    }

    // --------------------------------------------------------------- items

    double Total(const Item &item, const Context &ctx, bool count) const
    {
        Range range;
        const Source *src = ctx.source;
        switch (item.scope) {
        // A level outside the list yields the empty default range and so a total of 0.
        case Scope::Group: range = ctx.groups.value(item.groupLevel); break;
        case Scope::Report: range = Range{0, src ? int(src->rows.size()) - 1 : -1}; break;
        // Page totals run over the main report's detail rows placed on the current page so far,
        // even when asked for in a sub-report. They are complete in the page footer and 0 in the
        // page header.
        case Scope::Page: src = &m_main; range = m_pageRange; break;
        }
        double total = 0;
        for (int p = range.first; src && p <= range.last; ++p) {
            if (count) {
                if (item.column.isEmpty() || !Values::ValueText(src->Value(p, item.column)).isEmpty())
                    total += 1;
            } else if (const auto v = Values::ToNumber(src->Value(p, item.column))) {
                total += *v;
            }
        }
        return total;
    }

    void AddText(Block &block, const Item &item, const Context &ctx, const QString &text, FontSpec font,
                 const QString &pagePattern = QString())
    {
        const FontCache::Entry &entry = m_fonts.Get(font);
        // A page number gets one empty line to hold its place; it is never wrapped, because its
        // final text is not known yet.
        const double left = m_def.margins.left() + ctx.xOffset + item.x;
        // An empty text takes no lines: it leaves the item at its own height.
        QStringList lines = !pagePattern.isNull() ? QStringList{QString()}
                            : text.isEmpty()      ? QStringList()
                                                  : WrapText(text, entry, item.width);
        const double lh = entry.lineHeightMm;
        if (!item.grow) {
            // Keeps the whole lines that fit, but at least one: 10 mm with lines of 4 mm keeps 2.
            // The small tolerance stops rounding from dropping a line that fits exactly.
            const int fit = std::max(1, int(std::floor((item.height + 1e-6) / lh)));
            while (lines.size() > fit)
                lines.removeLast();
        }
        for (int i = 0; i < lines.size(); ++i) {
            PageItem p;
            p.kind = PageItem::Text;
            p.rect = QRectF(left, item.y + i * lh, item.width, lh);
            p.text = lines[i];
            p.font = font;
            p.align = item.align;
            p.pagePattern = pagePattern;
            block.items << p;
        }
        const double height = item.grow ? std::max(item.height, lines.size() * lh) : item.height;
        // A growing text makes the whole block taller: at y = 2 with three lines of 4 mm it needs
        // 14 mm. Other items of the band stay where they are.
        block.height = std::max(block.height, item.y + height);
    }

    // Builds a band without placing it: x is already measured from the page's edge, while y counts
    // from the block's top until Put moves it.
    Block MakeBlock(const Band &band, const Context &ctx)
    {
        Block block;
        block.height = band.height;
        const Source *src = ctx.source;
        const double left = m_def.margins.left() + ctx.xOffset;
        for (const Item &item : band.items) {
            const QRectF rect(left + item.x, item.y, item.width, item.height);
            switch (item.kind) {
            case ItemKind::Text: AddText(block, item, ctx, item.text, item.font); break;
            case ItemKind::Field: {
                QString text = FormatValue(src ? src->Value(ctx.pos, item.column) : QVariant(), item.format);
                FontSpec font = item.font;
                // A leading asterisk in the formatted value is a marker for bold and is not
                // printed: "*Total" comes out as a bold "Total".
                if (text.startsWith(QLatin1Char('*'))) {
                    text.remove(0, 1);
                    font.bold = true;
                }
                AddText(block, item, ctx, text, font);
                break;
            }
            case ItemKind::Sum:
                AddText(block, item, ctx, FormatValue(Total(item, ctx, false), item.format), item.font);
                break;
            case ItemKind::Count:
                AddText(block, item, ctx, FormatValue(Total(item, ctx, true), item.format), item.font);
                break;
            case ItemKind::PageNumber: AddText(block, item, ctx, QString(), item.font, item.text); break;
            case ItemKind::PrintDate:
                AddText(block, item, ctx, Values::Format(m_printDate, item.format), item.font);
                break;
            case ItemKind::Parameter: {
                QString value;
                // Later sources override earlier ones: the definition's default, then the value
                // given for the report, then, inside a sub-report, the value given for that
                // sub-report.
                for (const Parameter &p : m_def.parameters)
                    if (p.name == item.name)
                        value = p.defaultValue;
                value = m_data.parameters.value(item.name, value);
                if (ctx.inSubreport)
                    value = m_data.subreportParameters.value(ctx.subreport).value(item.name, value);
                AddText(block, item, ctx, FormatValue(value, item.format), item.font);
                break;
            }
            case ItemKind::Picture: {
                const QVariant v = src ? src->Value(ctx.pos, item.column) : QVariant();
                QImage image;
                // A missing or undecodable image leaves its place empty, and the band keeps its
                // height.
                if (v.isValid() && image.loadFromData(v.toByteArray()) && !image.isNull()) {
                    PageItem p;
                    p.kind = PageItem::Picture;
                    p.rect = rect;
                    p.image = image;
                    block.items << p;
                }
                break;
            }
            case ItemKind::RichText: {
                const QString text = Values::ValueText(src ? src->Value(ctx.pos, item.column) : QVariant());
                if (text.isEmpty())
                    break;
                // Shared ownership, because the page item keeps the document for painting and Put
                // copies the items.
                auto doc = std::make_shared<QTextDocument>();
                doc->setDefaultFont(MakeFont(FontSpec()));
                doc->documentLayout()->setPaintDevice(&RichDevice());
                Rtf::ReadRtf(text, doc.get());
                // Qt gives a document a margin of its own, which would indent the text and narrow
                // its lines.
                doc->setDocumentMargin(0);
                // Width goes to pixels at 96 dpi and the height comes back the same way: 127 mm
                // are 480 pixels. The height is only known after the width is set, as that wraps
                // the text.
                doc->setTextWidth(item.width / MmPerInch * RichDpi);
                const double height = std::max(item.height, doc->size().height() / RichDpi * MmPerInch);
                PageItem p;
                p.kind = PageItem::RichText;
                p.rect = QRectF(rect.left(), rect.top(), rect.width(), height);
                p.text = doc->toPlainText();
                p.document = doc;
                block.items << p;
                block.height = std::max(block.height, item.y + height);
                break;
            }
            case ItemKind::Line:
            case ItemKind::Box: {
                PageItem p;
                p.kind = item.kind == ItemKind::Line ? PageItem::Line : PageItem::Box;
                p.rect = rect;
                p.lineWidth = item.lineWidth;
                block.items << p;
                break;
            }
            case ItemKind::Subreport: break;  // laid out after the band (Emit)
            }
        }
        return block;
    }

    // --------------------------------------------------------------- pages

    // Opens a page with its header; a leading block (the report header)
    // stands above the page header.
    void OpenPage(int contextRow, const Block *leading = nullptr)
    {
        m_out.pages.append(Page());
        m_pageOpen = true;
        // A report header counts as content, so the next band may still break to a new page after
        // it.
        m_bodyUsed = leading != nullptr;
        // Starts out empty; Place sets the real first row with the first detail band on the page.
        m_pageRange = Range{contextRow >= 0 ? contextRow : 0, -1};
        m_lastRow = contextRow;
        m_y = m_def.margins.top();
        if (leading) {
            Put(*leading, m_y);
            m_y += leading->height;
        }
        // The footer's declared height is reserved at the bottom: on a page 297 mm high with 15 mm
        // margins and a 10 mm footer the body ends at 272 mm.
        m_bodyBottom = m_pageHeight - m_def.margins.bottom() - (m_def.pageFooter.present ? m_def.pageFooter.height : 0);
        if (m_def.pageHeader.present) {
            Context ctx;
            ctx.source = &m_main;
            ctx.pos = ctx.mainPos = contextRow;
            const Block header = MakeBlock(m_def.pageHeader, ctx);
            Put(header, m_y);
            m_y += header.height;
        }
    }

    // Has to run before the next OpenPage, which resets the page's range and last row that the
    // footer reads. The footer shows the last main row placed on this page, not the one that
    // caused the break.
    void ClosePage()
    {
        if (m_def.pageFooter.present) {
            Context ctx;
            ctx.source = &m_main;
            ctx.pos = ctx.mainPos = m_lastRow;
            const Block footer = MakeBlock(m_def.pageFooter, ctx);
            Put(footer, m_pageHeight - m_def.margins.bottom() - m_def.pageFooter.height);
        }
        m_pageOpen = false;
    }

    void Put(const Block &block, double top)
    {
        QVector<PageItem> &items = m_out.pages.last().items;
        for (PageItem item : block.items) {
            item.rect.translate(0, top);
            items << item;
        }
    }

    // Puts a block at the current height, first moving to a new page if a break is pending or the
    // block does not fit. Blocks are not split across pages.
    void Place(Block block)
    {
        block.breakBefore = block.breakBefore || m_breakPending;
        m_breakPending = false;
        if (!m_pageOpen && block.leadsPage) {
            OpenPage(block.contextRow, &block);
            return;
        }
        if (!m_pageOpen)
            OpenPage(block.contextRow);
        // On a page whose body is still empty neither reason applies. That avoids blank pages, and
        // a block taller than the page is placed once instead of opening pages without end.
        if (m_bodyUsed && (block.breakBefore || m_y + block.height > m_bodyBottom + 1e-6)) {
            ClosePage();
            OpenPage(block.contextRow);
        }
        Put(block, m_y);
        m_y += block.height;
        m_bodyUsed = true;
        if (block.contextRow >= 0)
            m_lastRow = block.contextRow;
        if (block.detailPos >= 0) {
            // An empty range means this is the page's first detail row. Details arrive in row
            // order, so first and last are enough to describe the page.
            if (m_pageRange.last < m_pageRange.first)
                m_pageRange.first = block.detailPos;
            m_pageRange.last = block.detailPos;
        }
    }

    const Definition &m_def;
    const ReportData &m_data;
    // Keyed by lower-case name; the recordsets stay owned by the report data.
    QMap<QString, const Db::Recordset *> m_subData;
    QDateTime m_printDate;
    double m_pageHeight = 0;
    Source m_main;
    FontCache m_fonts;
    LaidOutReport m_out;
    bool m_pageOpen = false;
    // Whether the page holds more than its page header, which is what allows a break.
    bool m_bodyUsed = false;
    bool m_breakPending = false;
    double m_y = 0;
    double m_bodyBottom = 0;
    Range m_pageRange;
    // The main row last placed, or the row the page was opened for; -1 when there is none.
    int m_lastRow = -1;
};

} // namespace

// The size is in points, so the measuring device's resolution decides the pixels: 10 points are
// about 167 pixels at 1200 dpi.
QFont MakeFont(const FontSpec &face)
{
    QFont font(face.family);
    font.setPointSizeF(face.size);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setUnderline(face.underline);
    return font;
}

LaidOutReport Layout(const Definition &definition, const ReportData &data)
{
    return Layouter(definition, data).Run();
}

// Lists each name once, in order of first use through the bands. It looks only at the section's
// own bands, so a sub-report's parameters need a call with that sub-report's section.
QStringList ParameterFieldsOf(const Section &section)
{
    QStringList names;
    auto add = [&](const Band &band) {
        for (const Item &item : band.items)
            if (item.kind == ItemKind::Parameter && !names.contains(item.name))
                names << item.name;
    };
    add(section.reportHeader);
    add(section.pageHeader);
    for (const Group &g : section.groups)
        add(g.header);
    add(section.detail);
    for (const Group &g : section.groups)
        add(g.footer);
    add(section.pageFooter);
    add(section.reportFooter);
    return names;
}

// Registering a name again replaces the earlier format. Names are matched in exact case.
void RegisterFormat(const QString &name, NamedFormat format)
{
    Formats().insert(name, std::move(format));
}

// A registered name wins over a pattern spelled the same; anything not registered is taken as a
// pattern, and an empty format gives the plain text of the value.
QString FormatValue(const QVariant &value, const QString &format)
{
    if (format.isEmpty())
        return Values::ValueText(value);
    auto it = Formats().constFind(format);
    if (it != Formats().constEnd())
        return it.value()(value);
    return Values::Format(value, format);
}

// Writes one line per item in the order of placing, with top before left in millimetres: a bold
// text may read "15.0 20.0 B Total". For pictures the size is that of the image in pixels, not of
// the printed area.
QString PagesAsText(const LaidOutReport &report)
{
    QString out;
    for (int p = 0; p < report.pages.size(); ++p) {
        out += QStringLiteral("-- page %1\n").arg(p + 1);
        for (const PageItem &item : report.pages[p].items) {
            const QString at = QStringLiteral("%1 %2").arg(item.rect.top(), 0, 'f', 1).arg(item.rect.left(), 0, 'f', 1);
            switch (item.kind) {
            case PageItem::Text:
                out += at + (item.font.bold ? QStringLiteral(" B ") : QStringLiteral(" ")) + item.text + '\n';
                break;
            case PageItem::RichText:
                // Line breaks become " / " so that a rich text, too, stays on one line.
                out += at + QStringLiteral(" rich ") + QString(item.text).replace('\n', QLatin1String(" / ")) + '\n';
                break;
            case PageItem::Picture:
                out += at + QStringLiteral(" picture %1x%2\n").arg(item.image.width()).arg(item.image.height());
                break;
            case PageItem::Line: out += at + QStringLiteral(" line\n"); break;
            case PageItem::Box: out += at + QStringLiteral(" box\n"); break;
            }
        }
    }
    return out;
}

} // namespace ReportEngine

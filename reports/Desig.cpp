/*
 * Builds and stores the pages of one report at a time and sends them to the printer. Page text
 * gathers in the shared Page record, is turned into Windows-1252 bytes and written as numbered
 * files. JoinPageFiles strings those files together into the print file, whose path the caller
 * hands to PrintReportFile. Laser pages skip the joining: LoadLaserPage reads each one back as RTF
 * and it is painted at 96 dots per inch. InitPrinterCodes has to run before the styles are used,
 * because the code strings and g_styles are filled there.
 */
#include "reports/Desig.h"

#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"
#include "platform/print/PrintBackend.h"
#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"
#include "platform/system/Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace Desig {

PrinterCodesRecord PrinterCodes;
PageStateRecord Page;

namespace {

// The text after ESC ends at its first zero byte, so a switch is given as a digit character, as in
// "-1" and "-0", and cannot be a binary 0.
QString esc(const char *rest)
{
    return QChar(0x1b) + QLatin1String(rest);
}

Style g_styles[StyleCount];

QString programTemp()
{
    return Paths::Resolve(QStringLiteral("Temp")) + '/';
}

// A path whose parts below the program folder are found on disk whatever
// their case ("temp", "TEMP" and "Temp" are one folder); other paths stay
// as they are.
QString resolvePath(const QString &given)
{
    // The path is made absolute with "/" separators first, so that the prefix test below compares
    // two paths of the same form. A relative path counts from the current directory.
    const QString path = QFileInfo(QDir::fromNativeSeparators(given)).absoluteFilePath();
    const QString program = QDir(Paths::ProgramFolder()).absolutePath();
    // The added "/" keeps a sibling folder out: with the program in "C:/App", "C:/App/temp/x"
    // matches and "C:/App2/x" does not. The same slash is skipped by the + 1 when the rest is cut
    // off.
    if (path.startsWith(program + '/', Qt::CaseInsensitive))
        return Paths::Resolve(path.mid(program.size() + 1));
    return QDir::cleanPath(path);
}

QString resolveFolder(const QString &folder)
{
    const QString path = resolvePath(folder);
    return path.endsWith('/') ? path : path + '/';
}

QString fileInFolder(const QString &folder, const QString &name)
{
    // The folder must already end in "/", as resolveFolder leaves it. A file with the exact
    // spelling wins over one that differs in case.
    const QString exact = folder + name;
    return QFileInfo::exists(exact) ? exact : Paths::ResolveIn(folder, name);
}

} // namespace

// The codes are filled before the styles, which take copies of them. A code changed later in
// PrinterCodes does not reach g_styles.
void InitPrinterCodes()
{
    PrinterCodesRecord &c = PrinterCodes;
    c.FormFeed = QChar(0x0c);
    c.BoldOn = esc("E");
    c.BoldOff = esc("F");
    c.ItalicOn = esc("4");
    c.ItalicOff = esc("5");
    c.BoldItalicOn = esc("4") + esc("E");
    // Combined settings are switched off in the reverse order of switching on, here and in the
    // styles below.
    c.BoldItalicOff = esc("F") + esc("5");
    c.CondensedOn = QChar(0x0f);
    c.CondensedOff = QChar(0x12);
    c.DoubleWidthOn = esc("\x0e");
    c.DoubleWidthOff = QChar(0x14);
    c.DoubleStrikeOn = esc("G");
    c.DoubleStrikeOff = esc("H");
    c.Elite = esc("M");
    c.Reset = esc("@");
    c.UnderlineOn = esc("-1");
    c.UnderlineOff = esc("-0");
    c.BigOn = esc("G") + esc("E") + esc("\x0e") + esc("w1");
    // Undoes the four settings of BigOn one by one, last first. A code added to one side needs its
    // counterpart on the other, or the cells that follow keep the look.
    c.BigOff = esc("w0") + QChar(0x14) + esc("F") + esc("H");
    c.Typeface = esc("k2");

    const auto style = [](QString on, QString off, double points, bool bold, bool italic, bool underline) {
        return Style{std::move(on), std::move(off), points, bold, italic, underline};
    };
    // The index is the number templates use, so entries must keep their places. The laser
    // attributes are set apart from the codes: style 3 is bold at 13 points on laser pages, while
    // its text codes only double the width.
    g_styles[0] = style({}, {}, 10, false, false, false);
    g_styles[1] = style(c.BoldOn, c.BoldOff, 10, true, false, false);
    g_styles[2] = style(c.ItalicOn, c.ItalicOff, 10, false, true, false);
    g_styles[3] = style(c.DoubleWidthOn, c.DoubleWidthOff, 13, true, false, false);
    g_styles[4] = style(c.UnderlineOn, c.UnderlineOff, 10, false, false, true);
    g_styles[5] = style(c.CondensedOn, c.CondensedOff, 8, false, false, false);
    g_styles[6] = style(c.CondensedOn + c.BoldOn, c.BoldOff + c.CondensedOff, 8, true, false, false);
    g_styles[7] = style(c.BigOn, c.BigOff, 20, true, false, false);
    g_styles[8] = style(c.BoldItalicOn, c.BoldItalicOff, 10, true, true, false);
    g_styles[9] = style(c.BoldItalicOn + c.UnderlineOn, c.UnderlineOff + c.BoldItalicOff, 10, true, true, true);
    g_styles[10] = style(c.BoldOn + c.UnderlineOn, c.UnderlineOff + c.BoldOff, 10, true, false, true);
    g_styles[11] = style(c.BigOn + c.UnderlineOn, c.UnderlineOff + c.BigOff, 20, true, false, true);
}

// The pointer leads into g_styles and stays valid for the whole program. Before InitPrinterCodes
// it gives a style with empty codes and 10 points, not null.
const Style *StyleOf(int number)
{
    return number >= 0 && number < StyleCount ? &g_styles[number] : nullptr;
}

// PageLayout and PrintFileBuilt keep their values here; RunTemplate refills PageLayout from the
// template.
void ResetReport()
{
    Page.LineCount = 0;
    Page.PageText.clear();
    Page.PageNo = 1;
    ++Page.Generation;
}

QString NewLines(qint16 n)
{
    // Building the string already counts its lines, so each result belongs in the page once. Code
    // that adds a line break of its own has to raise LineCount itself.
    Page.LineCount = qint16(Page.LineCount + n);
    return n > 0 ? QStringLiteral("\r\n").repeated(n) : QString();
}

namespace {

// Called when the text is longer than width. "ABCDEFG" in 5 gives "ABC..", in 2 gives "..", and in
// 1 gives "A".
QString cut(const QString &text, int width)
{
    if (width <= 0)
        return QString();
    if (width < 2)
        return text.left(width);
    return text.left(width - 2) + QStringLiteral("..");
}

} // namespace

QString AlignLeft(const QString &text, int width)
{
    if (width < text.size())
        return cut(text, width);
    return text + QString(width - text.size(), ' ');
}

QString AlignRight(const QString &text, int width)
{
    if (width < text.size())
        return cut(text, width);
    return QString(width - text.size(), ' ') + text;
}

QString AlignCentre(int width, const QString &text)
{
    if (width < text.size())
        return cut(text, width);
    // "AB" in a width of 7 leaves d = 5: two blanks in front and three after, so the odd blank
    // goes to the right.
    const int d = width - text.size();
    return QString(d / 2, ' ') + text + QString(d - d / 2, ' ');
}

// The folder is stored as given and resolved again on each call, so a change of the print job's
// folder takes effect at the next path asked for.
QString TempFolder()
{
    if (Globel::PrintJob.TempFolder.isEmpty())
        Globel::PrintJob.TempFolder = programTemp();
    return resolveFolder(Globel::PrintJob.TempFolder);
}

QString PageExtension()
{
    // Upper case lets callers compare with ".TXT" or ".LSR" directly, however the print job spells
    // it.
    const QString ext = Globel::PrintJob.PageExtension.toUpper();
    return ext.isEmpty() ? QStringLiteral(".TXT") : ext;
}

QString PageFileName(int page, const QString &extension)
{
    return QString::number(page).rightJustified(3, '0') + extension;
}

QString PageFilePath(int page, const QString &extension)
{
    return fileInFolder(TempFolder(), PageFileName(page, extension));
}

QString PrintFilePath()
{
    return fileInFolder(TempFolder(), QStringLiteral("Rpt") + PageExtension());
}

QByteArray ToPageBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        // Characters below 0x80, the printer codes among them, pass unchanged. Each character
        // gives exactly one byte, so the column positions made by the Align functions hold in the
        // file.
        const int b = ch.unicode() < 0x80 ? ch.unicode() : Rtf::EncodeCp1252(ch.unicode());
        bytes.append(char(b < 0 ? '?' : b));
    }
    return bytes;
}

QString FromPageBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // pass for ASCII in the test below.
        const auto u = static_cast<unsigned char>(b);
        text.append(u < 0x80 ? QChar(u) : QChar(Rtf::DecodeByte(1252, u)));
    }
    return text;
}

bool WritePageFile(const QString &path, const QString &content, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = ToPageBytes(content) + "\r\n";
    // The steps run in this order and stop at the first failure. QSaveFile puts the new file in
    // place at commit, so a short write leaves an existing page file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void ClearTempFolder(QString &folder)
{
    if (folder.isEmpty())
        folder = programTemp();
    const QDir dir(resolveFolder(folder));
    // The names are listed before the first removal, so deleting does not disturb the loop. Hidden
    // and system files are asked for explicitly, since QDir::Files alone leaves them out.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.remove()) {
            Forms::MessageRequest box;
            box.text = file.errorString() + QStringLiteral("\r\nPlease Clear Dir ") + programTemp();
            box.icon = Forms::Icon::Critical;
            Forms::CurrentPrompter().Message(box);
            return;
        }
    }
}

QString ReadTextFile(const QString &path, QString *failure)
{
    const QString resolved = resolvePath(path);
    const QFileInfo info(resolved);
    if (!info.dir().exists()) {
        Forms::MessageRequest box;
        box.text = path + QStringLiteral("\r\nCheck location of  File  ");
        box.icon = Forms::Icon::Information;
        Forms::CurrentPrompter().Message(box);
        return QString();
    }
    if (!info.exists()) {
        // A missing laser file is made from its text twin.
        const QString twin = resolvePath(resolved.left(resolved.size() - 3) + "TXT");
        // For ".../Temp/003.LSR" the twin is ".../Temp/003.TXT". Cutting exactly three characters
        // relies on a three-letter extension.
        QFile source(twin);
        // Stays empty as long as the steps succeed. Each failing step fills it, and one place
        // below reports it.
        QString problem;
        if (!QFileInfo(twin).isFile())
            problem = QStringLiteral("File not found: ") + QDir::toNativeSeparators(path);
        else if (twin != resolved && !source.copy(resolved))
            problem = source.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(path);
        if (problem.isEmpty()) {
            // The copy is read, not the twin, so after a successful call the requested path exists
            // on disk.
            QFile copy(resolved);
            if (copy.open(QIODevice::ReadOnly))
                return FromPageBytes(copy.readAll());
            problem = copy.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(path);
        }
        if (failure)
            *failure = problem;
        else
            Forms::CurrentPrompter().Plain(problem);
        return QString();
    }
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly)) {
        Forms::CurrentPrompter().Plain(file.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(path));
        return QString();
    }
    return FromPageBytes(file.readAll());
}

bool JoinPageFiles()
{
    // With PageNo 0, as after a run without rows, no page is read and the print file holds just CR
    // LF.
    return JoinPageFiles(1, Page.PageNo, JoinStyle::EndedOnce);
}

bool JoinPageFiles(int fromPage, int toPage, JoinStyle style)
{
    // Laser mode counts as success, so the caller can go on to PrintReportFile, which reads the
    // laser pages itself.
    if (Globel::Settings.LaserPrinting == 1)
        return true;
    QByteArray joined;
    for (int i = fromPage; i <= toPage; ++i) {
        QFile page(PageFilePath(i, PageExtension()));
        // A page that cannot be opened ends the join before the print file is touched, so an
        // earlier print file stays.
        if (!page.open(QIODevice::ReadOnly)) {
            Forms::CurrentPrompter().Plain(page.errorString() + QStringLiteral(": ")
                                           + QDir::toNativeSeparators(page.fileName()));
            return false;
        }
        joined += page.readAll();
        if (style == JoinStyle::EachPageEnded)
            joined += "\r\n";
    }
    // Written anew, so that joining a second time leaves one copy.
    QSaveFile out(PrintFilePath());
    // Page files end in CR LF already. Pages A and B joined this way give A CR LF B CR LF CR LF;
    // EachPageEnded puts a second CR LF after A as well.
    if (style == JoinStyle::EndedOnce)
        joined += "\r\n";
    if (!out.open(QIODevice::WriteOnly) || out.write(joined) != joined.size() || !out.commit()) {
        Forms::CurrentPrompter().Plain(out.errorString() + QStringLiteral(": ")
                                       + QDir::toNativeSeparators(PrintFilePath()));
        return false;
    }
    return true;
}

namespace {

// Laser pages are laid out at 96 dots per inch whatever the screen, the
// unit RTF indents are kept in.
QPaintDevice *layoutDevice()
{
    // A document layout keeps a pointer to its paint device, so the image has to outlive every
    // document and is therefore static. 3780 dots per metre times 0.0254 is about 96 dots per
    // inch.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

// Must agree with the resolution of layoutDevice; one layout unit is then 72 / 96 = 0.75 points.
constexpr double LayoutDpi = 96.0;

} // namespace

bool LoadLaserPage(int page, QTextDocument *doc, QString *error)
{
    const QString path = PageFilePath(page, QStringLiteral(".LSR"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(path);
        return false;
    }
    // Set before the text is read, so the page is laid out at 96 dots per inch from the start. The
    // margin is zeroed because Qt's default one would shift the text.
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setDocumentMargin(0);
    Rtf::ReadRtfBytes(file.readAll(), doc);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat indent;
    // 849 twips are 849 / 1440 inch, a little under 0.6 inch. Merging replaces the left margin of
    // each paragraph and keeps its other block settings.
    indent.setLeftMargin(LaserIndentTwips / Rtf::TwipsPerUnit);
    all.mergeBlockFormat(indent);
    return true;
}

bool PrintReportFile(const QString &file)
{
    return PrintReportFile(file, 1, Page.PageNo);
}

bool PrintReportFile(const QString &file, int fromPage, int toPage)
{
    QString error;
    bool ok = true;
    if (Globel::Settings.LaserPrinting == 1) {
        Print::PageJob job;
        job.title = Globel::PrintJob.ReportName;
        // Both ends count: pages 3 to 5 make 3. A range that ends before it begins gives 0 instead
        // of a negative count.
        job.pageCount = qMax(0, toPage - fromPage + 1);
        // The left margin is 0 because LoadLaserPage indents the paragraphs itself.
        job.layout.setMargins(QMarginsF(0, 36, 36, 36));
        // Points become layout units: 540 points give 720. The painter is scaled by the inverse
        // factor below, so the two must change together.
        const double width = job.layout.paintRect(QPageLayout::Point).width() * LayoutDpi / 72.0;
        QTextDocument doc;
        QString failure;
        // The index counts from 0, so with fromPage 3 the first call loads page 3. The function
        // refers to local variables and may run only while this block is active.
        job.paint = [&](QPainter &painter, int index) {
            if (!LoadLaserPage(fromPage + index, &doc, &failure))
                return false;
            doc.setTextWidth(width);
            painter.scale(72.0 / LayoutDpi, 72.0 / LayoutDpi);
            doc.drawContents(&painter);
            return true;
        };
        ok = Print::CurrentBackend().PrintPages(job, &error);
        // The reason a page could not be loaded replaces the backend's own message.
        if (!failure.isEmpty())
            error = failure;
    } else {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            error = in.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(file);
            ok = false;
        } else {
            // The bytes go out undecoded, so the printer codes arrive as they were written.
            ok = Print::CurrentBackend().PrintRaw(in.readAll(), QFileInfo(file).fileName(), &error);
        }
    }
    if (!ok)
        Forms::CurrentPrompter().Plain(error);
    return ok;
}

} // namespace Desig

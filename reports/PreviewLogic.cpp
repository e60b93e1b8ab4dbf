/*
 * Moves through the numbered page files of a report, exports one of them to a word processor and
 * prints a range of them. Both classes read the page count in Desig::Page and the job details in
 * Globel::PrintJob, so the report run comes first. PreviewLogic keeps the current page and the
 * page box, while PrintDialogLogic checks its boxes, picks or builds the print file and sends it
 * once per copy. A refusal is shown at once, but the focus or selection it asks for waits in
 * members until a Take method reads and clears it.
 */
#include "reports/PreviewLogic.h"

#include "core/GlobelStartup.h"
#include "platform/db/DbError.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/system/DesktopOpener.h"
#include "platform/system/Paths.h"
#include "reports/Desig.h"
#include "reports/PrintMarks.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

#include <utility>

namespace Reports {

namespace {

void inform(const QString &text, const QString &title = QString())
{
    Forms::MessageRequest box;
    box.text = text;
    box.title = title;
    box.icon = Forms::Icon::Information;
    Forms::CurrentPrompter().Message(box);
}

// The preview's pages are those of the program folder's Temp, the folder
// every caller gives the print job.
QString pageFolder()
{
    return Paths::Resolve(QStringLiteral("Temp")) + QLatin1Char('/');
}

QString inPageFolder(const QString &name)
{
    // The exact name is tried first; ResolveIn is the fallback when no file has it.
    const QString exact = pageFolder() + name;
    return QFileInfo::exists(exact) ? exact : Paths::ResolveIn(pageFolder(), name);
}

} // namespace

// ------------------------------------------------------------ the preview

void PreviewLogic::Open()
{
    m_current = 1;
    PageBox = QStringLiteral("1");
    m_selectBox = false;
}

int PreviewLogic::PageCount()
{
    return Desig::Page.PageNo;
}

std::optional<int> PreviewLogic::Press(Key key)
{
    // Nothing moves until a page is accepted: refusals and keys without effect return before
    // m_current and PageBox are set.
    int page = m_current;
    switch (key) {
    case Key::Enter: {
        if (PageBox.trimmed().isEmpty()) {
            inform(QStringLiteral("Please Enter Page Number"));
            m_selectBox = true;
            return std::nullopt;
        }
        // Number gives 0 for text without leading digits, so "abc" fails the range check below
        // like a missing page, while "3x" counts as page 3.
        page = PrintDialogLogic::Number(PageBox.trimmed());
        if (page < 1 || page > PageCount()) {
            inform(QStringLiteral("This Page Number Does Not Exist"));
            m_selectBox = true;
            return std::nullopt;
        }
        break;
    }
    case Key::PageUp:
        if (m_current <= 1)
            return std::nullopt;
        page = m_current - 1;
        break;
    case Key::PageDown:
        if (m_current >= PageCount())
            return std::nullopt;
        page = m_current + 1;
        break;
    case Key::Home:
        page = 1;
        break;
    case Key::End:
        // Without pages the count is 0, which must not become the current page.
        if (PageCount() < 1)
            return std::nullopt;
        page = PageCount();
        break;
    }
    m_current = page;
    // Rewrites the box in plain form, so "007" becomes "7".
    PageBox = QString::number(page);
    return page;
}

bool PreviewLogic::TakeSelectBox()
{
    // Reading clears the flag, so one refusal selects the text once.
    return std::exchange(m_selectBox, false);
}

QString PreviewLogic::PagePath(int page)
{
    return inPageFolder(Desig::PageFileName(page, QStringLiteral(".LSR")));
}

QString PreviewLogic::PageText(int page, bool quiet)
{
    const QString path = PagePath(page);
    if (quiet) {
        // A page can lie on disk as .LSR or .TXT, so the read is tried when either is there. Its
        // error text then lands in ignored and is not shown.
        const QString twin = inPageFolder(Desig::PageFileName(page, QStringLiteral(".TXT")));
        if (!QFileInfo::exists(path) && !QFileInfo::exists(twin))
            return QString();
        QString ignored;
        return Desig::ReadTextFile(path, &ignored);
    }
    return Desig::ReadTextFile(path);
}

QString PreviewLogic::Export()
{
    if (PageBox.trimmed().isEmpty())
        PageBox = QStringLiteral("1");
    // Taken from the box and not from m_current: a number typed without Enter is the page
    // exported, although another one is shown.
    const int page = PrintDialogLogic::Number(PageBox.trimmed());
    const QString rtf = PageText(page);
    if (rtf.isEmpty())
        return QString();  // the reading showed why

    QTextDocument doc;
    Rtf::ReadRtf(rtf, &doc);
    Rtf::PaperLayout paper;
    paper.widthTwips = Rtf::A4WidthTwips;
    paper.heightTwips = Rtf::A4HeightTwips;
    // Twips are twentieths of a point: 70 * 20 = 1400 on the left, 10 * 20 = 200 on the right.
    paper.leftMarginTwips = 70 * 20;
    paper.rightMarginTwips = 10 * 20;
    const QByteArray bytes = Desig::ToPageBytes(Rtf::WriteRtf(&doc, paper));
    const QString path = pageFolder() + Desig::PageFileName(page, QStringLiteral(".doc"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file until commit, so a failed or short write leaves an
    // earlier document of that name whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Forms::CurrentPrompter().Plain(file.errorString() + QStringLiteral(": ") + path);
        return QString();
    }
    QString error;
    if (!Desktop::CurrentOpener().Open(path, &error)) {
        Forms::CurrentPrompter().Plain(error);
        return QString();
    }
    const QString report = Globel::PrintJob.ReportName.toUpper();
    if (report == QLatin1String("TESTRESULT") || report == QLatin1String("TESTRESULTWH")) {
        PrintMark mark;
        mark.bookingId = Globel::PrintJob.BookingID;
        mark.addWork = true;
        mark.userCode = Globel::Settings.UserCode;
        try {
            // A failure here is shown but does not undo the export: the document is already
            // written and opened, so its path is still returned.
            MarkPrinted(mark);
        } catch (const Db::Error &e) {
            Forms::CurrentPrompter().Plain(e.Description());
        }
    }
    return path;
}

// ------------------------------------------------------ the print dialog

int PrintDialogLogic::Number(const QString &text)
{
    qint64 n = 0;
    for (const QChar ch : text) {
        // Stops at the first other character: "12-15" gives 12, while "-3" and an empty text give
        // 0.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        n = n * 10 + (ch.unicode() - '0');
        if (n > 1000000000)
            break;  // far beyond any page count
    }
    return int(n);
}

PrintDialogLogic::Box PrintDialogLogic::Refuse(const QString &text, const QString &title, Box focus, bool select)
{
    inform(text, title);
    // Kept for TakeFocus and TakeSelect. The box is also returned, so that a check can refuse in a
    // single statement.
    m_focus = focus;
    m_select = select;
    return focus;
}

namespace {
const char *const EnterFromText = "Please Enter From Page";
const char *const EnterToText = "Please Enter To Page";
const char *const FromTitle = "From Page Number Validation";
const char *const ToTitle = "To Page Number Validation";
const char *const Smaller = "From Page Must Be Smaller Than or Equal to To Page";
const char *const Invalid = "Invalid Page Number";
const char *const NoSuchPage = "Page Number Does Not Exist";
} // namespace

PrintDialogLogic::Box PrintDialogLogic::EnterFrom()
{
    const int from = Number(From.trimmed());
    const int to = Number(To.trimmed());
    if (From.trimmed().isEmpty())
        return Refuse(QLatin1String(EnterFromText), QLatin1String(FromTitle), Box::None, false);
    // To may still be empty while From is being filled in, so it is compared only when it has
    // text. This comes before the page count check: 9 to 3 in a report of 5 pages is refused for
    // its order, not for the missing page.
    if (!To.trimmed().isEmpty() && to < from)
        return Refuse(QLatin1String(Smaller), QString(), Box::From, true);
    if (from == 0)
        return Refuse(QLatin1String(Invalid), QString(), Box::From, true);
    if (from > PreviewLogic::PageCount())
        return Refuse(QLatin1String(NoSuchPage), QString(), Box::From, true);
    m_focus = Box::To;
    return Box::To;
}

bool PrintDialogLogic::CheckPages()
{
    // A true result means 1 <= from <= to <= PageCount(), which Print relies on for its range. The
    // refusals use the comma operator to drop the box that Refuse returns and give false; the
    // caller finds the box in m_focus.
    const int from = Number(From.trimmed());
    const int to = Number(To.trimmed());
    if (To.trimmed().isEmpty())
        return Refuse(QLatin1String(EnterToText), QLatin1String(ToTitle), Box::To, false), false;
    if (From.trimmed().isEmpty())
        return Refuse(QLatin1String(EnterFromText), QLatin1String(FromTitle), Box::From, false), false;
    if (from == 0)
        return Refuse(QLatin1String(Invalid), QString(), Box::From, true), false;
    if (to == 0)
        return Refuse(QLatin1String(Invalid), QString(), Box::To, true), false;
    if (to < from)
        return Refuse(QLatin1String(Smaller), QString(), Box::To, true), false;
    if (from > PreviewLogic::PageCount())
        return Refuse(QLatin1String(NoSuchPage), QString(), Box::From, true), false;
    if (to > PreviewLogic::PageCount())
        return Refuse(QLatin1String(NoSuchPage), QString(), Box::To, true), false;
    return true;
}

PrintDialogLogic::Box PrintDialogLogic::EnterTo()
{
    // The refusal has already set m_focus, so this returns the box at fault.
    if (!CheckPages())
        return m_focus;
    m_focus = Box::Ok;
    return Box::Ok;
}

PrintDialogLogic::Box PrintDialogLogic::TakeFocus()
{
    return std::exchange(m_focus, Box::None);
}

bool PrintDialogLogic::TakeSelect()
{
    return std::exchange(m_select, false);
}

bool PrintDialogLogic::Ok()
{
    m_closes = false;
    // All and Current do not use the page boxes, so bad text left in them does not stop the print.
    if (Choice == Range::Pages && !CheckPages())
        return false;
    if (Copies.trimmed().isEmpty())
        Copies = QStringLiteral("1");
    const int copies = Number(Copies.trimmed());
    if (copies <= 0)
        return true;  // nothing printed, nothing marked
    try {
        // Marking waits for the whole print: when a copy fails, no test is marked.
        if (!Print(copies))
            return false;
        if (Globel::PrintJob.ReportName.toUpper() == QLatin1String("TESTRESULTPARTLY")) {
            PrintMark mark;
            mark.bookingId = Globel::PrintJob.BookingID;
            mark.testIds = TestIdList(Globel::PrintJob.TestIDs);
            // With no test ids nothing is marked, yet ClosesPreview() still becomes true. A
            // database error while marking leaves it false, so the dialog stays.
            if (!mark.testIds.isEmpty())
                MarkPrinted(mark);
            m_closes = true;
        }
    } catch (const Db::Error &e) {
        Forms::CurrentPrompter().Plain(e.Description());
        return false;
    }
    // Not reached when the print or the marking fails.
    Desig::Page.PrintFileBuilt = true;
    return true;
}

bool PrintDialogLogic::Print(int copies)
{
    int from = 1;
    int to = PreviewLogic::PageCount();
    QString file;
    // A single page is printed from its own file, so no joined file is built for it.
    if (Choice == Range::Current) {
        from = to = CurrentPage;
        file = Desig::PageFilePath(CurrentPage, Desig::PageExtension());
    } else {
        if (Choice == Range::Pages) {
            // CheckPages has passed these boxes in Ok before Print runs, so they are read again
            // without a new check.
            from = Number(From.trimmed());
            to = Number(To.trimmed());
        }
        // Built afresh from the range chosen now.
        if (!Desig::JoinPageFiles(from, to, Desig::JoinStyle::EachPageEnded))
            return false;
        file = Desig::PrintFilePath();
    }
    // The file is made ready once and sent once per copy: pages 2 to 4 with 2 copies mean one join
    // and two prints. A failed copy ends the loop, but those before it have already been sent.
    for (int i = 0; i < copies; ++i)
        if (!Desig::PrintReportFile(file, from, to))
            return false;
    return true;
}

} // namespace Reports

#pragma once
// The widget-free half of the print preview and its print dialog: which
// laser page of the last report run is shown, the page moves of the keys,
// the dialog's checks on its page boxes and the printing of a range, and
// the export of the page shown as a word-processor document.
//
// The page count is Desig::Page.PageNo after the run; the page files are
// those of the print job's temporary folder (Desig.h).
#include <QString>

#include <optional>

namespace Reports {

class PreviewLogic {
public:
    enum class Key { Enter, PageUp, PageDown, Home, End };

    // A new report: page 1 is current and the page box shows "1".
    void Open();
    // The page shown, and the text of the page box.
    int Current() const { return m_current; }
    QString PageBox;
    // The number of pages of the report.
    static int PageCount();

    // A key of the preview. The page to open (it is then current and the
    // box shows its number), or nothing: the key does nothing here, or a
    // refusal was shown (with the information icon; TakeSelectBox() then
    // says the box's text is to be selected and focused).
    std::optional<int> Press(Key key);
    bool TakeSelectBox();

    // The laser page file of a page (whatever its case on disk).
    static QString PagePath(int page);
    // The page as rich text, read whole through Desig::ReadTextFile (which
    // shows its failures); quiet: failures are kept to oneself, and a page
    // without any file gives an empty text.
    static QString PageText(int page, bool quiet = false);

    // "Export in word": the page of the page box (an empty box becomes "1")
    // as RTF on A4 with left margin 70 pt and right margin 10 pt, written as
    // Temp/NNN.doc and opened with the desktop's default application. A
    // test-result report (TESTRESULT, TESTRESULTWH) of a booking then marks
    // every item of the booking printed and adds a Work row naming the user.
    // A failure is shown in a plain box, and then nothing is marked. Returns
    // the document's path, or empty on failure.
    QString Export();

private:
    int m_current = 1;
    bool m_selectBox = false;
};

// The print dialog's range and its checks.
class PrintDialogLogic {
public:
    enum class Range { All, Current, Pages };
    enum class Box { None, From, To, Ok, Copies };

    Range Choice = Range::All;
    QString From, To, Copies;
    int CurrentPage = 1;  // the preview's page

    // A box's number: the value of its leading digits (0 without any).
    static int Number(const QString &text);

    // Enter in From or To: the check table of that box. The box to focus
    // next (None: stay), and whether its text is selected.
    Box EnterFrom();
    Box EnterTo();

    // "&OK": the checks of "Pages", then the copies (an empty box becomes
    // "1"), the print file built afresh from the range chosen, printed once
    // per copy; a partial print ("TESTRESULTPARTLY") then marks its tests
    // printed. True when it printed (or there was nothing to print because
    // of copies 0 or less); false when a check refused or printing failed.
    bool Ok();
    // After Ok(): the print was partial and the dialog and preview close.
    bool ClosesPreview() const { return m_closes; }

    // The focus a refusal asked for, and whether the box's text is selected.
    Box TakeFocus();
    bool TakeSelect();

private:
    Box Refuse(const QString &text, const QString &title, Box focus, bool select);
    bool CheckPages();
    bool Print(int copies);

    Box m_focus = Box::None;
    bool m_select = false;
    bool m_closes = false;
};

} // namespace Reports

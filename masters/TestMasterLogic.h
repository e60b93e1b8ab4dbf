#pragma once
// The test master's rules, apart from its widgets.
//
// One test of the catalogue: its header row in Test (TestType 0), its
// result lines in TestItem and, with the switch "TEST AGE CAPTION" on, the
// captions of its age-dependent range columns in TestAgeCaption. Besides
// the base's state (mode, fields, grid lines) the class holds the caption
// boxes, and runs the screen's rules: the checks before a save, loading,
// the line copy, saving and deleting. Boxes and questions go through the
// current prompter, so the whole screen can be driven from a test.
//
// The screen stands on the entry-screen base (core/EntryLogic.h): the
// binding table below, the checks before a save (Validate), the statements
// of a save (Write: the header row, the lines and the captions, as one
// transaction the base opens) and the deletes (Remove).
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <array>

#include "core/EntryLogic.h"

namespace TestMaster {

// The binding table: the header boxes by control name (TestID, DeptID,
// GroupID and ResultFail hidden; GroupName, shown for GroupID, is no
// column), the foot note, and the result-line grid.
const Entry::Bindings &Bindings();

// --------------------------------------------------------------- the grid

constexpr int GridCols = 14;
// The TestItem columns in grid column order: 0 ItemOrder ("S.No"), 1 Item,
// 2 TestValue, 3 Unit, 4..10 the seven ranges, 11 Formula, 12 Comment,
// 13 HelpCode.
const QStringList &LineColumns();
// The header of the grid: captions separated by "|", padded to their widths.
extern const char *const DefaultGridHeader;
// The in-cell editor's columns.
inline const char *const EditableColumns = "1,2,3,4,5,6,7,8,9,10,11,12,13";
// Typing stops at this many characters in the Test Name and Default Result
// cells.
constexpr int TypedCellLimit = 50;

// One grid row: GridCols cells.
using Entry::Line;
Line BlankLine();

// Whether a typed character is taken by the in-cell editor in the column
// while it holds `length` characters (Backspace is always taken).
bool AcceptsTypedKey(int col, int length, bool backspace);

// Copies a test's lines into the grid rows (data rows, the last one the
// blank entry row) at the grid row `current` (1 = the first data row).
// Into the blank entry row: the lines fill it and the rows after it, and the
// grid gains one row per line, keeping a blank entry row at the end. Into a
// row above it: the lines go in after that row, moving the lines below down.
// Column 0 is renumbered. Returns the grid row the editor goes to (the row
// after the copied lines).
int CopyLinesInto(QVector<Line> &rows, int current, const QVector<Line> &copied);

// ----------------------------------------------------------- age captions

// The seven caption rows: NormalDefault, NormalQuater, Normal1, Normal6,
// Normal12 shown in the frame, NormalMale and NormalFemale never shown.
constexpr int AgeCaptionRows = 7;
constexpr int ShownAgeCaptionRows = 5;
inline const char *const EmptyCaptionMask = "__-__";
const QStringList &AgeUnits();  // "Day", "Month", "Year"

struct AgeCaption {
    QString box = EmptyCaptionMask;  // the masked box's text, "_" unfilled
    QString unit = QStringLiteral("Day");
};
using AgeCaptions = std::array<AgeCaption, AgeCaptionRows>;

// "01-03 Month" as stored: box text, one space, unit.
QString CaptionText(const AgeCaption &caption);
// A stored text split at its first space (the unit empty without one).
AgeCaption SplitCaption(const QString &stored);
// The grid header with columns 4 to 8 captioned by the five shown rows.
QString CaptionedGridHeader(const AgeCaptions &captions);

// The check of the frame's "&Ok": the first box showing only its mask, else
// the first unit that is not one of AgeUnits() (trimmed, any case; a match
// is written back as the list's entry). Nothing refused: both -1.
struct CaptionCheck {
    int emptyBox = -1;
    int badUnit = -1;
    bool Passed() const { return emptyBox < 0 && badUnit < 0; }
};
CaptionCheck CheckCaptions(AgeCaptions &captions);

// ---------------------------------------------------------- the pick lists

// The pick list of all tests (F1 in TestCode, TestName, the grid's column 1
// and on "Searc&h"' s F1): TestCode, TestID, TestName, GroupName.
QString AllTestsBrowseSql();
// F3 in GroupName: the same, for the tests of one group (parameter GroupID).
QString GroupTestsBrowseSql();
// "Searc&h": the saved query of the test list.
QString SearchBrowseSql();

// ------------------------------------------------------------- the screen

class Logic : public Entry::Logic {
public:
    Logic();

    // The caption boxes' state.
    AgeCaptions Captions;
    bool CaptionsConfirmed = false;
    bool CaptionFrameShown = false;
    bool UseAgeCaptions = false;  // the switch "TEST AGE CAPTION"

    // Whether the caption boxes need showing again.
    bool TakeCaptionsChanged();

    // The public routines of the screen.
    void SetAddMode() override;
    void SetEditMode() override;
    bool ValidSave();
    // Enter in TestCode and GetTest: loads the test whose code is in
    // TestCode (after ValidSave), then fills an empty TestInitial.
    void LoadTest();
    // The group name of GroupID into GroupName (unchanged when none).
    void GetGroupNamefromID();
    // The distinct group names of TestGroup, in name order.
    static QStringList GroupNames();

    // Leaving TestCode (edit mode: a code of another test is refused).
    void LeaveTestCode();
    // A group name chosen from the list.
    void GroupChosen(const QString &name);

    void Refresh() override;

    // The lines of the test whose code (trimmed, in capitals) is given, in
    // ItemOrder order; none when there is no such code.
    static QVector<Line> LinesOfTest(const QString &code);
    // Enter in column 1 of grid row `row` with the editor holding `text`:
    // asks "Add this Test" when the text is the code of a test with lines
    // and copies them on OK. Returns the grid row the editor goes to, or -1
    // when nothing was copied (Enter then goes on as usual).
    int OfferLineCopy(int row, const QString &text);

    // The frame "Set Caption".
    void ShowCaptionFrame();
    // "&Ok"; the focus request names "Txt_Caption<n>" or "Cmb_Unit<n>" (n = 1..5)
    // on a refusal.
    bool ConfirmCaptions();
    void CancelCaptions();
    // The grid header for the current captions (default when none loaded).
    QString GridHeader() const;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;

private:
    bool LoadStored();
    void LoadCaptions(const QString &testId);
    void ResetCaptions();

    bool m_captionsChanged = false;
    bool m_captionsLoaded = false;
    bool m_loadedByValidSave = false;
    // The number a new test showed before its save took one: its help
    // texts were stored under it.
    int m_shownTestId = 0;
};

// The texts of the screen's boxes.
namespace Text {
inline const char *const NoMode = Entry::NoModeText;
inline const char *const FillDeptID = "Please fill DeptID ";
inline const char *const FillTestCode = "Please fill testcode ";
inline const char *const EntryFound = Entry::EntryFoundText;
inline const char *const FillGroupName = "Please fill Group Name ";
inline const char *const CheckEntries = Entry::CheckEntriesText;
inline const char *const FillOneRow = "Please Fill At least one row on the test";
inline const char *const TooFewRows = "Number of rows must be more then two rows ";
inline const char *const FillNumber = "Fill number only !!   Your input is  ";
inline const char *const IndexOutOfRange = "Index Out of Range";
inline const char *const Profile = "This is a Profile";
inline const char *const NoEntry = "No entry found";
inline const char *const CodeExists = "Testcode Exist try another";
inline const char *const AddThisTest = "Add this Test";
inline const char *const FillCaption = "Please Fill Valid Caption";
inline const char *const SelectAgeType = "Please Select AgeType from list";
inline const char *const GroupNotListed = "Please select the Group Name from its list ";
} // namespace Text

// The TestIDs a save accepts stop here.
constexpr int LastTestID = 5724;

} // namespace TestMaster

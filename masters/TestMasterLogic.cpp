/*
 * Runs the entry screen of one test: its header fields, its result lines and its age captions. A
 * typed code goes through LoadTest, ValidSave and LoadStored, which fill Fields, Rows and
 * Captions. A save passes Validate, which settles the group and the shown number, and then Write,
 * which takes the final number and stores the three parts. EntryMode steers both paths. The last
 * grid row is the blank entry row, so the loops that follow help codes stop before it. The grid
 * and caption helpers change only the rows or captions passed to them.
 */
#include "masters/TestMasterLogic.h"

#include "masters/TestGroups.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelSave.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/values/Values.h"

#include <cmath>
#include <utility>

namespace TestMaster {

namespace {

Forms::Prompter &Box() { return Forms::CurrentPrompter(); }

QString Caps(const QString &text) { return text.trimmed().toUpper(); }

using Entry::Mode;

const char *const kTestSeries = "TESTID";
const char *const kNewDeptID = "D001";

// The blood-count tests of the booking screen's quick-test boxes.
bool IsQuickTest(const QString &code)
{
    // CanDelete refuses these three codes.
    return code == QLatin1String("WBCHEMO") || code == QLatin1String("RBCHEMO")
        || code == QLatin1String("PLTHEMO");
}

// The savers' rule for a number box: empty (stored as 0) or a number.
bool IsNumberText(const QString &text)
{
    return text.isEmpty() || Values::IsNumeric(text);
}

// Only the column is raised by UCase, so the parameter has to arrive in capitals; callers pass it
// through Key.
const char *const kTestByCode = "Select TestID From Test Where UCase(TestCode) = ?";

// The order is that of the rows in AgeCaptions: LoadCaptions reads and Write stores row i in
// column i, so moving a name would attach captions to another range.
const char *const kCaptionColumns[AgeCaptionRows] = {
    "NormalDefault", "NormalQuater", "Normal1", "Normal6", "Normal12", "Normalmale", "NormalFemale"};

} // namespace

// ---------------------------------------------------------------- header

const Entry::Bindings &Bindings()
{
    // Built on the first call and kept, so the reference handed out stays valid.
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Test");
        for (const char *name : {"TestID", "DeptID", "TestCode", "TestName", "TestInitial", "GroupID"})
            b.fields.append({QString::fromLatin1(name)});
        b.fields.append({QStringLiteral("GroupName"), Entry::Kind::Combo, false});
        b.fields.append({QStringLiteral("Rate")});
        b.fields.append({QStringLiteral("ReportDays")});
        b.fields.append({QStringLiteral("ResultPass"), Entry::Kind::RichText});
        b.fields.append({QStringLiteral("ResultFail")});
        b.fields.append({QStringLiteral("PrintRefValue"), Entry::Kind::Combo});
        b.fields.append({QStringLiteral("PrintSeprate"), Entry::Kind::Combo});
        b.grid = Entry::Grid{QStringLiteral("Grd_Test"), QStringLiteral("Txt_GrdTest"), QStringLiteral("TestItem"),
                             LineColumns(), QString::fromLatin1(DefaultGridHeader),
                             QString::fromLatin1(EditableColumns), true};
        return b;
    }();
    return bindings;
}

// --------------------------------------------------------------- the grid

const QStringList &LineColumns()
{
    // Cell numbers used elsewhere depend on this order: 1 and 2 in Validate, 13 for the help code
    // in Write and Remove. The list must stay GridCols names long, since CopyLinesInto pads and
    // cuts lines to that width.
    static const QStringList columns = {
        "ItemOrder", "Item", "TestValue", "Unit", "NormalDefault", "NormalQuater", "Normal1",
        "Normal6", "Normal12", "NormalMale", "NormalFemale", "Formula", "Comment", "HelpCode"};
    return columns;
}

// CaptionedGridHeader splits this text at "|" and replaces parts by position, so the captions must
// stay in the order of LineColumns.
const char *const DefaultGridHeader =
    "S.No|Test Name                                               |Default Result                     "
    "       |Unit                             |N-Range           |N-3month     |N-1Year             "
    "|N-6Year             |N-12Year              |N-Male            |N-Female           |Formula     "
    "      |Comment|Helpcode";

Line BlankLine()
{
    Line line;
    for (int c = 0; c < GridCols; ++c)
        line << QString();
    return line;
}

bool AcceptsTypedKey(int col, int length, bool backspace)
{
    if (backspace)
        return true;
    // The length is the one before the key: at 49 a character still goes in and makes 50, at 50
    // the next one is refused.
    if (col == 1 || col == 2)
        return length < TypedCellLimit;
    return true;
}

int CopyLinesInto(QVector<Line> &rows, int current, const QVector<Line> &copied)
{
    if (rows.isEmpty())
        rows.append(BlankLine());
    // The grid counts data rows from 1 and the vector from 0. A position outside the rows is moved
    // to the nearest one, so 0 means the first row.
    int index = qBound(0, current - 1, int(rows.size()) - 1);
    QVector<Line> lines;
    // Each line is brought to exactly GridCols cells, short ones padded and long ones cut, so that
    // later access by cell number finds its cell.
    for (Line line : copied) {
        while (line.size() < GridCols)
            line << QString();
        lines.append(line.mid(0, GridCols));
    }
    if (index == rows.size() - 1) {
        // The blank entry row: the lines fill it and the rows after it.
        for (int i = 0; i < lines.size(); ++i) {
            if (index + i < rows.size())
                rows[index + i] = lines[i];
            else
                rows.insert(index + i, lines[i]);
        }
        // With two data rows and the blank one, current 3 gives index 2. Two copied lines take
        // positions 2 and 3, one row is appended at 4 as the new entry row, and the method returns
        // 5, the grid row of that entry row.
        while (rows.size() <= index + lines.size())
            rows.append(BlankLine());
        rows.last() = BlankLine();
    } else {
        // A line above the entry row: the copied lines go in after it.
        ++index;
        // With three rows and current 1, the index becomes 1. Two lines go in at 1 and 2, the old
        // second row moves to 3, and the result is 4, its new grid row.
        for (int i = 0; i < lines.size(); ++i)
            rows.insert(index + i, lines[i]);
    }
    Entry::Renumber(rows);
    return index + int(lines.size()) + 1;
}

// ----------------------------------------------------------- age captions

const QStringList &AgeUnits()
{
    static const QStringList units = {"Day", "Month", "Year"};
    return units;
}

QString CaptionText(const AgeCaption &caption)
{
    return caption.box + QLatin1Char(' ') + caption.unit;
}

// "01-03 Month" has its first space at position 5, which gives the box "01-03" and the unit
// "Month". Later spaces stay in the unit.
AgeCaption SplitCaption(const QString &stored)
{
    AgeCaption caption;
    const int space = stored.indexOf(QLatin1Char(' '));
    if (space < 0) {
        caption.box = stored;
        // A new AgeCaption starts with the unit "Day", which would otherwise look like a stored
        // one.
        caption.unit.clear();
    } else {
        caption.box = stored.left(space);
        caption.unit = stored.mid(space + 1);
    }
    return caption;
}

QString CaptionedGridHeader(const AgeCaptions &captions)
{
    static const int pads[ShownAgeCaptionRows] = {11, 6, 13, 13, 14};
    QStringList parts = QString::fromLatin1(DefaultGridHeader).split(QLatin1Char('|'));
    // Row i captions grid column 4 + i. "01-03 Month" in the first row becomes part 4, followed by
    // 11 blanks that set the column's width.
    for (int i = 0; i < ShownAgeCaptionRows; ++i)
        parts[4 + i] = CaptionText(captions[i]) + QString(pads[i], QLatin1Char(' '));
    // Part 9 keeps its default text; part 10 keeps its wording but gets its own padding.
    parts[10] = QStringLiteral("N-Female") + QString(13, QLatin1Char(' '));
    return parts.join(QLatin1Char('|'));
}

CaptionCheck CheckCaptions(AgeCaptions &captions)
{
    CaptionCheck check;
    // All boxes are looked at before any unit, so an untouched fifth box is reported ahead of a
    // wrong first unit.
    for (int i = 0; i < ShownAgeCaptionRows; ++i) {
        if (captions[i].box == QLatin1String(EmptyCaptionMask)) {
            check.emptyBox = i;
            return check;
        }
    }
    for (int i = 0; i < ShownAgeCaptionRows; ++i) {
        const QString typed = Caps(captions[i].unit);
        bool found = false;
        for (const QString &unit : AgeUnits()) {
            if (unit.toUpper() == typed) {
                // Takes the list's spelling, so " month" becomes "Month". Rows corrected before a
                // later one fails stay corrected.
                captions[i].unit = unit;
                found = true;
                break;
            }
        }
        if (!found) {
            check.badUnit = i;
            return check;
        }
    }
    return check;
}

// ---------------------------------------------------------- the pick lists

QString AllTestsBrowseSql()
{
    // The left join keeps tests whose GroupID matches no group; their GroupName is null.
    return QStringLiteral(
        "Select Test.TestCode, Test.TestID, Test.TestName, TestGroup.GroupName From Test "
        "Left Join TestGroup On Test.GroupID = TestGroup.GroupID Order By Test.TestCode");
}

QString GroupTestsBrowseSql()
{
    return QStringLiteral(
        "Select Test.TestCode, Test.TestID, Test.TestName, TestGroup.GroupName From Test "
        "Left Join TestGroup On Test.GroupID = TestGroup.GroupID Where Test.GroupID = ? "
        "Order By Test.TestCode");
}

QString SearchBrowseSql() { return QStringLiteral("Select * From BrowseTestList"); }

// ------------------------------------------------------------- the screen

Logic::Logic() : Entry::Logic(Bindings()) {}

// Reading clears the flag, so a change is reported once and a second call returns false until
// something changes again.
bool Logic::TakeCaptionsChanged()
{
    const bool changed = m_captionsChanged;
    m_captionsChanged = false;
    return changed;
}

void Logic::SetAddMode()
{
    Entry::Logic::SetAddMode();
    // This number is only for show: Validate asks for it again, and Write takes the one that is
    // stored.
    Fields["TestID"] = Globel::GetCounter(QString::fromLatin1(kTestSeries));
    Fields["DeptID"] = QString::fromLatin1(kNewDeptID);
}

void Logic::SetEditMode()
{
    Entry::Logic::SetEditMode();
    Focus(QStringLiteral("TestName"));
}

// Used by LoadTest as well as by Validate. In edit mode it ends after the checks for empty boxes.
// In add mode a code that is already stored leads to a question; if that is accepted, the screen
// changes to edit mode and the stored test replaces what the boxes held.
bool Logic::ValidSave()
{
    if (EntryMode == Mode::None)
        return Refuse(QString::fromLatin1(Text::NoMode), Entry::Channel::Box);
    if (Fields["DeptID"].isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillDeptID), 1);
        return Refused(QString::fromLatin1(Text::FillDeptID), Entry::Channel::Box);
    }
    if (Fields["TestCode"].isEmpty())
        return Refuse(QString::fromLatin1(Text::FillTestCode), Entry::Channel::Box, QStringLiteral("TestCode"));
    if (EntryMode != Mode::Add)
        return true;
    // The code as it would be stored: "x'y" is the stored "X`Y".
    if (!Globel::RecordExists(QString::fromLatin1(kTestByCode), {Key(Fields["TestCode"])}))
        return true;
    if (!AskEntryFound(true)) {
        Focus(QStringLiteral("TestCode"));
        return false;
    }
    SetEditMode();
    // Tells LoadTest that the row has been loaded here, so that it is not read a second time.
    m_loadedByValidSave = true;
    // A stored row that turns out to be a profile has emptied the screen.
    return LoadStored();
}

// False has two outcomes: a code that is not stored leaves the boxes alone, while a profile
// empties the screen. The caller must not go on with the fields in either case.
bool Logic::LoadStored()
{
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select * From Test Where UCase(TestCode) = ?"), {Key(Fields["TestCode"])});
    if (!Globel::HasRecords(rs)) {
        Box().Inform(QString::fromLatin1(Text::NoEntry));
        return false;
    }
    // Bound fields that are no column of the row, such as GroupName, are passed over; the group
    // name is looked up further down.
    for (const Entry::Field &field : Binding().fields) {
        if (!rs.HasField(field.name))
            continue;
        // As the form filler shows a row: a stored 0 shows as an empty box.
        const QString text = Globel::NullToText(rs.Value(field.name));
        Fields[field.name] = text == QLatin1String("0") ? QString() : text;
    }
    // A profile (TestType 1) belongs to the profile screen even when it
    // carries a report group; a row without a group is one too.
    const bool profile = Globel::NullToText(rs.Value(QStringLiteral("TestType"))) == QLatin1String("1");
    if (profile || Fields["GroupID"].isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::Profile));
        Refresh();
        return false;
    }
    GetGroupNamefromID();
    // Lines are found by TestCode, which Write stores in each TestItem row beside the TestID; the
    // captions are found by TestID.
    Rows = LinesOfTest(Fields["TestCode"]);
    // Write and Remove leave out the last row when they follow help codes, and Validate wants two
    // rows, so loaded lines need this blank one after them.
    Rows.append(BlankLine());
    GridChanged();
    Focus(QStringLiteral("TestName"));
    if (UseAgeCaptions)
        LoadCaptions(Fields["TestID"]);
    return true;
}

void Logic::LoadTest()
{
    // Cleared first because a load started from Validate, or one that failed, leaves the flag set.
    m_loadedByValidSave = false;
    if (!ValidSave())
        return;
    const bool loaded = m_loadedByValidSave;
    m_loadedByValidSave = false;
    // A code that is not stored ends the loading with the boxes as they were.
    if (EntryMode == Mode::Edit && !loaded && !LoadStored())
        return;
    // A new code in add mode gets here as well, so the initial is also filled for a test that is
    // not stored yet.
    if (Fields["TestInitial"].isEmpty())
        Fields["TestInitial"] = Fields["TestCode"];
}

// A database error is shown in a box and goes no further, so LoadStored carries on with its lines
// even when the name could not be read.
void Logic::GetGroupNamefromID()
{
    try {
        if (const auto name = TestGroups::NameOf(Fields["GroupID"]))
            Fields["GroupName"] = *name;
    } catch (const Db::Error &e) {
        Box().Plain(e.Description());
    }
}

QStringList Logic::GroupNames()
{
    return TestGroups::Names();
}

// Outside edit mode nothing is checked here, since ValidSave asks about a code already stored when
// adding.
void Logic::LeaveTestCode()
{
    if (EntryMode != Mode::Edit)
        return;
    const QString id = Globel::GetValue(QString::fromLatin1(kTestByCode), {Key(Fields["TestCode"])});
    // The loaded test's own code leads back to its own TestID and is accepted. With test 12
    // loaded, a code stored for test 15 is cleared.
    if (!id.isEmpty() && id != Fields["TestID"].trimmed()) {
        Box().Inform(QString::fromLatin1(Text::CodeExists));
        Fields["TestCode"].clear();
    }
}

// An unknown name leaves the GroupID as it was; Validate looks the name up again before a save.
void Logic::GroupChosen(const QString &name)
{
    const QString id = TestGroups::IdOf(name);
    if (!id.isEmpty())
        Fields["GroupID"] = id;
}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    // Set after the base's Refresh, which empties the screen, so that the default survives.
    Fields["PrintRefValue"] = QStringLiteral("No");
    Focus(QStringLiteral("TestCode"));
    ResetCaptions();
}

bool Logic::Validate()
{
    if (Fields["GroupName"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillGroupName), Entry::Channel::Box, QStringLiteral("GroupName"));
    // ValidSave may change the mode and load a stored test, so the group, the number and the lines
    // are read only after it.
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Text::CheckEntries), Entry::Channel::Box);
    // The group shown is the group stored: a name typed beside the list
    // (also over an autocompleted one) is refused, a listed one gives its
    // number whether it was chosen or typed.
    const QString groupId = TestGroups::IdOf(Fields["GroupName"]);
    if (groupId.isEmpty())
        return Refuse(QString::fromLatin1(Text::GroupNotListed), Entry::Channel::Box, QStringLiteral("GroupName"));
    Fields["GroupID"] = groupId;
    if (EntryMode == Mode::Add) {
        // Remembered before the next line replaces it: help texts already entered are stored under
        // this number, and Write needs it to move them.
        m_shownTestId = int(Values::Val(Fields["TestID"]));
        Fields["TestID"] = Globel::GetCounter(QString::fromLatin1(kTestSeries));
    }
    // One of the two cells is enough, the item or its default result. value() returns an empty
    // text for a missing cell, so a short row does no harm.
    const Line first = Rows.isEmpty() ? BlankLine() : Rows.first();
    if (first.value(1).isEmpty() && first.value(2).isEmpty())
        return Refuse(QString::fromLatin1(Text::FillOneRow), Entry::Channel::Box, QStringLiteral("ReportDays"));
    // The lines are checked before anything is written: a grid must hold a
    // line besides its blank entry row.
    if (Rows.size() < 2)
        return Refuse(QString::fromLatin1(Text::TooFewRows), Entry::Channel::Information);
    // 5724 still passes and 5725 is refused, with the screen emptied. Write repeats the check
    // because the number it takes can be higher than this one.
    if (int(Values::Val(Fields["TestID"])) > LastTestID) {
        Refuse(QString::fromLatin1(Text::IndexOutOfRange), Entry::Channel::Information);
        Refresh();
        return false;
    }
    for (const char *number : {"Rate", "ReportDays"}) {
        const QString text = Fields[QString::fromLatin1(number)];
        if (!IsNumberText(text))
            return Refuse(QString::fromLatin1(Text::FillNumber) + text, Entry::Channel::Box,
                          QString::fromLatin1(number));
    }
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &db)
{
    // The header, the lines and the captions are one unit: the base's
    // transaction undoes all of it unless every saver reports Saved.
    int testId = int(Values::Val(Fields["TestID"]));
    // In edit mode both numbers are the same, so the step that moves help texts is skipped.
    const int shownId = EntryMode == Mode::Add ? m_shownTestId : testId;
    if (EntryMode == Mode::Edit) {
        Globel::IncrementCounter(QString::fromLatin1(kTestSeries));
    } else {
        // The number stored is taken from the series now, so that two
        // windows never store one number; it may be above the one shown.
        testId = int(Values::Val(Globel::TakeCounter(db, QString::fromLatin1(kTestSeries))));
        if (testId > LastTestID) {
            Refuse(QString::fromLatin1(Text::IndexOutOfRange), Entry::Channel::Information);
            Refresh();
            return Globel::SaveStatus::Refused;
        }
    }
    // From here on the field holds the number being stored; the header, the lines and the captions
    // all take their key from it.
    Fields["TestID"] = QString::number(testId);
    Fields["TestCode"] = Fields["TestCode"].trimmed();
    // Column 0 is stored as ItemOrder, the order LinesOfTest reads by, so it must match the grid
    // before the lines are saved.
    Renumber();

    // TestType 0 marks the row as a test; LoadStored turns away rows of type 1.
    Globel::SaveStatus status = SaveFields({{QStringLiteral("TestType"), 0}},
                                           QStringLiteral("Delete From Test Where TestID = ?"), {testId});
    if (status != Globel::SaveStatus::Saved)
        return status;
    status = SaveLines({{QStringLiteral("TestID"), Fields["TestID"]}, {QStringLiteral("TestCode"), Fields["TestCode"]}},
                       QStringLiteral("Delete From TestItem Where TestID = ?"), {testId});
    if (status == Globel::SaveStatus::Saved && testId != shownId) {
        // Help texts made before the save were stored under the number the
        // screen showed: they follow the test to the number it took.
        for (int r = 0; r + 1 < Rows.size(); ++r) {
            const QString code = Rows[r].value(13).trimmed();
            if (!code.isEmpty())
                db.Execute(QStringLiteral("Update TestHelp Set TestId = ? Where TestId = ? And Helpcode = ?"),
                           {testId, shownId, code});
        }
    }
    // LoadCaptions does not set CaptionsConfirmed, so captions that were merely loaded are not
    // written again and their stored row stays as it is.
    if (status != Globel::SaveStatus::Saved || !UseAgeCaptions || !CaptionsConfirmed)
        return status;
    Globel::RecordValues captions;
    captions.AddText(QStringLiteral("TestID"), Fields["TestID"]);
    QString columns = QStringLiteral("TestID");
    // All seven rows are stored, including the two the frame does not show; at their defaults
    // these become "__-__ Day".
    for (int i = 0; i < AgeCaptionRows; ++i) {
        captions.AddText(QString::fromLatin1(kCaptionColumns[i]), CaptionText(Captions[i]));
        columns += QLatin1Char(',') + QString::fromLatin1(kCaptionColumns[i]);
    }
    return Globel::SaveRecord(QStringLiteral("Edit"), QStringLiteral("TestAgeCaption"), columns, captions,
                              QStringLiteral("Delete From TestAgeCaption Where TestID = ?"), {testId});
}

void Logic::Saved()
{
    Refresh();
    Focus(QStringLiteral("TestCode"));
}

bool Logic::CanDelete() const
{
    // Only a test that was loaded is removed: in add mode the number shown
    // is the next one of the series, not a stored test.
    return !IsQuickTest(Fields["TestCode"]) && !Fields["TestID"].isEmpty() && EntryMode == Mode::Edit;
}

void Logic::Remove(Db::Connection &db)
{
    const int testId = int(Values::Val(Fields["TestID"]));
    db.Execute(QStringLiteral("Delete From Test Where TestID = ?"), {testId});
    db.Execute(QStringLiteral("Delete From TestItem Where TestID = ?"), {testId});
    db.Execute(QStringLiteral("Delete From CentreRate Where TestID = ?"), {testId});
    // The help texts are found through the codes in the grid, so Rows must still hold the test's
    // lines here. The TestId in the condition spares texts another test keeps under the same code.
    for (int r = 0; r + 1 < Rows.size(); ++r) {
        const QString help = Rows[r].value(13);
        if (!help.isEmpty())
            db.Execute(QStringLiteral("Delete From TestHelp Where Helpcode = ? And TestId = ?"), {help, testId});
    }
}

// Cells follow LineColumns, so the rows can go straight into the grid. An unknown code gives an
// empty list, which OfferLineCopy takes as "not a test".
QVector<Line> Logic::LinesOfTest(const QString &code)
{
    QVector<Line> lines;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select * From TestItem Where UCase(TestCode) = ? Order By ItemOrder"),
        {Logic::Key(code)});
    for (; !rs.Eof(); rs.MoveNext()) {
        Line line;
        for (const QString &column : LineColumns())
            line << Globel::NullToText(rs.Value(column));
        lines.append(line);
    }
    return lines;
}

int Logic::OfferLineCopy(int row, const QString &text)
{
    if (text.trimmed().isEmpty())
        return -1;
    // Looked up before asking, so ordinary text typed into the cell brings up no question.
    const QVector<Line> lines = LinesOfTest(text);
    if (lines.isEmpty())
        return -1;
    if (!Box().Confirm(QString::fromLatin1(Text::AddThisTest), QString(), Forms::Icon::None))
        return -1;
    // The help codes are copied with the lines and still name texts stored for the other test;
    // TestHelp::Logic shows those and stores them for this test when they are saved there.
    const int next = CopyLinesInto(Rows, row, lines);
    GridChanged();
    return next;
}

// ---------------------------------------------------------- age captions

void Logic::ShowCaptionFrame()
{
    CaptionFrameShown = true;
    m_captionsChanged = true;
    Focus(QStringLiteral("Txt_Caption1"));
}

bool Logic::ConfirmCaptions()
{
    // Without a test name and code this refuses silently: no box, no focus request, and the frame
    // stays open.
    if (Fields["TestName"].trimmed().isEmpty() || Fields["TestCode"].trimmed().isEmpty())
        return false;
    const CaptionCheck check = CheckCaptions(Captions);
    // Raised before the result is looked at, because CheckCaptions may have rewritten units even
    // when it refuses a later one.
    m_captionsChanged = true;
    if (check.emptyBox >= 0) {
        Box().Inform(QString::fromLatin1(Text::FillCaption));
        // The check counts from 0 and the controls from 1, so emptyBox 2 asks for "Txt_Caption3".
        Focus(QStringLiteral("Txt_Caption%1").arg(check.emptyBox + 1));
        return false;
    }
    if (check.badUnit >= 0) {
        Box().Inform(QString::fromLatin1(Text::SelectAgeType));
        Focus(QStringLiteral("Cmb_Unit%1").arg(check.badUnit + 1));
        return false;
    }
    // Lets GridHeader use the captions at once; the database is not touched until Write.
    m_captionsLoaded = true;
    CaptionsConfirmed = true;
    CaptionFrameShown = false;
    return true;
}

// An earlier confirmation is withdrawn as well, so a later save leaves the stored captions alone.
void Logic::CancelCaptions()
{
    CaptionFrameShown = false;
    CaptionsConfirmed = false;
    m_captionsChanged = true;
}

QString Logic::GridHeader() const
{
    return m_captionsLoaded ? CaptionedGridHeader(Captions) : QString::fromLatin1(DefaultGridHeader);
}

// Restores the empty mask and "Day" in each row and the default grid header; the changed flag
// makes the window show the boxes again.
void Logic::ResetCaptions()
{
    Captions = AgeCaptions();
    CaptionsConfirmed = false;
    CaptionFrameShown = false;
    m_captionsLoaded = false;
    m_captionsChanged = true;
}

void Logic::LoadCaptions(const QString &testId)
{
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select * From TestAgeCaption Where TestID = ?"), {Values::Val(testId)});
    if (!Globel::HasRecords(rs))
        return;
    // The two rows that are never shown are read too, so a confirmed save writes them back and not
    // the defaults.
    for (int i = 0; i < AgeCaptionRows; ++i)
        Captions[i] = SplitCaption(Globel::NullToText(rs.Value(QString::fromLatin1(kCaptionColumns[i]))));
    m_captionsLoaded = true;
    m_captionsChanged = true;
}

} // namespace TestMaster

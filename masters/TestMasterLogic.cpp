#include "masters/TestMasterLogic.h"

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

const char *const kTestSeries = "TESTID";
const char *const kNewDeptID = "D001";

// The blood-count tests of the booking screen's quick-test boxes.
bool IsQuickTest(const QString &code)
{
    return code == QLatin1String("WBCHEMO") || code == QLatin1String("RBCHEMO")
        || code == QLatin1String("PLTHEMO");
}

// The savers' rule for a number box: empty (stored as 0) or a number.
bool IsNumberText(const QString &text)
{
    return text.isEmpty() || Values::IsNumeric(text);
}

// The data rows of the grid (all but the entry row) for the line saver:
// the test's number and code, then the grid's columns. A rich-text default
// result is stored as it stands: the "'" of its escapes is no typed one.
class LineRows : public Globel::RowSource {
public:
    LineRows(const QVector<Line> &rows, const QString &testId, const QString &code)
        : m_rows(rows), m_testId(testId), m_code(code)
    {
    }
    int RowCount() const override { return qMax(0, int(m_rows.size()) - 1); }
    std::optional<Globel::RowValue> Value(int row, int field, const QString &) const override
    {
        if (field == 0)
            return Globel::RowValue{m_testId, true};
        if (field == 1)
            return Globel::RowValue{m_code, true};
        const int col = field - 2;
        const QString text = m_rows.at(row).value(col);
        return Globel::RowValue{text, !(col == 2 && Rtf::IsRtf(text))};
    }

private:
    const QVector<Line> &m_rows;
    QString m_testId;
    QString m_code;
};

const char *const kTestColumns =
    "DeptID,TestID,TestCode,TestName,TestInitial,Rate,ResultPass,ResultFail,ReportDays,TestType,GroupID,"
    "PrintRefValue,PrintSeprate";

const char *const kCaptionColumns[AgeCaptionRows] = {
    "NormalDefault", "NormalQuater", "Normal1", "Normal6", "Normal12", "Normalmale", "NormalFemale"};

} // namespace

// ---------------------------------------------------------------- header

const QVector<HeaderField> &HeaderFields()
{
    static const QVector<HeaderField> fields = {
        {"TestID", &Header::TestID},
        {"DeptID", &Header::DeptID},
        {"TestCode", &Header::TestCode},
        {"TestName", &Header::TestName},
        {"TestInitial", &Header::TestInitial},
        {"GroupID", &Header::GroupID},
        {"GroupName", &Header::GroupName},
        {"Rate", &Header::Rate},
        {"ReportDays", &Header::ReportDays},
        {"ResultPass", &Header::ResultPass},
        {"ResultFail", &Header::ResultFail},
        {"PrintRefValue", &Header::PrintRefValue},
        {"PrintSeprate", &Header::PrintSeprate},
    };
    return fields;
}

// --------------------------------------------------------------- the grid

const QStringList &LineColumns()
{
    static const QStringList columns = {
        "ItemOrder", "Item", "TestValue", "Unit", "NormalDefault", "NormalQuater", "Normal1",
        "Normal6", "Normal12", "NormalMale", "NormalFemale", "Formula", "Comment", "HelpCode"};
    return columns;
}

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
    if (col == 1 || col == 2)
        return length < TypedCellLimit;
    return true;
}

void Renumber(QVector<Line> &rows)
{
    for (int r = 0; r + 1 < rows.size(); ++r)
        rows[r][0] = QString::number(r + 1);
}

int CopyLinesInto(QVector<Line> &rows, int current, const QVector<Line> &copied)
{
    if (rows.isEmpty())
        rows.append(BlankLine());
    int index = qBound(0, current - 1, int(rows.size()) - 1);
    QVector<Line> lines;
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
        while (rows.size() <= index + lines.size())
            rows.append(BlankLine());
        rows.last() = BlankLine();
    } else {
        // A line above the entry row: the copied lines go in after it.
        ++index;
        for (int i = 0; i < lines.size(); ++i)
            rows.insert(index + i, lines[i]);
    }
    Renumber(rows);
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

AgeCaption SplitCaption(const QString &stored)
{
    AgeCaption caption;
    const int space = stored.indexOf(QLatin1Char(' '));
    if (space < 0) {
        caption.box = stored;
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
    for (int i = 0; i < ShownAgeCaptionRows; ++i)
        parts[4 + i] = CaptionText(captions[i]) + QString(pads[i], QLatin1Char(' '));
    parts[10] = QStringLiteral("N-Female") + QString(13, QLatin1Char(' '));
    return parts.join(QLatin1Char('|'));
}

CaptionCheck CheckCaptions(AgeCaptions &captions)
{
    CaptionCheck check;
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

Logic::Logic()
{
    Rows.append(BlankLine());
}

QString Logic::TakeFocus()
{
    QString focus = m_focus;
    m_focus.clear();
    return focus;
}

bool Logic::TakeGridChanged()
{
    const bool changed = m_gridChanged;
    m_gridChanged = false;
    return changed;
}

bool Logic::TakeCaptionsChanged()
{
    const bool changed = m_captionsChanged;
    m_captionsChanged = false;
    return changed;
}

void Logic::SetAddMode()
{
    EntryMode = QStringLiteral("Add");
    Fields.TestID = Globel::GetCounter(QString::fromLatin1(kTestSeries));
    Fields.DeptID = QString::fromLatin1(kNewDeptID);
}

void Logic::SetEditMode()
{
    EntryMode = QStringLiteral("Edit");
    m_focus = QStringLiteral("TestName");
}

bool Logic::ValidSave()
{
    if (EntryMode.isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::NoMode));
        return false;
    }
    if (Fields.DeptID.isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillDeptID), 1);
        return false;
    }
    if (Fields.TestCode.isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::FillTestCode));
        m_focus = QStringLiteral("TestCode");
        return false;
    }
    if (EntryMode != QLatin1String("Add"))
        return true;
    if (!Globel::RecordExists(QStringLiteral("Select TestID From Test Where UCase(TestCode) = ?"),
                              {Caps(Fields.TestCode)}))
        return true;
    Forms::MessageRequest question;
    question.text = QString::fromLatin1(Text::EntryFound);
    question.title = QString::fromLatin1(Text::ModifyTitle);
    question.buttons = Forms::Buttons::OkCancel;
    question.icon = Forms::Icon::Question;
    question.defaultButton = Forms::Answer::Ok;
    if (Box().Message(question) != Forms::Answer::Ok) {
        m_focus = QStringLiteral("TestCode");
        return false;
    }
    SetEditMode();
    m_loadedByValidSave = true;
    // A stored row that turns out to be a profile has emptied the screen.
    return LoadStored();
}

bool Logic::LoadStored()
{
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select * From Test Where UCase(TestCode) = ?"), {Caps(Fields.TestCode)});
    if (!Globel::HasRecords(rs)) {
        Box().Inform(QString::fromLatin1(Text::NoEntry));
        return false;
    }
    for (const HeaderField &field : HeaderFields()) {
        const QString name = QString::fromLatin1(field.name);
        if (!rs.HasField(name))
            continue;
        // As the form filler shows a row: a stored 0 shows as an empty box.
        const QString text = Globel::NullToText(rs.Value(name));
        Fields.*field.member = text == QLatin1String("0") ? QString() : text;
    }
    // A profile (TestType 1) belongs to the profile screen even when it
    // carries a report group; a row without a group is one too.
    const bool profile = Globel::NullToText(rs.Value(QStringLiteral("TestType"))) == QLatin1String("1");
    if (profile || Fields.GroupID.isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::Profile));
        Refresh();
        return false;
    }
    GetGroupNamefromID();
    Rows = LinesOfTest(Fields.TestCode);
    Rows.append(BlankLine());
    m_gridChanged = true;
    m_focus = QStringLiteral("TestName");
    if (UseAgeCaptions)
        LoadCaptions(Fields.TestID);
    return true;
}

void Logic::LoadTest()
{
    m_loadedByValidSave = false;
    if (!ValidSave())
        return;
    const bool loaded = m_loadedByValidSave;
    m_loadedByValidSave = false;
    // A code that is not stored ends the loading with the boxes as they were.
    if (EntryMode == QLatin1String("Edit") && !loaded && !LoadStored())
        return;
    if (Fields.TestInitial.isEmpty())
        Fields.TestInitial = Fields.TestCode;
}

void Logic::GetGroupNamefromID()
{
    try {
        Db::Recordset rs = Globel::OpenRecordset(
            QStringLiteral("Select GroupName From TestGroup Where GroupID = ?"),
            {Values::Val(Fields.GroupID)});
        if (Globel::HasRecords(rs))
            Fields.GroupName = Globel::NullToText(rs.Value(0));
    } catch (const Db::Error &e) {
        Box().Plain(e.Description());
    }
}

QStringList Logic::GroupNames()
{
    QStringList names;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select Distinct GroupName From TestGroup Order By GroupName"));
    for (; !rs.Eof(); rs.MoveNext())
        names << Globel::NullToText(rs.Value(0));
    return names;
}

void Logic::LeaveTestCode()
{
    if (EntryMode != QLatin1String("Edit"))
        return;
    const QString id = Globel::GetValue(
        QStringLiteral("Select TestID From Test Where UCase(TestCode) = ?"), {Caps(Fields.TestCode)});
    if (!id.isEmpty() && id != Fields.TestID.trimmed()) {
        Box().Inform(QString::fromLatin1(Text::CodeExists));
        Fields.TestCode.clear();
    }
}

void Logic::GroupChosen(const QString &name)
{
    const QString id = Globel::GetValue(
        QStringLiteral("Select GroupID From TestGroup Where UCase(GroupName) = ?"), {Caps(name)});
    if (!id.isEmpty())
        Fields.GroupID = id;
}

void Logic::Refresh()
{
    Fields = Header();
    Rows = {BlankLine()};
    m_gridChanged = true;
    SetAddMode();
    Fields.PrintRefValue = QStringLiteral("No");
    m_focus = QStringLiteral("TestCode");
    ResetCaptions();
}

bool Logic::Save()
{
    if (Fields.GroupName.trimmed().isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::FillGroupName));
        m_focus = QStringLiteral("GroupName");
        return false;
    }
    if (!ValidSave()) {
        Box().Plain(QString::fromLatin1(Text::CheckEntries));
        return false;
    }
    if (EntryMode == QLatin1String("Add"))
        Fields.TestID = Globel::GetCounter(QString::fromLatin1(kTestSeries));
    const Line first = Rows.isEmpty() ? BlankLine() : Rows.first();
    if (first.value(1).isEmpty() && first.value(2).isEmpty()) {
        Box().Plain(QString::fromLatin1(Text::FillOneRow));
        m_focus = QStringLiteral("ReportDays");
        return false;
    }
    // The lines are checked before anything is written: a grid must hold a
    // line besides its blank entry row.
    if (Rows.size() < 2) {
        Box().Inform(QString::fromLatin1(Text::TooFewRows));
        return false;
    }
    const int shownId = int(Values::Val(Fields.TestID));
    if (shownId > LastTestID) {
        Box().Inform(QString::fromLatin1(Text::IndexOutOfRange));
        Refresh();
        return false;
    }
    const std::pair<const char *, QString> numbers[] = {{"Rate", Fields.Rate}, {"ReportDays", Fields.ReportDays}};
    for (const auto &number : numbers) {
        if (!IsNumberText(number.second)) {
            Box().Plain(QString::fromLatin1(Text::FillNumber) + number.second);
            m_focus = QString::fromLatin1(number.first);
            return false;
        }
    }
    if (!WriteTest(shownId))
        return false;
    Refresh();
    m_focus = QStringLiteral("TestCode");
    return true;
}

bool Logic::WriteTest(int shownId)
{
    Db::Connection &db = Globel::Deredarion();
    const bool edit = EntryMode == QLatin1String("Edit");
    Renumber(Rows);
    // The header, the lines and the captions are one unit: the savers run
    // inside this transaction, and whatever they do not report as saved
    // undoes all of it (also a failure: the transaction is gone before the
    // box shows it).
    try {
        Db::Transaction trans(db);
        int testId = shownId;
        if (edit) {
            Globel::IncrementCounter(QString::fromLatin1(kTestSeries));
        } else {
            // The number stored is taken from the series now, so that two
            // windows never store one number; it may be above the one shown.
            testId = int(Values::Val(Globel::TakeCounter(db, QString::fromLatin1(kTestSeries))));
            if (testId > LastTestID) {
                trans.Rollback();
                Box().Inform(QString::fromLatin1(Text::IndexOutOfRange));
                Refresh();
                return false;
            }
        }
        Fields.TestID = QString::number(testId);
        const QString id = Fields.TestID;
        const QString code = Fields.TestCode.trimmed();

        Globel::RecordValues test;
        for (const HeaderField &field : HeaderFields()) {
            const QString name = QString::fromLatin1(field.name);
            if (name == QLatin1String("GroupName"))
                continue;  // shown for GroupID, not a column
            if (name == QLatin1String("TestCode"))
                test.AddText(name, code);
            else if (name == QLatin1String("ResultPass") && Rtf::IsRtf(Fields.ResultPass))
                test.AddValue(name, Fields.ResultPass);  // the "'" of its escapes is no typed one
            else
                test.AddText(name, Fields.*field.member);
        }
        test.AddValue(QStringLiteral("TestType"), 0);
        if (Globel::SaveRecord(EntryMode, QStringLiteral("Test"), QString::fromLatin1(kTestColumns), test,
                               QStringLiteral("Delete From Test Where TestID = ?"), {testId})
            != Globel::SaveStatus::Saved)
            return false;

        QStringList fields = {QStringLiteral("TestID"), QStringLiteral("TestCode")};
        fields += LineColumns();
        const LineRows lines(Rows, id, code);
        if (Globel::SaveRows(EntryMode, QStringLiteral("TestItem"), fields, lines,
                             QStringLiteral("Delete From TestItem Where TestID = ?"), {testId})
            != Globel::SaveStatus::Saved)
            return false;

        if (UseAgeCaptions && CaptionsConfirmed) {
            Globel::RecordValues captions;
            captions.AddText(QStringLiteral("TestID"), id);
            QString columns = QStringLiteral("TestID");
            for (int i = 0; i < AgeCaptionRows; ++i) {
                captions.AddText(QString::fromLatin1(kCaptionColumns[i]), CaptionText(Captions[i]));
                columns += QLatin1Char(',') + QString::fromLatin1(kCaptionColumns[i]);
            }
            if (Globel::SaveRecord(QStringLiteral("Edit"), QStringLiteral("TestAgeCaption"), columns, captions,
                                   QStringLiteral("Delete From TestAgeCaption Where TestID = ?"), {testId})
                != Globel::SaveStatus::Saved)
                return false;
        }
        trans.Commit();
        return true;
    } catch (const Db::Error &e) {
        Box().Plain(e.Description());
        return false;
    }
}

bool Logic::Delete()
{
    const QString code = Fields.TestCode;
    if (IsQuickTest(code) || Fields.TestID.isEmpty())
        return false;
    // Only a test that was loaded is removed: in add mode the number shown
    // is the next one of the series, not a stored test.
    if (EntryMode != QLatin1String("Edit"))
        return false;
    if (!Globel::ShowMessage(QString(), "Delete"))
        return false;
    const int testId = int(Values::Val(Fields.TestID));
    Db::Connection &db = Globel::Deredarion();
    try {
        Db::Transaction trans(db);
        db.Execute(QStringLiteral("Delete From Test Where TestID = ?"), {testId});
        db.Execute(QStringLiteral("Delete From TestItem Where TestID = ?"), {testId});
        db.Execute(QStringLiteral("Delete From CentreRate Where TestID = ?"), {testId});
        for (int r = 0; r + 1 < Rows.size(); ++r) {
            const QString help = Rows[r].value(13);
            if (!help.isEmpty())
                db.Execute(QStringLiteral("Delete From TestHelp Where Helpcode = ? And TestId = ?"),
                           {help, testId});
        }
        trans.Commit();
    } catch (const Db::Error &e) {
        Box().Plain(e.Description());
        return false;
    }
    Refresh();
    return true;
}

QVector<Line> Logic::LinesOfTest(const QString &code)
{
    QVector<Line> lines;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select * From TestItem Where UCase(TestCode) = ? Order By ItemOrder"),
        {Caps(code)});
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
    const QVector<Line> lines = LinesOfTest(text);
    if (lines.isEmpty())
        return -1;
    if (!Box().Confirm(QString::fromLatin1(Text::AddThisTest), QString(), Forms::Icon::None))
        return -1;
    const int next = CopyLinesInto(Rows, row, lines);
    m_gridChanged = true;
    return next;
}

// ---------------------------------------------------------- age captions

void Logic::ShowCaptionFrame()
{
    CaptionFrameShown = true;
    m_captionsChanged = true;
    m_focus = QStringLiteral("Txt_Caption1");
}

bool Logic::ConfirmCaptions()
{
    if (Fields.TestName.trimmed().isEmpty() || Fields.TestCode.trimmed().isEmpty())
        return false;
    const CaptionCheck check = CheckCaptions(Captions);
    m_captionsChanged = true;
    if (check.emptyBox >= 0) {
        Box().Inform(QString::fromLatin1(Text::FillCaption));
        m_focus = QStringLiteral("Txt_Caption%1").arg(check.emptyBox + 1);
        return false;
    }
    if (check.badUnit >= 0) {
        Box().Inform(QString::fromLatin1(Text::SelectAgeType));
        m_focus = QStringLiteral("Cmb_Unit%1").arg(check.badUnit + 1);
        return false;
    }
    m_captionsLoaded = true;
    CaptionsConfirmed = true;
    CaptionFrameShown = false;
    return true;
}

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
    for (int i = 0; i < AgeCaptionRows; ++i)
        Captions[i] = SplitCaption(Globel::NullToText(rs.Value(QString::fromLatin1(kCaptionColumns[i]))));
    m_captionsLoaded = true;
    m_captionsChanged = true;
}

} // namespace TestMaster

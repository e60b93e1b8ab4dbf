/*
 * Loads, copies, checks, saves and deletes one centre, together with its choice between the
 * laboratory's rates and a list of its own. That choice is held twice, in m_labRates and in the
 * field Centretype, and ChooseLabRates sets both. LoadCentre fills the fields from the table and,
 * for an own list, the lines in Rows. Write stores the centre first and then, for an own list, its
 * lines. If the lines are refused, m_keepScreen tells Saved to leave the screen as it is.
 */
#include "masters/CentreLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "platform/system/Paths.h"

namespace Centre {

namespace {

using Entry::Mode;

const char *const kByCode = "Select * From Centre Where UCase(CentreCode) = ?";
const char *const kByName = "Select * From Centre Where UCase(CentreName) = ?";

// The flag arrives as text in more than one form: "-1", "1" and " true " count as an own list,
// while "0", "False" and an empty text mean the laboratory's rates.
bool OwnList(const QString &centretype)
{
    const QString t = centretype.trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
           || t == QLatin1String("-1");
}

// Whether the centre of the query keeps a rate list of its own; nothing
// when there is no such centre.
std::optional<std::pair<QString, bool>> CentreOf(const char *sql, const QString &key)
{
    const Db::Recordset rs = Globel::OpenRecordset(QString::fromLatin1(sql), {key});
    if (rs.Eof())
        return std::nullopt;
    return std::make_pair(Globel::NullToText(rs.Value(QStringLiteral("CentreCode"))),
                          OwnList(Globel::NullToText(rs.Value(QStringLiteral("Centretype")))));
}

} // namespace

const char *const GridHeader = "TestID|Testcode|TestName|Rate";
// One width for each column of GridHeader, in the same order.
const int GridWidths[4] = {5, 1000, 3000, 1000};

const char *const SearchSql =
    "Select CentreCode,CentreName,Centretype,Add1,Add2,Add3,Phone1,Phone2,Phone3  from Centre  ";
const char *const RateListsSql = "Select Distinct CentreName from Centre  ";

const char *const OwnListReportSql =
    "Select Centre.*, CentreRate.CentreCode, CentreRate.TestID, CentreRate.TestCode, CentreRate.TestName, "
    "CentreRate.Rate As CRate, Test.* From (Centre Inner Join CentreRate On Centre.CentreCode = "
    "CentreRate.CentreCode) Inner Join Test On CentreRate.TestID = Test.TestID "
    "Where UCase(Centre.CentreCode) = ? Order By CentreRate.TestName";
// No condition links the two tables, so the one centre is repeated beside every test: one centre
// and 300 tests give 300 rows. The rate is called CRate as in the other statement, so the report
// finds it under one name.
const char *const LabRatesReportSql =
    "Select Centre.*, Test.*, Test.Rate As CRate From Centre, Test Where UCase(Centre.CentreCode) = ? "
    "Order By Test.TestName";

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Centre");
        for (const char *name : {"CentreCode", "CentreName", "Centretype"})
            b.fields.append({QString::fromLatin1(name)});
        b.fields.append({QStringLiteral("CounterType"), Entry::Kind::Combo});
        for (const char *name : {"Add1", "Add2", "Add3", "Phone1", "Phone2", "Phone3", "ReportFileName",
                                 "Signature1", "Signature2", "Signature3", "Signature1Desc", "Signature2Desc",
                                 "Signature3Desc", "Email", "Timings", "Fax"})
            b.fields.append({QString::fromLatin1(name)});
        b.grid = Entry::Grid{QStringLiteral("Grd_Centre"),
                             QStringLiteral("Txt_GrdCentre"),
                             QStringLiteral("CentreRate"),
                             {"TestID", "TestCode", "TestName", "Rate"},
                             QString::fromLatin1(GridHeader),
                             GridRules().editable,
                             false};
        return b;
    }();
    return bindings;
}

const RateGrid::Columns &GridRules()
{
    static const RateGrid::Columns columns{QStringLiteral("1,3"),
                                     QStringLiteral("3"),
                                     QStringLiteral("3/validnum"),
                                     {{0, QStringLiteral("TestID")}, {2, QStringLiteral("TestName")}, {3, QStringLiteral("Rate")}},
                                     true};
    return columns;
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    m_keepScreen = false;
    Fields["ReportFileName"] = QStringLiteral("TestResult");
    m_labEnabled = m_otherEnabled = true;
    ChooseLabRates(true);
    try {
        m_names.clear();
        for (Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select Distinct CentreName from Centre")); !rs.Eof();
             rs.MoveNext())
            m_names.append(Globel::NullToText(rs.Value(0)));
    } catch (const std::exception &) {
        // The list stays as it was; the screen goes on.
    }
    Focus(QStringLiteral("CentreCode"));
}

void Logic::SetEditMode()
{
    Entry::Logic::SetEditMode();
    // The key is read from the box as it stands, so CentreCode must be filled before this call.
    SetLoadedKey(Fields["CentreCode"].trimmed());
}

// Flag and field change together because Write goes by m_labRates while ReportSql goes by
// Centretype.
void Logic::ChooseLabRates(bool lab)
{
    m_labRates = lab;
    Fields["Centretype"] = lab ? QStringLiteral("0") : QStringLiteral("1");
}

// Chooses one kind of rates and locks the option for the other; Refresh opens both again.
void Logic::EnableOnly(bool lab)
{
    ChooseLabRates(lab);
    m_labEnabled = lab;
    m_otherEnabled = !lab;
}

void Logic::LoadCentre()
{
    // Emptied before the look-up, so a code that is not stored leaves no other centre's rates in
    // the grid.
    Rows = {BlankLine()};
    GridChanged();
    const QString code = Key(Fields["CentreCode"]);
    if (code.isEmpty() || !Globel::RecordExists(QString::fromLatin1(kByCode), {code}))
        return;
    FillFields(QString::fromLatin1(kByCode), {code});
    // Centretype must come from the row just filled in. EnableOnly then rewrites it in the form
    // used here, so a stored "-1" becomes "1".
    if (!OwnList(Fields["Centretype"])) {
        // The laboratory's rates: the mode stays as it is.
        EnableOnly(true);
        return;
    }
    EnableOnly(false);
    Rows = FillLines(QStringLiteral("Select * From CentreRate Where UCase(CentreCode) = ? Order By TestName"), {code});
    SetEditMode();
}

void Logic::LoadChosen(const QString &code)
{
    Fields["CentreCode"] = code;
    // Set first because LoadCentre leaves the mode alone for a centre on the laboratory's rates;
    // without this such a centre would not be opened for editing.
    SetEditMode();
    LoadCentre();
    Focus(QStringLiteral("CentreCode"));
}

void Logic::FillFromCentre(const QString &name)
{
    const auto centre = CentreOf(kByName, name.trimmed().toUpper());
    if (!centre)
        return;
    // The laboratory is recognised by its code, since its name can be any firm's name. Its rates
    // stand in Test, not in CentreRate.
    if (centre->first.trimmed().toUpper() == QLatin1String(LabCode))
        Rows = FillLines(QStringLiteral("Select  TestID, TestCode, TestName, Rate  FROM Test order by TestName"), {});
    else
        Rows = FillLines(QStringLiteral("Select * From CentreRate Where UCase(CentreCode) = ? Order By TestName"),
                         {centre->first.trimmed().toUpper()});
    GridChanged();
}

void Logic::CopyFromList(const QString &name)
{
    const auto centre = CentreOf(kByName, name.trimmed().toUpper());
    // In edit mode a source on the laboratory's rates is refused. An unknown name passes this
    // test, and FillFromCentre then leaves the grid untouched.
    if (EntryMode == Mode::Edit && centre && !centre->second) {
        Refuse(QString::fromLatin1(Text::AlreadyAssigned), Entry::Channel::Box);
        return;
    }
    FillFromCentre(name);
}

void Logic::CopyByF2(const QString &name)
{
    const QString typedName = Fields["CentreName"];
    FillFromCentre(name);
    Fields["CentreName"] = typedName;
    const Db::Recordset exact =
        Globel::OpenRecordset(QStringLiteral("Select Centretype From Centre Where CentreName = ?"), {name});
    const bool labRates = !exact.Eof() && !OwnList(Globel::NullToText(exact.Value(0)));
    // A source whose Centretype is "0" puts this centre on the laboratory's rates. A source with
    // its own list, a name without an exact match and the name "LAB" give an own list.
    EnableOnly(name.trimmed().toUpper() != QLatin1String(LabCode) && labRates);
}

bool Logic::ValidSave()
{
    if (EntryMode == Mode::None)
        return Refuse(QString::fromLatin1(Text::NoMode), Entry::Channel::Box);
    if (Fields["CentreCode"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillCode), Entry::Channel::Box, QStringLiteral("CentreCode"));
    if (Fields["CentreName"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillName), Entry::Channel::Box, QStringLiteral("CentreName"));
    if (Fields["CounterType"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillCounterType), Entry::Channel::Box, QStringLiteral("CounterType"));
    // The report file is a name in the folder Report, never a path.
    QString why;
    if (!Fields["ReportFileName"].trimmed().isEmpty() && !Paths::IsPlainFileName(Fields["ReportFileName"].trimmed(), &why))
        return Refuse(why, Entry::Channel::Box, QStringLiteral("ReportFileName"));
    if (EntryMode == Mode::Edit)
        return true;
    // Two centres never share a code: a typed code that exists asks too.
    const bool codeExists = Globel::RecordExists(QString::fromLatin1(kByCode), {Key(Fields["CentreCode"])});
    // The name is looked up only when the code is new; a match on either leads to the question.
    if (!codeExists && !Globel::RecordExists(QString::fromLatin1(kByName), {Fields["CentreName"].trimmed().toUpper()}))
        return true;
    if (!AskEntryFound(true))
        return false;
    SetEditMode();
    return true;
}

bool Logic::Validate()
{
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Text::CheckEntries), Entry::Channel::Box);
    // Writes Centretype afresh from the chosen option, so the row is stored with "0" or "1"
    // whatever the field held.
    ChooseLabRates(m_labRates);
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &)
{
    const QVariantList old = {Key(Fields["CentreCode"])};
    const Globel::SaveStatus status =
        SaveFields({}, QStringLiteral("Delete From Centre Where UCase(CentreCode) = ?"), old);
    // On the laboratory's rates the lines are not written, and CentreRate rows the centre may have
    // stay as they are.
    if (status != Globel::SaveStatus::Saved || m_labRates)
        return status;
    const Globel::SaveStatus lines =
        SaveLines({{QStringLiteral("CentreCode"), Fields["CentreCode"]}},
                  QStringLiteral("Delete From CentreRate Where UCase(CentreCode) = ?"), old);
    if (lines == Globel::SaveStatus::Refused) {
        // The list was refused before its old rows were touched: the centre
        // is kept, and so are the typed rates on the screen.
        m_keepScreen = true;
        return Globel::SaveStatus::Saved;
    }
    return lines;
}

void Logic::Saved()
{
    if (m_keepScreen) {
        m_keepScreen = false;
        // The centre is stored by now, so the next save has to be an edit; in add mode ValidSave
        // would find its code and ask.
        SetEditMode();
        return;
    }
    Refresh();
}

bool Logic::CanDelete() const
{
    return !Fields["CentreCode"].trimmed().isEmpty();
}

bool Logic::ConfirmDelete()
{
    // Compared trimmed and in capitals, so " lab " is refused as well, before the base class is
    // consulted.
    if (Fields["CentreCode"].trimmed().toUpper() == QLatin1String(LabCode))
        return Refuse(QString::fromLatin1(Text::CantDeleteLab), Entry::Channel::Information);
    return Entry::Logic::ConfirmDelete();
}

void Logic::Remove(Db::Connection &db)
{
    const QVariantList code = {Key(Fields["CentreCode"])};
    db.Execute(QStringLiteral("Delete From Centre Where UCase(CentreCode) = ?"), code);
    // Without this the rates would remain and turn up under a later centre given the same code.
    db.Execute(QStringLiteral("Delete From CentreRate Where UCase(CentreCode) = ?"), code);
}

QString Logic::ReportSql() const
{
    // Goes by the field on the screen, so switching the option changes the report before anything
    // is saved. Both statements take the code as their one parameter, which ReportParams supplies.
    return QString::fromLatin1(OwnList(Fields["Centretype"]) ? OwnListReportSql : LabRatesReportSql);
}

QVariantList Logic::ReportParams() const
{
    return {Key(Fields["CentreCode"])};
}

} // namespace Centre

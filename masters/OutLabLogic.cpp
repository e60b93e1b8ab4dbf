/*
 * Keeps an outside laboratory and its rate list together as one record with lines. Bindings tells
 * the base class which fields, table and grid belong together, and the base's helpers load and
 * write by it. LoadLab remembers the number of the laboratory it loads, and Write and Remove
 * address the old rows by that remembered key, not by what the field shows later. For a save,
 * ValidSave checks the entries, Validate takes a number for a new laboratory, and Write then
 * replaces the rows of both tables.
 */
#include "masters/OutLabLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace OutLab {

namespace {

using Entry::Mode;

const char *const kSeries = "OutsourceLabID";
// Only the column is put in capitals here, so the caller must pass the code in capitals; both
// users do so through Key.
const char *const kByCode = "Select * From OutsourceLab Where UCase(OutLabCode) = ?";

} // namespace

const char *const GridHeader = "TestID|Testcode|TestName|Rate|ReportDays";
const int GridWidths[5] = {5, 1000, 3500, 600, 1100};

const char *const SearchSql =
    "Select OutLabCode,OutLabName,Percentage,Add1,Add2,Phone1,Phone2  from OutsourceLab  ";

// The inner join leaves out a laboratory without rates, so its report has no rows at all.
const char *const ReportSql =
    "Select OutsourceLab.OutsourceLabID, OutLabCode, OutLabName, RateType, Percentage, Add1, Add2, Phone1, "
    "Phone2, OutsourceLabRate.TestID, OutsourceLabRate.TestCode, OutsourceLabRate.TestName, "
    "OutsourceLabRate.Rate, OutsourceLabRate.ReportDays From OutsourceLab Inner Join OutsourceLabRate On "
    "OutsourceLab.OutsourceLabID = OutsourceLabRate.OutsourceLabID Where OutsourceLab.OutsourceLabID = ? "
    "Order By OutsourceLabRate.TestName";

const Entry::Bindings &Bindings()
{
    // Built once, on the first call. GridRules works the same way, so using it in here does not
    // depend on the order of static initialisation.
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("OutsourceLab");
        for (const char *name :
             {"OutsourceLabID", "OutLabCode", "OutLabName", "RateType", "Percentage", "Add1", "Add2", "Phone1", "Phone2"})
            b.fields.append({QString::fromLatin1(name)});
        // RType is the box the user chooses from; the value kept in the table is RateType, set
        // from it in RateTypeChosen and turned back into a choice in LoadLab.
        b.fields.append({QStringLiteral("RType"), Entry::Kind::Combo, false});
        b.grid = Entry::Grid{QStringLiteral("Grd_Lab"),
                             QStringLiteral("Txt_GrdLab"),
                             QStringLiteral("OutsourceLabRate"),
                             {"TestID", "TestCode", "TestName", "Rate", "ReportDays"},
                             QString::fromLatin1(GridHeader),
                             GridRules().editable,
                             false};
        return b;
    }();
    return bindings;
}

const RateGrid::Columns &GridRules()
{
    // Columns count from 0 along GridHeader: 1 is Testcode, 3 is Rate and 4 is ReportDays. TestID
    // and TestName are missing from the first list, so they cannot be typed.
    static const RateGrid::Columns columns{QStringLiteral("1,3,4"),
                                     QStringLiteral("3,4"),
                                     QStringLiteral("3/validnum,4/numwithoutdot"),
                                     {{0, QStringLiteral("TestID")},
                                      {2, QStringLiteral("TestName")},
                                      {3, QStringLiteral("Rate")},
                                      {4, QStringLiteral("ReportDays")}},
                                     false};
    return columns;
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    Focus(QStringLiteral("OutLabCode"));
}

void Logic::RateTypeChosen(const QString &text)
{
    // "Actual Rate" gives "No" and hides the percentage; any other text, "% Type" or an empty one,
    // gives "Yes" and shows it.
    Fields["RateType"] = text == QLatin1String(ActualRate) ? QStringLiteral("No") : QStringLiteral("Yes");
    m_percentageShown = Fields["RateType"] == QLatin1String("Yes");
}

void Logic::LoadLab()
{
    const QString code = Key(Fields["OutLabCode"]);
    if (!Globel::RecordExists(QString::fromLatin1(kByCode), {code})) {
        // An unknown code is not an error but the start of a new laboratory: "ab1" becomes "AB1",
        // the cursor goes to the name, and the mode and the loaded key stay as they were.
        Fields["OutLabCode"] = Fields["OutLabCode"].toUpper();
        Focus(QStringLiteral("OutLabName"));
        return;
    }
    FillFields(QString::fromLatin1(kByCode), {code});
    // Must come before the lines are read, because their query uses the loaded key.
    SetLoadedKey(Fields["OutsourceLabID"].trimmed());
    Rows = FillLines(QStringLiteral("Select * From OutsourceLabRate Where OutsourceLabID = ? Order By TestName"),
                     {Values::Val(LoadedKey())});
    GridChanged();
    // The stored Yes or No is translated back into the box's wording; with any other value the
    // percentage flag keeps its last state.
    if (Fields["RateType"] == QLatin1String("Yes")) {
        Fields["RType"] = QString::fromLatin1(PercentType);
        m_percentageShown = true;
    } else if (Fields["RateType"] == QLatin1String("No")) {
        Fields["RType"] = QString::fromLatin1(ActualRate);
        m_percentageShown = false;
    }
    // Reached only when the laboratory was found, so the next save replaces it and does not add
    // another.
    SetEditMode();
}

void Logic::LoadChosen(const QString &code)
{
    Fields["OutLabCode"] = code;
    SetEditMode();
    LoadLab();
    // LoadLab moves the cursor to the name if the code is not found; this brings it back to the
    // code in either case.
    Focus(QStringLiteral("OutLabCode"));
}

bool Logic::ValidSave()
{
    if (EntryMode == Mode::None)
        return Refuse(QString::fromLatin1(Entry::NoModeText), Entry::Channel::Box);
    if (Fields["OutLabCode"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillCode), Entry::Channel::Box, QStringLiteral("OutLabCode"));
    if (Fields["OutLabName"].trimmed().isEmpty())
        return Refuse(QString::fromLatin1(Text::FillName), Entry::Channel::Box, QStringLiteral("OutLabName"));
    // An edited laboratory would find its own stored code, so the search for a duplicate is for
    // new entries only.
    if (EntryMode == Mode::Edit)
        return true;
    if (!Globel::RecordExists(QString::fromLatin1(kByCode), {Key(Fields["OutLabCode"])}))
        return true;
    // Declining the question stops the save and leaves the typed entries alone.
    if (!AskEntryFound(true))
        return false;
    // The stored laboratory replaces the typed one, so the save rewrites it.
    LoadLab();
    return true;
}

// ValidSave may change the mode: when the user accepts a laboratory that already exists, LoadLab
// switches to editing, so the mode test below takes no new number and the stored one is kept.
bool Logic::Validate()
{
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Entry::CheckEntriesText), Entry::Channel::Box);
    // A new laboratory's number is taken, and its series moved, before its
    // rows are written: a save then refused leaves the number used.
    if (EntryMode == Mode::Add)
        Fields["OutsourceLabID"] = Globel::TakeCounter(QString::fromLatin1(kSeries));
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &)
{
    // The old rows are found by the key from loading, while the new lines carry the number now in
    // the field.
    const QVariantList old = {Values::Val(LoadedKey())};
    const Globel::SaveStatus status =
        SaveFields({}, QStringLiteral("Delete From OutsourceLab Where OutsourceLabID = ?"), old);
    if (status != Globel::SaveStatus::Saved)
        return status;
    // The laboratory and its rates are one unit: a refused rate list undoes
    // the laboratory's row too.
    return SaveLines({{QStringLiteral("OutsourceLabID"), Fields["OutsourceLabID"]}},
                     QStringLiteral("Delete From OutsourceLabRate Where OutsourceLabID = ?"), old);
}

bool Logic::CanDelete() const
{
    // Edit mode alone is not enough, since it can be set before anything is loaded; without a key
    // there is no row to delete.
    return EntryMode == Mode::Edit && !LoadedKey().isEmpty();
}

// Removes the rates along with the laboratory, so no lines stay behind under a number that no
// longer has an owner.
void Logic::Remove(Db::Connection &db)
{
    const QVariantList id = {Values::Val(LoadedKey())};
    db.Execute(QStringLiteral("Delete From OutsourceLab Where OutsourceLabID = ?"), id);
    db.Execute(QStringLiteral("Delete From OutsourceLabRate Where OutsourceLabID = ?"), id);
}

} // namespace OutLab

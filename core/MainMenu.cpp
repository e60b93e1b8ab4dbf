/*
 * Keeps the fixed list of menu entries and the handlers of the action entries, and works out which
 * captions a login may see. The list and the handlers are each one object for the whole program,
 * built on first use. Entries and Find read the list, and SetBuilt changes one flag in it.
 * SetAction stores a handler and Action hands it out again; the name is put in capitals on both
 * sides, so its case does not matter. RightsWalk touches neither store and works only on the lists
 * passed to it.
 */
#include "core/MainMenu.h"

#include <QHash>
#include <QSet>

namespace MainMenu {

namespace {
// Short forms of the kinds, for the rows of the table below.
constexpr Kind T = Kind::Top, M = Kind::SubMenu, S = Kind::Separator, F = Kind::Screen, A = Kind::Action;
}

namespace {
// The only writable access to the list. Rows are neither added nor removed after it is built, so a
// pointer from Find stays good while the program runs. A row's parent is the name of another row
// that stands before it: "Backup" belongs to "BackupOption", which itself belongs to "Mnu_Option".
// Keep that order, and keep names distinct without regard to case, since Find stops at the first
// match.
QVector<Entry> &Table()
{
    // name, caption, parent, kind, screen, to front, built
    static QVector<Entry> entries = {
        {"Mnu_Master", "&Master", "", T, "", false, true},
        {"OwnerProfile", "Owner Profile", "Mnu_Master", F, "Frm_Owner", false, true},
        {"Bla1", "-", "Mnu_Master", S, "", false, true},
        {"doctor", "Doctor Profile", "Mnu_Master", F, "Frm_Doctor", false, true},
        {"ReviseDoctor", "Revise Doctor", "Mnu_Master", A, "", false, true},
        {"Bla2", "-", "Mnu_Master", S, "", false, true},
        {"Test", "Test Profile", "Mnu_Master", F, "Frm_Test", false, true},
        {"Profile", "Profile", "Mnu_Master", F, "Frm_TestProfile", true, true},
        {"Revisetest", "Revise Test", "Mnu_Master", A, "", false, true},
        {"SpecialNotes", "Special Notes", "Mnu_Master", F, "Frm_SPLNote", true, true},
        {"Bla17", "-", "Mnu_Master", S, "", false, true},
        {"CollectionCentre", "Centre", "Mnu_Master", F, "Frm_Centre", true, true},
        {"SampleList", "Sample List", "Mnu_Master", F, "Frm_Sample", true, true},
        {"Mnu_Transaction", "&Transaction", "", T, "", false, true},
        {"booking", "Booking", "Mnu_Transaction", F, "Frm_Booking", true, true},
        {"Bla3", "-", "Mnu_Transaction", S, "", false, true},
        {"TestResult", "Result Entry", "Mnu_Transaction", F, "Frm_TestResult", true, true},
        {"Bla5", "-", "Mnu_Transaction", S, "", false, true},
        {"CellData", "Cell Data", "Mnu_Transaction", F, "Frm_CellData", true, true},
        {"Mnu_Reports", "R&eports", "", T, "", false, true},
        {"PrintReports", "Reports Chart", "Mnu_Reports", F, "Frm_Printing", true, false},
        {"sep01", "-", "Mnu_Reports", S, "", false, true},
        {"rptTodayBooking", "Today Booking", "Mnu_Reports", A, "", false, false},
        {"bal67", "-", "Mnu_Reports", S, "", false, true},
        {"DayReportPatientWise", "Day Report", "Mnu_Reports", A, "", false, false},
        {"rptDaycollection", "Day Collection", "Mnu_Reports", A, "", false, false},
        {"rptReceiptBook", "Receipt Book", "Mnu_Reports", A, "", false, false},
        {"rptDayReceiptCancellation", "Receipt Cancellation", "Mnu_Reports", A, "", false, false},
        {"bal55", "-", "Mnu_Reports", S, "", false, true},
        {"mnu_DoctorSummary", "Doctor Summary", "Mnu_Reports", A, "", false, false},
        {"bal51", "-", "Mnu_Reports", S, "", false, true},
        {"DoctorList", "Doctor List", "Mnu_Reports", A, "", false, false},
        {"Mnu_Option", "&Options", "", T, "", false, true},
        {"ProgramSettings", "Program Settings", "Mnu_Option", F, "Frm_Setting", false, false},
        {"bal30", "-", "Mnu_Option", S, "", false, true},
        {"LetterHead", "LetterHead", "Mnu_Option", A, "", false, false},
        {"Bla12", "-", "Mnu_Option", S, "", false, true},
        {"WallPaper", "WallPaper", "Mnu_Option", A, "", false, true},
        {"Bla10", "-", "Mnu_Option", S, "", false, true},
        {"DeleteBooking", "Delete Bookings", "Mnu_Option", A, "", false, false},
        {"Bla28", "-", "Mnu_Option", S, "", false, true},
        {"Deleteselected", "Delete Selected Booking", "Mnu_Option", F, "Frm_DelBooking", true, false},
        {"Bla14", "-", "Mnu_Option", S, "", false, true},
        {"ChangeUserPassword", "Change User Password", "Mnu_Option", A, "", false, false},
        {"Bla15", "-", "Mnu_Option", S, "", false, true},
        {"ReportPageSetup", "&Report Page Setup", "Mnu_Option", F, "frm_ReportPageSetup", true, true},
        {"Bla16", "-", "Mnu_Option", S, "", false, true},
        {"BackupOption", "Backup Option", "Mnu_Option", M, "", false, true},
        {"Backup", "Create Backup", "BackupOption", F, "Frm_Backup", true, false},
        {"RestoreBackup", "Restore Backup", "BackupOption", A, "", false, true},
        {"UseBackup", "Use Backup", "BackupOption", F, "Frm_Restore", true, false},
        {"Mnu_Help", "&Help", "", T, "", false, true},
        {"Aboutus", "About &us", "Mnu_Help", F, "frmAbout", true, false},
        {"Mnu_Exit", "&Exit", "", A, "", false, true},
    };
    return entries;
}
} // namespace

const QVector<Entry> &Entries()
{
    return Table();
}

// A name that is not in the table is passed over without a sign to the caller.
void SetBuilt(const QString &name, bool built)
{
    for (Entry &e : Table())
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            e.built = built;
}

// Gives nullptr for an unknown name, so test the result before using it. The pointer leads into
// the shared table, so a later SetBuilt shows through it.
const Entry *Find(const QString &name)
{
    for (const Entry &e : Entries())
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

namespace {
QHash<QString, std::function<void()>> &Actions()
{
    static QHash<QString, std::function<void()>> actions;
    return actions;
}
} // namespace

void SetAction(const QString &name, std::function<void()> handler)
{
    // A second handler for the same name replaces the first. The name is not checked against the
    // table.
    Actions()[name.toUpper()] = std::move(handler);
}

// Gives a copy of the handler, or an empty function when none is registered. Calling an empty one
// throws, so test it first.
std::function<void()> Action(const QString &name)
{
    return Actions().value(name.toUpper());
}

QVector<bool> RightsWalk(const QStringList &captions, const QStringList &modules)
{
    // A set in capitals, so that each caption is looked up once however many modules there are and
    // repeated module names do no harm.
    QSet<QString> granted;
    for (const QString &m : modules)
        granted.insert(m.toUpper());
    QVector<bool> shown(captions.size(), false);
    QString last;  // caption (in capitals) of the control shown last
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = captions[i].toUpper();
        // Only a shown caption changes last. With "-" and "Profile" granted, the captions "-",
        // "Test Profile", "-", "Profile" give true, false, false, true: the hidden entry between
        // the separators does not make the second one appear. The captions are compared as passed,
        // so an "&" in one counts as part of it.
        if (granted.contains(caption) && caption != last) {
            shown[i] = true;
            last = caption;
        }
    }
    return shown;
}

} // namespace MainMenu

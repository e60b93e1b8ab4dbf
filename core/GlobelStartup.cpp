/*
 * Prepares the program's working state: it creates folders, opens the databases, turns MasterList
 * rows into fields of Settings and PrintJob, and empties NetReport. ReadSwitches looks each row up
 * with Find, grades its value with Classify and lets the matching Switch entry write the globals.
 * OpenSteps holds the one sequence of folders, main database and cell database; OpenConnections
 * and OpenDatabase differ only in the callables they hand to it. The ReadSwitches overload without
 * a connection uses Deredarion, so the database has to be opened first.
 */
#include "core/GlobelStartup.h"

#include "core/GlobelData.h"
#include "platform/prompt/Prompter.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Paths.h"
#include "platform/values/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace Globel {

SettingsRecord Settings;

// The code is examined on each call, so a change of Settings.UserCode takes effect at once; an
// empty code gives false.
bool IsAdmin()
{
    return Settings.UserCode.trimmed().toUpper() == QLatin1String("ADMIN");
}

PrintJobRecord PrintJob;

namespace {

enum class Reading { One, Zero, Other };

// A switch value as the comparisons with 1 and 0 see it. Returns false for a
// value that cannot be compared with a number.
bool Classify(const QVariant &value, Reading *reading)
{
    // Null is sorted out before the conversion, so it counts as Other and can receive a default
    // row instead of ending the reading as a mismatch.
    if (!value.isValid() || value.isNull()) {
        *reading = Reading::Other;
        return true;
    }
    const std::optional<double> n = Values::ToNumber(value);
    if (!n)
        return false;
    *reading = *n == 1 ? Reading::One : *n == 0 ? Reading::Zero : Reading::Other;
    // The comparison is exact: 1 gives One, 0 gives Zero, and 2 or 0.5 gives Other.
    return true;
}

// What a key does with a value of 1, of 0 and with any other value.
struct Switch {
    const char *key;
    const char *defaultRow;  // nullptr: no row is added for another value
    // A plain function pointer, so the lambdas of the table cannot capture anything and reach
    // their targets through the globals.
    void (*apply)(Reading reading);
};

// T is deduced from the field and the three values together. The bool entries deduce it, but
// literals such as 1 and 0 are int, so entries for qint16 and quint8 fields must name T.
template <typename T>
void Set(T &field, Reading r, T one, T zero, T other)
{
    field = r == Reading::One ? one : r == Reading::Zero ? zero : other;
}

const Switch Switches[] = {
    {"PRINT REPORT HEADER", "1", [](Reading r) { Set(Settings.PrintReportHeader, r, true, false, false); }},
    {"PRINT SIGNATURE", "1", [](Reading r) { Set(Settings.PrintSignature, r, true, false, false); }},
    {"MAINTAINRECEIPT", "0", [](Reading r) { Set<qint16>(Settings.MaintainReceipt, r, 1, 0, 0); }},
    {"LASERPRINTING", "0",
     [](Reading r) {
         Set<qint16>(Settings.LaserPrinting, r, 1, 0, 0);
         // This switch sets two records at once; 0 and odd values both select ".TXT".
         PrintJob.PageExtension = r == Reading::One ? QStringLiteral(".LSR") : QStringLiteral(".TXT");
     }},
    {"PRINTREFVALUES", "0", [](Reading r) { Set(Settings.PrintRefValues, r, true, false, false); }},
    {"HIGHLIGHT ABNORMAL VALUES", "0", [](Reading r) { Set(Settings.HighlightAbnormal, r, true, false, false); }},
    {"BOOKING+TESTRESULT", "0", [](Reading r) { Set<quint8>(Settings.BookingPlusResult, r, 1, 0, 0); }},
    {"SHOW REPORT PARTLY", "0", [](Reading r) { Set<quint8>(Settings.ShowReportPartly, r, 1, 0, 0); }},
    {"USE AUTO CR NO", "0", [](Reading r) { Set<quint8>(Settings.UseAutoCrNo, r, 1, 0, 0); }},
    {"RECEIPT CONTROLLING", "0", [](Reading r) { Set<qint16>(Settings.ReceiptControlling, r, 1, 0, 0); }},
    // At start-up an odd value adds no row and changes nothing; the settings
    // window's reading is given below.
    {"FILL HISTO GRAPH", nullptr,
     [](Reading r) {
         if (r != Reading::Other)
             Settings.FillHistoGraph = r == Reading::One ? 1 : 0;
     }},
    {"PRINT HISTOGRAM", nullptr,
     [](Reading r) {
         // Only 1 acts here: 0 leaves PrintHistogram as it was, unlike the entries that go through
         // Set.
         if (r == Reading::One)
             Settings.PrintHistogram = 1;
     }},
    {"TEST AGE CAPTION", "0", [](Reading r) { Set<quint8>(Settings.TestAgeCaption, r, 1, 0, 0); }},
};

const Switch FillHistoGraphInSettingsWindow = {
    "FILL HISTO GRAPH", "0", [](Reading r) { Set<quint8>(Settings.FillHistoGraph, r, 1, 0, 0); }};

// The match is exact and the table's keys are in capitals, so the caller must pass the key in
// capitals. The result points into static tables and is null for a row to be passed over.
const Switch *Find(const QString &key, SwitchReading reading)
{
    for (const Switch &s : Switches) {
        if (key != QLatin1String(s.key))
            continue;
        // A key left out for the settings window looks like an unknown one to the caller, so its
        // value is not even checked for being a number.
        if (reading == SwitchReading::SettingsWindow) {
            if (key == QLatin1String("PRINT HISTOGRAM") || key == QLatin1String("TEST AGE CAPTION"))
                return nullptr;
            if (key == QLatin1String("FILL HISTO GRAPH"))
                return &FillHistoGraphInSettingsWindow;
        }
        return &s;
    }
    return nullptr;
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

// Nothing is undone on failure: switches applied from earlier rows keep their new values when a
// later row ends the reading.
bool ReadSwitches(Db::Connection &db, SwitchReading reading, QString *error)
{
    try {
        Db::Recordset rs = db.OpenRecordset(QStringLiteral("Select * From MasterList "));
        // An empty table counts as success and leaves the settings as they were.
        if (rs.RecordCount() <= 0)
            return true;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString key = rs.Value(QStringLiteral("FldName")).toString().toUpper();
            // The key is looked up before the value is graded, so rows with other keys may hold
            // any text without causing a mismatch.
            const Switch *s = Find(key, reading);
            if (!s)
                continue;
            Reading r;
            if (!Classify(rs.Value(QStringLiteral("Fldvalue")), &r)) {
                SetError(error, QStringLiteral("Type mismatch"));
                return false;
            }
            // The insert precedes apply, so when it throws, the field of this row keeps its former
            // value.
            if (r == Reading::Other && s->defaultRow)
                db.Execute(QStringLiteral("Insert Into MasterList (FldName, Fldvalue) Values (?, ?)"),
                           {QString::fromLatin1(s->key), QString::fromLatin1(s->defaultRow)});
            s->apply(r);
        }
        return true;
    } catch (const Db::Error &e) {
        SetError(error, e.Description());
        return false;
    }
}

bool PrepareFolders(QString *error)
{
    // The parent "temp" comes before "temp\All", and the first folder that fails ends the loop.
    for (const char *folder : {"temp", "Images", "temp\\All"}) {
        if (Paths::EnsureFolder(QString::fromLatin1(folder)).isEmpty()) {
            SetError(error, QStringLiteral("The folder %1 cannot be created in %2. ")
                                .arg(QString::fromLatin1(folder).replace(QLatin1Char('\\'), QLatin1Char('/')),
                                     Paths::ProgramFolder()));
            return false;
        }
    }
    // "Normal" attributes: the owner may write them. Hidden, system and
    // archive marks have no counterpart here.
    for (const char *name : {"temp", "temp\\All", "data.mdb"}) {
        const QString path = Paths::Resolve(QString::fromLatin1(name));
        // The owner's write bit is added to the permissions already set. A name that does not
        // exist is skipped, so an absent data.mdb does not fail this step.
        if (QFileInfo::exists(path))
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    }
    return true;
}

QString MissingDatabaseMessage()
{
    return Paths::ProgramFolder() + QStringLiteral("/Data.mdb\r\nNot Found software requires this file to run properly");
}

namespace {

// The steps of opening: folders, the main database, the cell-data database
// unless its connection is open, each where TarvoLab.ini places it. Returns
// the message to show, or empty.
QString OpenSteps(const std::function<void(const Db::Location &)> &openMain, const std::function<bool()> &mainIsOpen,
                  const std::function<void(const Db::Location &)> &openCell, bool cellIsOpen)
{
    const QString vendor = QStringLiteral("Contect your application vendor");
    QString error;
    // The folder message ends with a space, so the vendor text can follow it directly.
    if (!PrepareFolders(&error))
        return error + vendor;
    try {
        // The main database comes first; if it throws, the cell database is not tried. mainIsOpen
        // is a callable because its answer is needed after this call, whereas cellIsOpen is
        // settled before the steps begin.
        openMain(Db::InstalledLocation(Db::InstalledData::Main));
        if (!cellIsOpen)
            openCell(Db::InstalledLocation(Db::InstalledData::Cell));
        return QString();
    } catch (const Db::Error &e) {
        // A missing cell-data file is named by its own description.
        if (e.kind() == Db::Error::Kind::FileNotFound && !mainIsOpen())
            return MissingDatabaseMessage();
        return e.Description() + vendor;
    }
}

} // namespace

QString OpenConnections(Db::Connection &main, Db::Connection &schema, Db::Connection &cell,
                        QString *connectionString)
{
    return OpenSteps(
        [&](const Db::Location &location) {
            // Filled before the opening is tried, so the caller gets the location even when
            // opening fails; null is accepted. A server location gives its server text, otherwise
            // the file.
            if (connectionString)
                *connectionString = location.IsServer() ? location.server : location.file;
            Db::OpenLocation(main, location);
            Db::OpenLocation(schema, location);
        },
        [&] { return main.IsOpen(); }, [&](const Db::Location &location) { Db::OpenLocation(cell, location); },
        cell.IsOpen());
}

void OpenDatabase()
{
    const QString message = OpenSteps(
        [](const Db::Location &location) { OpenMainDeredarions(location); }, [] { return Deredarion().IsOpen(); },
        [](const Db::Location &location) { OpenCellDeredarion(location); }, CellDeredarion().IsOpen());
    // The message box is the only sign of failure, as callers get no result.
    if (!message.isEmpty())
        Forms::CurrentPrompter().Plain(message, Forms::ApplicationTitle());
}

bool ReadSwitches(SwitchReading reading, QString *error)
{
    return ReadSwitches(Deredarion(), reading, error);
}

bool EmptyNetReport(QString *failedFile)
{
    const QString folder = Paths::Resolve(QStringLiteral("NetReport"));
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // The folder is listed anew after each deletion, so files that appear meanwhile are removed
    // too. Each pass deletes one file or returns.
    for (;;) {
        // Hidden and system files are included; subfolders are not listed and stay.
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (files.isEmpty())
            return true;
        const QString path = dir.filePath(files.first());
        if (!QFile::remove(path)) {
            if (failedFile)
                *failedFile = path;
            return false;
        }
    }
}

} // namespace Globel

#pragma once
// Start-up and shutdown of TarvoLab: the working folders, the database
// connections, the settings record of the run, the print-job record, the
// switches of MasterList and the emptying of NetReport on "&Exit".
#include <QString>

namespace Db {
class Connection;
}

namespace Globel {

// The settings record of the run. Texts are empty and numbers 0 until
// something sets them.
struct SettingsRecord {
    QString UserCode;               // typed at login
    QString Password;               // typed at login
    QString CompanyCode;            // "C01" from the login on
    QString FirmName;               // keys the rights rows
    QString Colour;                 // the main window's colour scheme
    bool PrintReportHeader = false; // "PRINT REPORT HEADER"
    qint16 LaserPrinting = 0;       // "LASERPRINTING"
    qint16 MaintainReceipt = 0;     // "MAINTAINRECEIPT"
    qint16 ReceiptControlling = 0;  // "RECEIPT CONTROLLING"
    bool PrintRefValues = false;    // "PRINTREFVALUES"
    bool HighlightAbnormal = false; // "HIGHLIGHT ABNORMAL VALUES"
    quint8 BookingPlusResult = 0;   // "BOOKING+TESTRESULT"
    quint8 FillHistoGraph = 0;      // "FILL HISTO GRAPH"
    quint8 ShowReportPartly = 0;    // "SHOW REPORT PARTLY"
    quint8 UseAutoCrNo = 0;         // "USE AUTO CR NO"
    quint8 PrintHistogram = 0;      // "PRINT HISTOGRAM"
    quint8 TestAgeCaption = 0;      // "TEST AGE CAPTION"
    bool PrintSignature = false;    // "PRINT SIGNATURE"
    QString FontName;               // report and editor font
    QString FontSize;               // its size, as text
};
extern SettingsRecord Settings;

// Whether the logged-in user is the administrator: the login code, trimmed,
// in capitals, is "ADMIN". Guards the keys that reach every table.
bool IsAdmin();

// The print job shared by the report engine.
struct PrintJobRecord {
    QString ReportName;    // "TESTRESULT", "TESTRESULTWH", "TESTRESULTPARTLY", ...
    QString TempFolder;    // folder of the page files, normally <program folder>/Temp/
    QString PageExtension; // ".LSR" or ".TXT" by "LASERPRINTING"; empty without its row
    QString BookingID;     // the booking being printed, or empty
    QString TestIDs;       // a partial print: its tests (TestIDs joined by ","), or empty
};
extern PrintJobRecord PrintJob;

// Who reads the switches: start-up reads all thirteen; the settings window's
// save reads them again except "PRINT HISTOGRAM" and "TEST AGE CAPTION", and
// adds a default row for an odd "FILL HISTO GRAPH" value.
enum class SwitchReading { StartUp, SettingsWindow };

// Reads "Select * From MasterList " on db into Globel::Settings (and the
// print job's page extension). Each row's FldName in capitals is matched
// against the keys; its Fldvalue is compared as a number with 1, then 0
// ("01" and "1.0" count as 1); any other value or Null adds the key's default
// row (FldName, Fldvalue; Authority left empty) where the rules say so and
// sets the field off. A later row of a key overrides an earlier one. A value
// that is not a number at all stops the reading at that row: false, with
// "Type mismatch" in *error; so does a failing statement (its description).
bool ReadSwitches(Db::Connection &db, SwitchReading reading, QString *error = nullptr);

// Creates the working folders Temp, Images and Temp/All below the program
// folder when missing, and makes Temp, Temp/All and Data.mdb writable by
// their owner. Returns false with a description when a folder cannot be made.
bool PrepareFolders(QString *error = nullptr);

// The message shown when Data.mdb is missing from the program folder: the
// program folder, "/Data.mdb", CR LF, "Not Found software requires this
// file to run properly".
QString MissingDatabaseMessage();

// The steps of Globel::OpenDatabase on the given connections: prepare the
// folders, open main and schema on the main database (connectionString gets
// its path), open cell on the cell-data database unless it is open already.
// The first failing step ends it; never creates a database file. Returns the
// message to show: empty on success, MissingDatabaseMessage() when Data.mdb
// is missing, else the failure's description followed directly by "Contect
// your application vendor".
QString OpenConnections(Db::Connection &main, Db::Connection &schema, Db::Connection &cell,
                        QString *connectionString);

// Globel::OpenDatabase: the same steps on the program's connections
// (Globel::Deredarion, SchemaDeredarion, CellDeredarion, DeredarionString);
// a failure is shown in a plain message box and start-up goes on. Called at
// start-up and again by the backup windows after copying the database.
void OpenDatabase();

// ReadSwitches on Globel::Deredarion (start-up and the settings window).
bool ReadSwitches(SwitchReading reading, QString *error = nullptr);

// Deletes every file of the folder NetReport, one after another, stopping at
// the first file that cannot be deleted. A missing folder counts as empty.
// Returns false (and the file in *failedFile) when a file stayed.
bool EmptyNetReport(QString *failedFile = nullptr);

} // namespace Globel

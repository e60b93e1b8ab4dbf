#pragma once
// The lowest layer of the template report engine: the dot-matrix control
// codes and the twelve printing styles, the page state shared by the
// template runs and the screens that print listings, the page files, and
// sending a finished report to the printer.
//
// Page files live in the print job's temporary folder (Globel::PrintJob):
// "001.TXT", "002.TXT", ... for dot-matrix pages (Windows-1252 text with
// ESC/P codes) and "001.LSR", ... for laser pages (RTF); the print file
// "Rpt" plus the page extension joins the text pages. Each page file holds
// the page followed by CR LF.
//
// Everything here runs on the user-interface thread and belongs to the one
// report being made or printed at a time.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace Desig {

// ---------------------------------------------------------- printer codes

// ESC/P sequences. Every code is 7-bit, so it can stand in page text.
struct PrinterCodesRecord {
    QString FormFeed, BoldOn, BoldOff, ItalicOn, ItalicOff, BoldItalicOn, BoldItalicOff;
    QString CondensedOn, CondensedOff, DoubleWidthOn, DoubleWidthOff;
    QString DoubleStrikeOn, DoubleStrikeOff, Elite, Reset;  // built, never sent
    QString UnderlineOn, UnderlineOff, BigOn, BigOff, Typeface;
};
extern PrinterCodesRecord PrinterCodes;

// Fills PrinterCodes; start-up calls it once.
void InitPrinterCodes();

// A printing style as templates number it (0 to 11): the codes around a
// cell's text in text pages, and its laser font (Courier New of a size with
// attributes).
struct Style {
    QString on;
    QString off;
    double laserPoints = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
constexpr int StyleCount = 12;
// The style of that number, or null outside 0 to 11. Needs InitPrinterCodes.
const Style *StyleOf(int number);
// The laser pages' font face.
inline const char *const LaserFont = "Courier New";

// -------------------------------------------------------------- page state

// The settings block of the running template.
struct PageLayoutRecord {
    qint16 PageWidth = 0;       // characters; kept, unused
    qint16 PageLength = 0;      // lines; drives the paging
    bool FormFeedAtEnd = false; // a form feed ends the last text page
    bool ExtraFlag = false;     // kept, unused
    qint16 ExtraNumber = 0;     // kept, unused
    qint16 LastFooterLine = 0;  // test-result report: where the last page footer starts
};

struct PageStateRecord {
    qint16 LineCount = 0;        // lines used on the page being built
    qint16 PageNo = 0;           // page being built; after a run the page count (0: no rows)
    QString PageText;            // the text page being built
    PageLayoutRecord PageLayout; // the running template's settings
    bool PrintFileBuilt = false; // the print file is built for the report in the preview
    quint32 Generation = 0;      // counts the reports begun (ResetReport), so a preview sees a new one
};
extern PageStateRecord Page;

// LineCount 0, PageText empty, PageNo 1; a new report begins.
void ResetReport();

// n CR LF pairs (none when n <= 0); LineCount grows by n in every case, so
// a negative n lowers it.
QString NewLines(qint16 n);

// The text in width characters. Longer texts are cut to width - 2
// characters followed by ".." (below width 2 to width characters, nothing
// at 0 or less); shorter ones are padded with blanks after (left), in front
// (right), or floor(d/2) in front and the rest after (centre).
QString AlignLeft(const QString &text, int width);
QString AlignRight(const QString &text, int width);
QString AlignCentre(int width, const QString &text);

// ------------------------------------------------------------- page files

// The print job's temporary folder as a path ending in "/": an empty one
// becomes the program folder's Temp (and the print job keeps that value);
// its folder names are found on disk whatever their case.
QString TempFolder();
// The page extension of the print job: ".LSR" or ".TXT" (an empty one
// counts as ".TXT").
QString PageExtension();
// The page number as a file name: three digits (four and more from 1000).
QString PageFileName(int page, const QString &extension);
// The path of a page file in the temporary folder (an existing file of any
// case is found as it is spelt on disk).
QString PageFilePath(int page, const QString &extension);
// The print file: the temporary folder, "Rpt" and the page extension.
QString PrintFilePath();

// Windows-1252 bytes of page text and back (a character 1252 lacks is
// written as "?").
QByteArray ToPageBytes(const QString &text);
QString FromPageBytes(const QByteArray &bytes);
// Writes a page file in one piece: the content and CR LF. False with the
// description when it cannot be written.
bool WritePageFile(const QString &path, const QString &content, QString *error);

// Deletes every file of the folder (subfolders stay). An empty folder
// becomes the program folder's Temp, and the caller's variable gets it.
// A failure shows the description, CR LF, "Please Clear Dir " and the
// program folder's Temp with the critical icon; the remaining files stay.
void ClearTempFolder(QString &folder);

// The whole content of a text file, decoded from Windows-1252.
//  - A folder of the path is missing: "<path>" CR LF "Check location of
//    File  " with the information icon; "" is returned.
//  - The file is missing: its twin (the path's last three characters
//    replaced by "TXT", found whatever its case) is copied over the
//    missing path and read. When that fails the description goes to
//    *failure (or, without one, to a plain message box) and "" is
//    returned.
//  - Any other failure: its description in a plain message box; "".
QString ReadTextFile(const QString &path, QString *failure = nullptr);

// Text mode: writes the print file anew with the page files 1 to PageNo (of
// the print job's extension), in order, followed by CR LF. Laser mode
// (Globel::Settings.LaserPrinting = 1): nothing. A failure shows its
// description in a plain message box; false then.
bool JoinPageFiles();
// How the pages are joined: one after another with CR LF after the last
// (JoinPageFiles()), or each followed by CR LF (the print dialog).
enum class JoinStyle { EndedOnce, EachPageEnded };
// The same for the pages from..to.
bool JoinPageFiles(int fromPage, int toPage, JoinStyle style);

// Prints through the print backend. Laser mode: the laser pages from..to of
// the temporary folder (1 to PageNo by default; the file given is not
// looked at), each read as RTF with a left indent of 849 twips and painted
// on a sheet of its own. Text mode: the bytes of the given file as one raw
// job. A failure (a missing page, no printer) shows its description in a
// plain message box and returns false; the pages after it are not printed.
bool PrintReportFile(const QString &file);
bool PrintReportFile(const QString &file, int fromPage, int toPage);

// The left indent of a laser page, printed and previewed.
constexpr int LaserIndentTwips = 849;

// Loads laser page n of the temporary folder into the document as it is
// printed and previewed: read as RTF, laid out at 96 dots per inch, every
// paragraph indented by LaserIndentTwips. False with the description when
// the page cannot be read.
bool LoadLaserPage(int page, QTextDocument *doc, QString *error);

} // namespace Desig

#pragma once
// Where printed output goes. Every print of the program passes through the
// current Backend, which takes two kinds of job:
//
//  * raw bytes: a dot-matrix page file (Windows-1252 text with ESC/P codes),
//    sent to the printer untouched;
//  * painted pages: laser pages drawn through a QPainter, each page on a new
//    sheet.
//
// The program uses SystemBackend (below); tests install RecordingBackend
// (RecordingBackend.h), which keeps each job for inspection.
//
// Both calls run synchronously on the calling thread and return false with a
// description in *error when the job could not be handed over.
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace Print {

// A job of painted pages.
//
// paint(painter, index) draws page index (0 to pageCount - 1). The painter's
// unit is one point (1/72 inch); the origin is the top-left corner of the
// printable area, that is of the page inside layout's margins. A paint
// function that returns false stops the job; the job then fails with
// paintError (or "The page could not be drawn").
struct PageJob {
    QString title;       // the job's name in the print queue
    int pageCount = 0;
    QPageLayout layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point);
    QString printerName;  // empty: the default printer
    int copies = 1;
    std::function<bool(QPainter &painter, int index)> paint;
    QString paintError;
};

class Backend {
public:
    virtual ~Backend();

    // Sends the bytes as one raw job. jobName names it in the print queue.
    virtual bool PrintRaw(const QByteArray &bytes, const QString &jobName, QString *error) = 0;

    // Paints the pages of the job, in order, each on a new sheet.
    virtual bool PrintPages(const PageJob &job, QString *error) = 0;
};

// The process-wide backend. Never null: before any is installed it is the
// SystemBackend.
Backend &CurrentBackend();
// Installs a backend (not owned); nullptr goes back to the SystemBackend.
// Returns the one installed before.
Backend *SetBackend(Backend *backend);

// The printers of the installation, as the section [Printer] of
// TarvoLab.ini sets them (read again at every job):
//
//   [Printer]
//   Queue=LAB_DOTMATRIX     ; raw jobs: lp -d LAB_DOTMATRIX -o raw FILE
//   Device=/dev/usb/lp0     ; raw jobs written to this device instead
//   File=/home/lab/raw.prn  ; or written anew into this file
//   LaserPdf=/home/lab/laser.pdf  ; painted pages into this PDF file
//
// Raw jobs: Device= when set, else File= when set, else lp with the queue
// (without Queue= the default printer: lp -o raw FILE). lp is started with
// an argument list (never through a shell) and waited for; its failure and
// its message are reported.
// Painted pages: into the PDF file of LaserPdf= when set (written anew),
// else through QPrinter on the job's printer (the default one when the job
// names none).
class SystemBackend : public Backend {
public:
    bool PrintRaw(const QByteArray &bytes, const QString &jobName, QString *error) override;
    bool PrintPages(const PageJob &job, QString *error) override;

    // How long lp may take before the job counts as failed.
    static constexpr int LpTimeoutMs = 60000;
};

// The arguments lp is started with for a raw job of the file.
QStringList LpArguments(const QString &queue, const QString &file);

// Paints the job's pages onto an open painter whose device is paged through
// newPage (QPrinter, QPdfWriter), scaling the device to points. Backends
// share it; false (with the job's paint error) when a page fails to paint.
bool PaintPages(QPainter &painter, const PageJob &job, const std::function<bool()> &newPage, QString *error);

// The default printer as shown to the user: its name and port (its location
// in the printing system, or its description when it has none). Both are
// empty when the computer has no printer.
struct PrinterDescription {
    QString name;
    QString port;
};
PrinterDescription DefaultPrinter();

// Where the jobs of each kind go, as the print dialog names it.
// Raw jobs: the device, the file or the lp queue of [Printer] (the port
// says which: the device's or file's path, or "lp"). Painted pages: the PDF
// file of LaserPdf= when set, else the default printer.
PrinterDescription RawDestination();
PrinterDescription PagesDestination();

} // namespace Print

/*
 * Carries print jobs to their destination, chosen from the Printer settings when the job runs.
 * CurrentBackend hands out the installed backend or the built-in one; the latter sends raw bytes
 * to a device, a file or the lp command, and painted pages to a PDF or a QPrinter through the
 * shared PaintPages. RawDestination and PagesDestination repeat the same choices for display, so a
 * change in the order of precedence has to be made in both places. Failures travel back as false
 * plus a text.
 */
#include "platform/print/PrintBackend.h"

#include "platform/system/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>

namespace Print {

Backend::~Backend() = default;

namespace {

// Null stands for the system backend. The pointer is not owned, so an installed backend must
// outlive its use here.
Backend *g_backend = nullptr;

SystemBackend &systemBackend()
{
    static SystemBackend backend;
    return backend;
}

// Returns false so that a caller can report and leave in one statement; a null error pointer just
// drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Trimming makes a value of nothing but blanks count as not set.
QString setting(const char *key)
{
    return InstallSettings::Value(QStringLiteral("Printer/") + QLatin1String(key)).trimmed();
}

// Writes the bytes to a device (opened for writing only, as it stands) or
// to a file (written anew).
bool writeRaw(const QString &path, const QByteArray &bytes, bool device, QString *error)
{
    // A device is opened in place, because QSaveFile would write a temporary file and rename it
    // over the path. Unbuffered output lets the result of write() reflect the device itself
    // instead of a buffer flushed later.
    if (device) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(error, QStringLiteral("The printer device %1 cannot be opened: %2").arg(path, out.errorString()));
        if (out.write(bytes) != bytes.size())
            return fail(error, QStringLiteral("The printer device %1 did not take the page: %2").arg(path, out.errorString()));
        return true;
    }
    // The target is replaced only by commit(), which runs only after a complete write; on an
    // earlier failure the previous file stays as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(error, QStringLiteral("The printer file %1 cannot be written: %2").arg(path, out.errorString()));
    return true;
}

// Passes the bytes to lp through a temporary file, which is deleted when this function returns.
// That is why lp must have ended, or been killed, before any return after its start.
bool runLp(const QString &queue, const QByteArray &bytes, QString *error)
{
    QTemporaryFile file;
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/tarvo-print-XXXXXX.prn"));
    // Flushing here brings a full disk to light before lp is started on a truncated page.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return fail(error, QStringLiteral("The page cannot be handed to the printer: %1").arg(file.errorString()));
    // Closing keeps the file on disk and its name valid; only the destructor removes it.
    file.close();

    QProcess lp;
    lp.setProcessChannelMode(QProcess::SeparateChannels);
    lp.start(QStringLiteral("lp"), LpArguments(queue, file.fileName()));
    if (!lp.waitForStarted())
        return fail(error, QStringLiteral("The printing command lp cannot be started: %1").arg(lp.errorString()));
    if (!lp.waitForFinished(SystemBackend::LpTimeoutMs)) {
        // The second wait collects the killed process, so it no longer runs when the temporary
        // file goes away.
        lp.kill();
        lp.waitForFinished();
        return fail(error, QStringLiteral("The printing command lp did not finish."));
    }
    // An exit code means something only after a normal exit, so a crash is tested first. The
    // message comes from standard error, then standard output, then the bare code.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        QString message = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (message.isEmpty())
            message = QString::fromLocal8Bit(lp.readAllStandardOutput()).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("lp ended with code %1").arg(lp.exitCode());
        return fail(error, QStringLiteral("The printer did not take the page: %1").arg(message));
    }
    return true;
}

} // namespace

Backend &CurrentBackend()
{
    return g_backend ? *g_backend : systemBackend();
}

Backend *SetBackend(Backend *backend)
{
    // Before any installation this gives the system backend's address, not null, so the result can
    // be passed back to SetBackend later to restore the earlier state.
    Backend *before = g_backend ? g_backend : &systemBackend();
    g_backend = backend;
    return before;
}

QStringList LpArguments(const QString &queue, const QString &file)
{
    QStringList args;
    // Without -d, lp picks its own default printer. The raw option keeps the print system from
    // converting the printer codes in the file.
    if (!queue.isEmpty())
        args << QStringLiteral("-d") << queue;
    args << QStringLiteral("-o") << QStringLiteral("raw") << file;
    return args;
}

bool SystemBackend::PrintRaw(const QByteArray &bytes, const QString &, QString *error)
{
    const QString device = setting("Device");
    if (!device.isEmpty())
        return writeRaw(device, bytes, true, error);
    const QString file = setting("File");
    if (!file.isEmpty())
        return writeRaw(file, bytes, false, error);
    return runLp(setting("Queue"), bytes, error);
}

bool PaintPages(QPainter &painter, const PageJob &job, const std::function<bool()> &newPage, QString *error)
{
    QPaintDevice *device = painter.device();
    // Dots per point: at 600 dpi the factor is 600 / 72.0 = 8.33, so a length of 72 units covers
    // 600 dots, one inch. Each axis has its own factor since resolutions can differ.
    const double sx = device->logicalDpiX() / 72.0;
    const double sy = device->logicalDpiY() / 72.0;
    for (int i = 0; i < job.pageCount; ++i) {
        // Beginning the painter has already opened the first sheet, so three pages need only two
        // calls of newPage.
        if (i > 0 && !newPage())
            return fail(error, QStringLiteral("The printer did not start a new page."));
        // Saving and restoring around each page keeps the scale from multiplying page after page,
        // and keeps pens, fonts or transforms set by one page out of the next.
        painter.save();
        painter.scale(sx, sy);
        // A job without a paint function yields blank pages and still succeeds.
        const bool painted = !job.paint || job.paint(painter, i);
        painter.restore();
        if (!painted)
            return fail(error, job.paintError.isEmpty() ? QStringLiteral("The page could not be drawn") : job.paintError);
    }
    return true;
}

bool SystemBackend::PrintPages(const PageJob &job, QString *error)
{
    // A job without pages succeeds before any PDF file or printer is touched.
    if (job.pageCount <= 0)
        return true;
    const QString pdf = setting("LaserPdf");
    if (!pdf.isEmpty()) {
        QPdfWriter writer(pdf);
        writer.setTitle(job.title);
        // The layout has to be in place before begin(), which opens the first page with it.
        writer.setPageLayout(job.layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(error, QStringLiteral("The PDF file %1 cannot be written.").arg(pdf));
        const bool ok = PaintPages(painter, job, [&] { return writer.newPage(); }, error);
        painter.end();
        return ok;
    }

    QPrinter printer(QPrinter::HighResolution);
    if (!job.printerName.isEmpty())
        printer.setPrinterName(job.printerName);
    else if (QPrinterInfo::defaultPrinterName().isEmpty())
        return fail(error, QStringLiteral("No printer is installed."));
    printer.setDocName(job.title);
    printer.setPageLayout(job.layout);
    printer.setCopyCount(qMax(1, job.copies));
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        return fail(error, QStringLiteral("The printer %1 cannot be started.").arg(printer.printerName()));
    const bool ok = PaintPages(painter, job, [&] { return printer.newPage(); }, error);
    // Aborting comes before end(), which would otherwise finish the job and let the incomplete
    // pages print.
    if (!ok)
        printer.abort();
    painter.end();
    return ok;
}

PrinterDescription DefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    // The description stands in when the print system gives no location.
    const QString port = info.location().isEmpty() ? info.description() : info.location();
    return {info.printerName(), port};
}

PrinterDescription RawDestination()
{
    // Same order as PrintRaw: Device, then File, then the queue.
    const QString device = setting("Device");
    if (!device.isEmpty())
        return {QStringLiteral("Device"), device};
    const QString file = setting("File");
    if (!file.isEmpty())
        return {QStringLiteral("File"), file};
    const QString queue = setting("Queue");
    return {queue.isEmpty() ? QStringLiteral("Default printer") : queue, QStringLiteral("lp")};
}

PrinterDescription PagesDestination()
{
    const QString pdf = setting("LaserPdf");
    if (!pdf.isEmpty())
        return {QStringLiteral("PDF file"), pdf};
    return DefaultPrinter();
}

} // namespace Print

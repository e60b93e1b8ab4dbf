/*
 * Shows a laid-out report in a print preview and lets the user print or export it. SetReport
 * stores the pages, applies the caller's permissions and refreshes the preview, which then asks
 * paintRequested to draw the stored report on its printer. Printing and export work from that same
 * stored report rather than from the preview's pages. Failures of all three are shown through the
 * current prompter.
 */
#include "platform/reportengine/ReportViewer.h"

#include "platform/prompt/Prompter.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportPrint.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace ReportEngine {

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ReportToolBar"));
    layout->addWidget(bar);

    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Full page puts the origin at the paper's corner, from which the layout measures its items.
    m_printer->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportViewer::paintRequested);

    m_print = bar->addAction(tr("&Print"), this, &ReportViewer::printPages);
    m_print->setObjectName(QStringLiteral("ReportPrint"));
    m_exportPdf = bar->addAction(tr("Export &PDF"), this, [this] { exportTo(true); });
    m_exportPdf->setObjectName(QStringLiteral("ReportExportPdf"));
    m_exportWord = bar->addAction(tr("Export &Word"), this, [this] { exportTo(false); });
    m_exportWord->setObjectName(QStringLiteral("ReportExportWord"));
    bar->addSeparator();
    bar->addAction(tr("Zoom in"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(tr("Zoom out"), m_preview, [this] { m_preview->zoomOut(); });
    // The preview counts pages from 1, unlike the report's page vector, which counts from 0.
    bar->addAction(tr("First page"), m_preview, [this] { m_preview->setCurrentPage(1); });
    bar->addAction(tr("Previous page"), m_preview,
                   [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    bar->addAction(tr("Next page"), m_preview,
                   [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    bar->addAction(tr("Last page"), m_preview, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
}

// Members are destroyed before QWidget deletes its children, so without this explicit delete the
// preview would outlive m_printer and hold a dangling pointer.
ReportViewer::~ReportViewer()
{
    delete m_preview;  // before the printer it paints on
}

// The report has to be stored before updatePreview, because the repaint reads m_report. Zoom comes
// as a percentage, so 150 becomes a factor of 1.5; custom mode keeps that factor from being
// refitted to the window.
void ReportViewer::SetReport(LaidOutReport report, const Options &options)
{
    m_report = std::move(report);
    m_print->setVisible(options.allowPrinting);
    m_print->setEnabled(options.allowPrinting);
    m_exportPdf->setVisible(options.allowExport);
    m_exportPdf->setEnabled(options.allowExport);
    m_exportWord->setVisible(options.allowExport);
    m_exportWord->setEnabled(options.allowExport);
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(options.zoomPercent / 100.0);
    m_preview->updatePreview();
}

void ReportViewer::paintRequested(QPrinter *printer)
{
    // Set before PaintDocument, which begins the painter and expects the paper size and
    // orientation to be in place.
    printer->setPageLayout(m_report.pageLayout);
    QString error;
    if (!PaintDocument(*printer, m_report, &error))
        Forms::CurrentPrompter().Plain(error);
}

void ReportViewer::printPages()
{
    if (!m_print->isEnabled())
        return;
    QString printerName;
    // A chooser that is set replaces the dialog entirely, so printing can run without a window.
    // Either way only a printer name goes on to PrintReport.
    if (m_printerChooser) {
        if (!m_printerChooser(&printerName))
            return;
    } else {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        // The upper bound is at least 1, so a report without pages still gives the dialog a valid
        // range.
        dialog.setMinMax(1, qMax(1, int(m_report.pages.size())));
        if (dialog.exec() != QDialog::Accepted)
            return;
        printerName = printer.printerName();
    }
    QString error;
    if (!PrintReport(m_report, &error, printerName))
        Forms::CurrentPrompter().Plain(error);
}

void ReportViewer::exportTo(bool pdf)
{
    // One action stands for both exports here, since SetReport enables or disables the two
    // together.
    if (!m_exportPdf->isEnabled())
        return;
    const QString caption = pdf ? tr("Export as PDF") : tr("Export as word-processor document");
    const QString filter = pdf ? tr("PDF files (*.pdf)") : tr("Documents (*.doc)");
    const QString suffix = pdf ? QStringLiteral(".pdf") : QStringLiteral(".doc");
    QString path = m_chooser ? m_chooser(caption, filter, suffix)
                             : QFileDialog::getSaveFileName(this, caption, QString(), filter);
    // Tested before the suffix is added; otherwise a cancelled export would go on with a file
    // named just ".pdf" or ".doc".
    if (path.isEmpty())
        return;
    // The test ignores case: "list" becomes "list.pdf", while "LIST.PDF" stays as it is.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString error;
    const bool ok = pdf ? WritePdf(m_report, path, &error) : WriteWordDocument(m_report, path, &error);
    if (!ok)
        Forms::CurrentPrompter().Plain(error);
}

} // namespace ReportEngine

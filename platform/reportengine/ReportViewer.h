#pragma once
// The report viewer: the laid-out pages in a print preview, with a tool bar
// for zoom, paging, printing and export. Printing and export are offered
// only as the caller allows.
#include "platform/reportengine/ReportLayout.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QPrintPreviewWidget;
class QPrinter;

namespace ReportEngine {

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int zoomPercent = 100;
        bool allowPrinting = true;
        bool allowExport = true;
    };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void SetReport(LaidOutReport report, const Options &options);
    const LaidOutReport &Report() const { return m_report; }

    QPrintPreviewWidget *Preview() const { return m_preview; }
    QAction *PrintAction() const { return m_print; }
    QAction *ExportPdfAction() const { return m_exportPdf; }
    QAction *ExportWordAction() const { return m_exportWord; }

    // Asks for the file an export is written to (a file dialog unless set;
    // an empty answer cancels the export).
    using FileChooser = std::function<QString(const QString &caption, const QString &filter,
                                              const QString &suffix)>;
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // Asks for the printer a print goes to (the print dialog unless set):
    // false cancels the print; an empty name is the default printer.
    using PrinterChooser = std::function<bool(QString *printerName)>;
    void SetPrinterChooser(PrinterChooser chooser) { m_printerChooser = std::move(chooser); }

private:
    void paintRequested(QPrinter *printer);
    void printPages();
    void exportTo(bool pdf);

    LaidOutReport m_report;
    std::unique_ptr<QPrinter> m_printer;  // the preview's; outlives it
    QPrintPreviewWidget *m_preview = nullptr;
    QAction *m_print = nullptr;
    QAction *m_exportPdf = nullptr;
    QAction *m_exportWord = nullptr;
    FileChooser m_chooser;
    PrinterChooser m_printerChooser;
};

} // namespace ReportEngine

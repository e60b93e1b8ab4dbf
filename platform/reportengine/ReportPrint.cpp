/*
 * Wraps a laid-out report as a print job that draws one page per index, and hands that job to the
 * current print backend.
 */
#include "platform/reportengine/ReportPrint.h"

#include "platform/print/PrintBackend.h"
#include "platform/reportengine/ReportPainter.h"

namespace ReportEngine {

Print::PageJob PageJobOf(const LaidOutReport &report, const QString &printerName)
{
    Print::PageJob job;
    job.title = report.name;
    job.pageCount = report.pages.size();
    job.layout = report.pageLayout;
    job.printerName = printerName;
    // Drawing reports no failure, so the answer is true even for an index that PaintPage skips.
    job.paint = [&report](QPainter &painter, int index) {
        PaintPage(painter, report, index);
        return true;
    };
    return job;
}

bool PrintReport(const LaidOutReport &report, QString *error, const QString &printerName)
{
    return Print::CurrentBackend().PrintPages(PageJobOf(report, printerName), error);
}

} // namespace ReportEngine

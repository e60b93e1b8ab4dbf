#pragma once
// Printing laid-out pages through the program's print backend.
#include "platform/print/PrintBackend.h"
#include "platform/reportengine/ReportLayout.h"

#include <QString>

namespace ReportEngine {

// The pages as a job of painted pages (the report must outlive the job).
Print::PageJob PageJobOf(const LaidOutReport &report, const QString &printerName = QString());

// Sends every page to the printer (the default one unless named), through
// the current print backend. False with the backend's description when the
// job could not be handed over.
bool PrintReport(const LaidOutReport &report, QString *error, const QString &printerName = QString());

} // namespace ReportEngine

#include "reports/ReportScreens.h"

#include "platform/forms/ScreenRegistry.h"
#include "reports/frm_Preview.h"
#include "reports/frm_PrintDialog.h"

namespace Reports {

void RegisterScreens()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    registry.Register({QLatin1String(frm_Preview::ScreenName), [] { return new frm_Preview(); },
                       Forms::Placement::Window, QString()});
    registry.Register({QLatin1String(frm_Preview::PrintDialogName), [] { return new frm_PrintDialog(); },
                       Forms::Placement::Modal, QString()});
}

} // namespace Reports

/*
 * Gives the report windows their names in the screen registry, each with a function that creates
 * the window and the way it is placed, and closes a screen in whatever frame it sits. Registration
 * has to come before the first preview, because frm_Preview looks up both itself and its print
 * dialog by these names.
 */
#include "reports/ReportScreens.h"

#include "platform/forms/ScreenRegistry.h"
#include "reports/frm_Preview.h"
#include "reports/Frm_ReportPageSetup_RTF.h"
#include "reports/Frm_ReportPageSetup_ScanSig.h"
#include "reports/frm_PrintDialog.h"
#include "reports/frm_ReportPageSetup.h"

#include <QMdiSubWindow>

namespace Reports {

void RegisterScreens()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    registry.Register({QLatin1String(frm_Preview::ScreenName), [] { return new frm_Preview(); },
                       Forms::Placement::Window, QString()});
    registry.Register({QLatin1String(frm_Preview::PrintDialogName), [] { return new frm_PrintDialog(); },
                       Forms::Placement::Modal, QString()});
    registry.Register({QLatin1String(frm_ReportPageSetup::ScreenName), [] { return new frm_ReportPageSetup(); },
                       Forms::Placement::Child, QStringLiteral("ReportPageSetup")});
    registry.Register({QLatin1String(frm_ReportPageSetup::EditorName), [] { return new Frm_ReportPageSetup_RTF(); },
                       Forms::Placement::Child, QString()});
    registry.Register({QLatin1String(frm_ReportPageSetup::PickerName),
                       [] { return new Frm_ReportPageSetup_ScanSig(); }, Forms::Placement::Child, QString()});
}

void CloseScreen(QWidget *screen)
{
    // The sub-window asks the screen inside it to close, so the screen can still refuse. The
    // screen must not be null.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

} // namespace Reports

/*
 * Registers the cell-data screen through a factory that makes a new one on each call, and gives
 * the main window hooks that create and release Globel::CellMachine; registering itself creates
 * neither.
 */
#include "analyser/AnalyserScreens.h"

#include "analyser/Cls_Machine.h"
#include "analyser/Frm_CellData.h"
#include "core/widgets/Frm_Main.h"
#include "platform/forms/ScreenRegistry.h"

namespace Analyser {

void RegisterScreens()
{
    Forms::ScreenRegistry::Instance().Register({QStringLiteral("Frm_CellData"), [] { return new Frm_CellData(); },
                                                Forms::Placement::Child, QStringLiteral("CellData")});
    Frm_Main::SetHooks(
        QStringLiteral("analyser"), [] { Globel::CellMachine = std::make_unique<Cls_Machine>(); },
        [] { Globel::CellMachine.reset(); });
}

} // namespace Analyser

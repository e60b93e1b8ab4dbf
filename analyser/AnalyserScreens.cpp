#include "analyser/AnalyserScreens.h"

#include "analyser/Cls_Machine.h"
#include "core/widgets/Frm_Main.h"

namespace Analyser {

void RegisterScreens()
{
    Frm_Main::SetHooks(
        QStringLiteral("analyser"), [] { Globel::CellMachine = std::make_unique<Cls_Machine>(); },
        [] { Globel::CellMachine.reset(); });
}

} // namespace Analyser

/*
 * Fills the shared screen registry with the master screens, each as a name, a factory, a placement
 * and, where there is one, the name of its menu control. The factories are lambdas, so registering
 * builds no window; one is built when its factory is called. The revise lists and the owner
 * screens are registered by routines of their own, called first.
 */
#include "masters/MasterScreens.h"

#include "masters/Frm_Centre.h"
#include "masters/Frm_Diagnose.h"
#include "masters/Frm_Doctor.h"
#include "masters/Frm_OutLab.h"
#include "masters/Frm_Owner.h"
#include "masters/Frm_SPLNote.h"
#include "masters/Frm_Sample.h"
#include "masters/Frm_Test.h"
#include "masters/Frm_TestGroup.h"
#include "masters/Frm_TestProfile.h"
#include "masters/ReviseLists.h"
#include "platform/forms/ScreenRegistry.h"

namespace Masters {

void RegisterScreens()
{
    RegisterReviseLists();
    RegisterOwnerScreens();
    // Held by reference, because entries added to a copy would not reach the shared registry.
    auto &registry = Forms::ScreenRegistry::Instance();
    // The factory passes no parent and returns a plain pointer, so whoever calls it settles the
    // window's parent and lifetime.
    registry.Register(
        {QStringLiteral("Frm_Test"), [] { return new Frm_Test(); }, Forms::Placement::Child, QStringLiteral("Test")});
    registry.Register({QStringLiteral("Frm_TestProfile"), [] { return new Frm_TestProfile(); },
                       Forms::Placement::Child, QStringLiteral("Profile")});
    registry.Register({QStringLiteral("Frm_Centre"), [] { return new Frm_Centre(); }, Forms::Placement::Child,
                       QStringLiteral("CollectionCentre")});
    registry.Register({QStringLiteral("Frm_Doctor"), [] { return new Frm_Doctor(); }, Forms::Placement::Child,
                       QStringLiteral("doctor")});
    // Opened only by a routine of the main window that no menu entry calls.
    registry.Register({QStringLiteral("Frm_OutLab"), [] { return new Frm_OutLab(); }, Forms::Placement::Modal});
    // Without a fourth value the entry names no menu control, here and for Frm_TestGroup; the
    // screen is then found by its form name.
    registry.Register({QStringLiteral("Frm_Diagnose"), [] { return new Frm_Diagnose(); }, Forms::Placement::Child});
    registry.Register({QStringLiteral("Frm_TestGroup"), [] { return new Frm_TestGroup(); }, Forms::Placement::Child});
    registry.Register({QStringLiteral("Frm_SPLNote"), [] { return new Frm_SPLNote(); }, Forms::Placement::Child,
                       QStringLiteral("SpecialNotes")});
    registry.Register({QStringLiteral("Frm_Sample"), [] { return new Frm_Sample(); }, Forms::Placement::Child,
                       QStringLiteral("SampleList")});
}

} // namespace Masters

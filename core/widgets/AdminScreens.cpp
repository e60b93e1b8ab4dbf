/*
 * Hands the screen registry a factory for each administrative window and marks the matching main
 * menu entries as built. RegisterScreens gives a name, a factory, a placement and, where the
 * window has one, the key of its menu entry; the MainMenu calls below use the same keys.
 * ChangeUserPassword opens its window through the registry by name, so it depends on
 * RegisterScreens having run.
 */
#include "core/widgets/AdminScreens.h"

#include "core/AdminLogic.h"
#include "core/MainMenu.h"
#include "core/widgets/BackupScreens.h"
#include "core/widgets/Frm_Authority.h"
#include "core/widgets/Frm_Reminder.h"
#include "core/widgets/Frm_Setting.h"
#include "core/widgets/Frm_Status.h"
#include "core/widgets/frmAbout.h"
#include "core/widgets/frm_ChangePwd.h"
#include "platform/forms/ScreenRegistry.h"

namespace Admin {

void ChangeUserPassword()
{
    // The password window serves more than one purpose, and the tag set in this callback selects
    // the change mode. The registered factory alone leaves the tag unset. The registry hands over
    // a plain QWidget, hence the cast.
    Forms::ScreenRegistry::Instance().ShowModal(QLatin1String(frm_ChangePwd::ScreenName), [](QWidget *w) {
        if (auto *form = qobject_cast<frm_ChangePwd *>(w))
            form->SetTag(QLatin1String(EditUserTag));
    });
}

void RegisterScreens()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    // The lambdas only describe how to make a window; registering creates none.
    registry.Register({QStringLiteral("Frm_Setting"), [] { return new Frm_Setting(); }, Forms::Placement::Window,
                       QStringLiteral("ProgramSettings")});
    registry.Register({QLatin1String(Frm_Authority::ScreenName), [] { return new Frm_Authority(); },
                       Forms::Placement::Child, QString()});
    registry.Register({QLatin1String(frm_ChangePwd::ScreenName), [] { return new frm_ChangePwd(); },
                       Forms::Placement::Modal, QStringLiteral("ChangeUserPassword")});
    registry.Register({QStringLiteral("frmAbout"), [] { return new frmAbout(); }, Forms::Placement::Window,
                       QStringLiteral("Aboutus")});
    registry.Register({QStringLiteral("Frm_Status"), [] { return new Frm_Status(); }, Forms::Placement::Child,
                       QString()});
    registry.Register({QStringLiteral("Frm_Reminder"), [] { return new Frm_Reminder(); }, Forms::Placement::Child,
                       QString()});
    registry.Register({QStringLiteral("Frm_Backup"), [] { return new Frm_Backup(); }, Forms::Placement::Window,
                       QStringLiteral("Backup")});
    registry.Register({QStringLiteral("Frm_Restore"), [] { return new Frm_Restore(); }, Forms::Placement::Window,
                       QStringLiteral("UseBackup")});
    registry.Register({QStringLiteral("Frm_CopyBackup"), [] { return new Frm_CopyBackup(); },
                       Forms::Placement::Window, QString()});
    MainMenu::SetBuilt(QStringLiteral("Backup"), true);
    MainMenu::SetBuilt(QStringLiteral("UseBackup"), true);
    MainMenu::SetBuilt(QStringLiteral("Aboutus"), true);
    // This entry needs an action of its own, because opening the window by its registered name
    // would skip the tag.
    MainMenu::SetAction(QStringLiteral("ChangeUserPassword"), [] { ChangeUserPassword(); });
    MainMenu::SetBuilt(QStringLiteral("ProgramSettings"), true);
    MainMenu::SetBuilt(QStringLiteral("ChangeUserPassword"), true);
}

} // namespace Admin

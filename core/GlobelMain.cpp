/*
 * Runs the login dialog and, after a login on an open connection, reads the start-up switches.
 */
#include "core/GlobelMain.h"

#include "core/Frm_Login.h"
#include "core/GlobelStartup.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompter.h"

namespace Globel {

QString MachineType;

bool RunLogin(Db::Connection &db)
{
    {
        Frm_Login login(&db);
        login.exec();
        if (login.Result() != Frm_Login::Outcome::LoggedIn)
            return false;
    }
    QString error;
    // A failed read is shown to the user but the login still counts.
    if (db.IsOpen() && !ReadSwitches(db, SwitchReading::StartUp, &error))
        Forms::CurrentPrompter().Plain(error, Forms::ApplicationTitle());
    return true;
}

} // namespace Globel

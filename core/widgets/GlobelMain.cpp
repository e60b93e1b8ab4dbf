#include "core/widgets/GlobelMain.h"

#include "core/widgets/Frm_Login.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/ReportServices.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"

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
    if (db.IsOpen() && !ReadSwitches(db, SwitchReading::StartUp, &error))
        Forms::CurrentPrompter().Plain(error, Forms::ApplicationTitle());
    return true;
}

bool Main()
{
    // Folders and connections; a failure is shown and start-up goes on, so
    // that the login refuses every user.
    OpenDatabase();
    // The printer codes of the template engine, before the login.
    if (ReportEngine().InitPrinterCodes)
        ReportEngine().InitPrinterCodes();
    return RunLogin(Deredarion());
}

} // namespace Globel

// TarvoLab: the front desk, result entry and reporting of the laboratory.
// The program folder is the executable's folder, or the one named by
// TARVO_PROGRAM_FOLDER.
#include "analyser/AnalyserScreens.h"
#include "booking/Frm_Booking.h"
#include "core/widgets/AdminScreens.h"
#include "core/widgets/GlobelMain.h"
#include "masters/MasterScreens.h"
#include "platform/forms/Application.h"
#include "platform/prompt/Prompter.h"
#include "reports/Listing.h"
#include "reports/ReportCrystal.h"
#include "reports/ReportScreens.h"
#include "results/Frm_TestResult.h"

int main(int argc, char **argv)
{
    // Its event dispatch shows every failure that escapes a handler and
    // goes on.
    Forms::Application app(argc, argv);
    // Only the application name is set: a display name would be appended
    // by the platform to every window's caption ("Login VudozIrez - ..."),
    // and the main window's caption must show the scrolling text alone.
    // Boxes without a title of their own still take "TarvoLab".
    QApplication::setApplicationName(QStringLiteral("TarvoLab"));
    // The main window asks before it closes and ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        Reports::Install();
        ReportCrystal::RegisterFormats();
        Reports::RegisterScreens();
        Admin::RegisterScreens();
        Masters::RegisterScreens();
        Analyser::RegisterScreens();
        Booking::RegisterScreens();
        Results::RegisterScreens();
        if (!Globel::Main())
            return 0;
    } catch (const std::exception &failure) {
        // Start-up itself failed: there is nothing to go on with.
        Forms::ShowFailure(failure);
        return 1;
    }
    return app.exec();
}

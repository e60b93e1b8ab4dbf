#pragma once
// Start-up and end of the link program.
#include <QString>
#include <functional>

namespace Startup {

// The program: opens the cell-data database of the program folder, loads
// the main window (port, CellData cursor, autostart entry, icon), hides it
// and runs until "Exit" or SIGTERM. A database that cannot be opened is
// reported (message and standard error) and ends the program with 1.
int Main(int argc, char **argv);

// The path of the cell-data database below the program folder.
QString CellDatabasePath();

// Calls onTerm on the event loop's thread when the process gets SIGTERM.
void OnTerminate(std::function<void()> onTerm);

} // namespace Startup

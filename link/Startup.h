#pragma once
// Start-up and end of the link program.
#include <QString>
#include <functional>

namespace Startup {

// The program: opens the cell-data database (the program folder's file, or
// the server TarvoLab.ini names), loads
// the main window (port, CellData cursor, autostart entry, icon), hides it
// and runs until "Exit" or SIGTERM. A database that cannot be opened is
// reported (message and standard error) and ends the program with 1.
int Main(int argc, char **argv);

// How long reaching the database server may take before the attempt
// fails: the program's one thread also reads the serial line, and a message
// that cannot be stored meanwhile waits.
constexpr int ConnectTimeoutSeconds = 3;

// Calls onTerm on the event loop's thread when the process gets SIGTERM.
void OnTerminate(std::function<void()> onTerm);

} // namespace Startup

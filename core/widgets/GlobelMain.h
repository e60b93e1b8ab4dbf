#pragma once
// TarvoLab's start-up: the databases, the login and the switches.
#include <QString>

namespace Globel {

// The analyser model code that selects the parameter table, the value
// extraction and the histogram drawing; the main window's load sets "M60".
extern QString MachineType;

// Opens the databases, runs the login window and, after a successful
// login, reads the switches of MasterList. Returns true when the program
// goes on in the main window's event loop, false when it is to end (a
// failed login, Cancel, Esc).
bool Main();

} // namespace Globel

namespace Db {
class Connection;
}

namespace Globel {

// The same after the databases are open: the login on db, then the
// switches.
bool RunLogin(Db::Connection &db);

} // namespace Globel

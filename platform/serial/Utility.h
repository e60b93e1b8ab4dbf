#pragma once
// Which serial ports the computer has.
namespace Utility {

// True when the device of port number n exists (a character device, a
// symbolic link to one included).
bool ComPortExists(int n);

} // namespace Utility

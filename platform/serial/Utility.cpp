/*
 * Finds the device path through CommPort, so the check follows the same installation setting as
 * opening the port.
 */
#include "platform/serial/Utility.h"

#include "platform/serial/CommPort.h"

#include <QFile>
#include <sys/stat.h>

namespace Utility {

bool ComPortExists(int n)
{
    if (n < 1)
        return false;
    const QByteArray path = QFile::encodeName(Serial::CommPort::DevicePath(n));
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace Utility

#pragma once
// Installation settings: the file TarvoLab.ini in the program folder, beside
// the databases. It holds what differs from one installation to the next
// (devices, servers, file options); the programs only read it.
//
//   [Serial]
//   Com1=/dev/ttyUSB0
//
// The file is read again at every call, so a change made while a program
// runs is seen at the next look-up.
#include <QString>

namespace InstallSettings {

// The path of TarvoLab.ini below the program folder (it need not exist).
QString FilePath();

// The value of "Section/Key", or defaultValue when the file or the key is
// missing. Keys are compared without regard to case.
QString Value(const QString &key, const QString &defaultValue = QString());

// The value as written even where it holds an unquoted "," (which the
// file's reader takes for a list): the parts joined again by ",". Empty
// when missing.
QString WholeValue(const QString &key);

} // namespace InstallSettings

#pragma once
// Setting the computer's date. Only the date changes; the time of day stays.
//
// The program sets it through `timedatectl set-time` (the program and its
// arguments passed as a list, no shell); tests install a double.
#include <QDate>
#include <QString>

namespace Globel {

class SystemDateSetter {
public:
    virtual ~SystemDateSetter();
    // Sets the computer's date to day, keeping the time of day. False and a
    // description in *reason when the system refuses (no permission, time
    // synchronisation on, no such service).
    virtual bool SetDate(const QDate &day, QString *reason) = 0;
};

// The real setter: `timedatectl --no-ask-password set-time "yyyy-MM-dd HH:mm:ss"`.
class TimedatectlSetter : public SystemDateSetter {
public:
    bool SetDate(const QDate &day, QString *reason) override;
    // The arguments it passes for day at the time of day now.
    static QStringList Arguments(const QDate &day, const QTime &now);
};

// The process-wide setter (never null: the timedatectl one until another is
// installed). SetSystemDateSetter installs one (not owned; nullptr goes back
// to timedatectl) and returns the one before.
SystemDateSetter &CurrentSystemDateSetter();
SystemDateSetter *SetSystemDateSetter(SystemDateSetter *setter);

// Makes day the computer's date when it is not today already. A refusal goes
// to the status bar. Returns true when the date was set.
bool ChangeSystemDate(const QDate &day, const QDate &today = QDate::currentDate());

} // namespace Globel

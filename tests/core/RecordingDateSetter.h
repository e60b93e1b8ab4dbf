#pragma once
// A system date setter for tests: installed while it lives, it keeps the days
// it was asked to set instead of setting them, and can refuse.
#include "core/SystemDate.h"

#include <QDate>
#include <QList>
#include <QString>

class RecordingDateSetter : public Globel::SystemDateSetter {
public:
    RecordingDateSetter() { previous = Globel::SetSystemDateSetter(this); }
    ~RecordingDateSetter() override { Globel::SetSystemDateSetter(previous); }
    RecordingDateSetter(const RecordingDateSetter &) = delete;
    RecordingDateSetter &operator=(const RecordingDateSetter &) = delete;

    bool SetDate(const QDate &day, QString *reason) override
    {
        days.append(day);
        if (refuse && reason)
            *reason = "Access denied";
        return !refuse;
    }

    QList<QDate> days;
    bool refuse = false;

private:
    Globel::SystemDateSetter *previous = nullptr;
};

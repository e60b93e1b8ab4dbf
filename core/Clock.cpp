/*
 * Holds one optional fixed moment for the whole process; while it is set, Now() and Today() answer
 * from it, and each ScopedClock restores the moment it found, so scopes nest.
 */
#include "core/Clock.h"

namespace Globel {

namespace {
std::optional<QDateTime> &Fixed()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime Now()
{
    return Fixed() ? *Fixed() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetClock(const std::optional<QDateTime> &moment)
{
    Fixed() = moment;
}

ScopedClock::ScopedClock(const QDateTime &moment) : m_before(Fixed())
{
    Fixed() = moment;
}

ScopedClock::ScopedClock(const QDate &day) : ScopedClock(QDateTime(day, QTime(10, 0)))
{
}

ScopedClock::~ScopedClock()
{
    Fixed() = m_before;
}

} // namespace Globel

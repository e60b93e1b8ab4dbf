#pragma once
// The program's clock: today's date and the computer's time of day, as the
// screens number and date their entries by it. Tests set it to a fixed
// moment; otherwise it is the computer's clock.
//
//     Globel::ScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
//     Globel::Today();   // 01/03/2026 until clock leaves its scope
#include <QDate>
#include <QDateTime>

#include <optional>

namespace Globel {

QDateTime Now();
QDate Today();

// Sets the clock to a fixed moment (nothing: the computer's clock again).
void SetClock(const std::optional<QDateTime> &moment);

// A fixed clock for the scope's length; the clock before comes back after.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime &moment);
    explicit ScopedClock(const QDate &day);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    std::optional<QDateTime> m_before;
};

} // namespace Globel

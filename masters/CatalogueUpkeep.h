#pragma once
// Brings the copies of the test codes in line with the tests and names the
// laboratory's own centre after the firm: after the test list has been
// revised, and after the test groups have changed.
#include <QString>

namespace Db {
class Connection;
}

namespace Masters {

// In one transaction: every TestItem row and every Kit row takes the code
// of its test; the centre "LAB" (its code compared in capitals) is renamed
// firmName, or inserted with that name and Centretype 0 when missing.
// Throws Db::Error (nothing is changed then).
void UpkeepCatalogue(Db::Connection &db, const QString &firmName);

} // namespace Masters

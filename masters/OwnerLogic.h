#pragma once
// "Owner Profile" apart from its widgets: the labels of OwnerSetup, the
// values of the one Owner row by grid row, and the save that writes the
// row anew.
#include <QString>
#include <QStringList>

namespace Db {
class Connection;
}

namespace Owner {

// The grid rows the profile needs (0 the firm name ... 18 the e-mail).
constexpr int ProfileRows = 19;

// Whether typed keys in the row are capitalised at each word (all rows but
// the first three address lines).
bool CapitalisedRow(int row);

// The rows of the grid: a label and a value each.
struct Profile {
    QStringList labels;
    QStringList values;
    QString error;  // the load's failure, shown by the screen
};

// Reads the labels ("Select * from OwnerSetup order by Serial") and, when
// Owner has a row, its values, the current firm name in row 0. With fewer
// than 19 labels the values are not read and error says why. A failing
// statement gives its description in error.
Profile Load(Db::Connection &db, const QString &firmName);

// Writes the Owner row from the values of rows 0 to 18 in one transaction
// ("Delete * from Owner", then the row: "C01" first, empty values as " ",
// the firm name last). Throws Db::Error: the old row is then kept.
void Save(Db::Connection &db, const QStringList &values);

} // namespace Owner

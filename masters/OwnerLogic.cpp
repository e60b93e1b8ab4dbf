/*
 * Reads and rewrites the Owner record as a list of texts, one for each row of a grid. kColumns
 * translates between the table's column order and the grid's row order, and both Load and Save
 * walk through it. Load reports a failure in the profile's error text, while Save throws.
 */
#include "masters/OwnerLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace Owner {

namespace {

// The Owner columns after CCode, in their order, with the grid row of each.
struct Column {
    const char *name;
    int row;
};
// The insert in Save names no columns, so this order must stay that of the table. The row may
// differ from the position: OwnTimings is eleventh here but sits in grid row 17. Rows 0 to 18 each
// occur once.
const Column kColumns[] = {
    {"Owner", 1},      {"OwnDegree", 2},  {"OwnDegree2", 3}, {"OwnAdd1", 4},    {"OwnAdd2", 5},
    {"OwnAdd3", 6},    {"OwnAdd4", 7},    {"OwnAdd5", 8},    {"OwnAdd6", 9},    {"OwnAdd7", 10},
    {"OwnTimings", 17}, {"OwnPhone1", 11}, {"OwnPhone2", 12}, {"OwnPhone3", 13}, {"OwnPhone4", 14},
    {"OwnMobile", 15}, {"OwnFax", 16},    {"OwnEMail", 18},  {"FirmName", 0},
};

QString TooFewRows(int rows)
{
    return QStringLiteral("The profile needs %1 rows in OwnerSetup; it has %2.").arg(ProfileRows).arg(rows);
}

} // namespace

bool CapitalisedRow(int row)
{
    // False for rows 4, 5 and 6 only, which hold OwnAdd1 to OwnAdd3.
    return row < 4 || row > 6;
}

Profile Load(Db::Connection &db, const QString &firmName)
{
    Profile p;
    try {
        Db::Recordset labels = db.OpenRecordset(QStringLiteral("Select * from OwnerSetup order by Serial"));
        for (; !labels.Eof(); labels.MoveNext())
            p.labels.append(Globel::NullToText(labels.Value(QStringLiteral("Label"))));
        // Each label gets an empty text, so the two lists are equally long even when no owner is
        // stored yet.
        for (int i = 0; i < p.labels.size(); ++i)
            p.values.append(QString());
        if (p.labels.isEmpty())
            return p;
        const Db::Recordset owner = db.OpenRecordset(QStringLiteral("Select * from Owner "));
        if (owner.Eof())
            return p;
        // The loop below writes by fixed row numbers and would run past the list if there were
        // fewer labels.
        if (p.labels.size() < ProfileRows) {
            p.error = TooFewRows(p.labels.size());
            return p;
        }
        // Row 0 shows the firm name passed in, not the one stored in FirmName.
        for (const Column &c : kColumns)
            p.values[c.row] = c.row == 0 ? firmName : Globel::NullToText(owner.Value(QString::fromLatin1(c.name)));
    } catch (const std::exception &failure) {
        p.error = QString::fromUtf8(failure.what());
    }
    return p;
}

void Save(Db::Connection &db, const QStringList &values)
{
    // Checked before anything is deleted, so a list that is too short leaves the stored record
    // untouched.
    if (values.size() < ProfileRows)
        throw Db::Error(Db::Error::Kind::Usage, TooFewRows(values.size()));
    QVariantList params{QStringLiteral("C01")};
    QStringList marks{QStringLiteral("?")};
    for (const Column &c : kColumns) {
        const QString value = values.at(c.row);
        // An empty text is stored as a single space.
        params.append(value.isEmpty() ? QStringLiteral(" ") : value);
        marks.append(QStringLiteral("?"));
    }
    // Delete and insert form one unit: the commit is reached only when both have succeeded.
    Db::Transaction transaction(db);
    db.Execute(QStringLiteral("Delete * from Owner"));
    db.Execute(QStringLiteral("Insert Into Owner Values (%1)").arg(marks.join(QLatin1Char(','))), params);
    transaction.Commit();
}

} // namespace Owner

// The rewritten saved queries against the ones databases were made with
// before, and the upgrade that brings such a database to the new ones.
#include "bench/labdata/LabData.h"
#include "core/schema/Schema.h"
#include "tests/core/PlainSql.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using TestSql::Sql;

// Reads the stored definitions of the earlier schema. A file that cannot be opened is reported
// with EXPECT, because the ASSERT macros cannot be used in a function that returns a value; the
// test is marked as failed and the text stays empty.
QString OldDefinitions()
{
    QFile file(QStringLiteral(TARVO_SCHEMA_FIXTURES "/schema-before-upgrade.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// Gives a main database the indexes, views and triggers that tarvo-makedb
// wrote before the rewrite (its tables were the same).
void MakeOld(const QString &mainDb)
{
    Sql db(mainDb);
    QString drops;
    // Indexes without SQL text are those SQLite makes itself for UNIQUE and PRIMARY KEY, and it
    // refuses to drop them. Triggers are not listed, since those on a view go with the view. The
    // type column also serves as the keyword, as in DROP view or DROP index.
    for (const QVariantList &row : db.Rows("SELECT type, name FROM sqlite_master "
                                           "WHERE type IN ('view', 'index') AND sql IS NOT NULL"))
        drops += QStringLiteral("DROP %1 IF EXISTS \"%2\";").arg(row[0].toString(), row[1].toString());
    // The drops come before the definitions because the old objects bear the same names. One
    // transaction around both means the database does not end up committed with half of the
    // exchange.
    db.Exec(QStringLiteral("BEGIN;") + drops + OldDefinitions() + QStringLiteral(";COMMIT;"));
}

// A generated laboratory with the rows the ledger must also get right: a
// receipt whose booking is gone, a receipt without amounts, a booking
// without an amount.
void FillLaboratory(const TestProgramFolder &folder)
{
    // An ASSERT leaves just this function, so the three statements below are skipped when the
    // laboratory cannot be filled.
    QString error;
    ASSERT_TRUE(LabData::Fill(folder.Path(), LabData::Small(), &error)) << error.toStdString();
    Sql db(folder.MainDb());
    db.Exec("INSERT INTO Receipt (BookingID, ReceiptCode, Dated, DiscountAmount, paid) "
            "VALUES (99999, 'R099999', '2026-03-28', 5, 50)");
    db.Exec("INSERT INTO Receipt (BookingID, ReceiptCode, Dated, DiscountAmount, paid, DiscountBy) "
            "VALUES (3, 'R099998', '2026-03-28', NULL, NULL, 'Zed')");
    db.Exec("UPDATE Booking SET Amount = NULL WHERE BookingID = 4");
}

// Every row of a view in a fixed order, each value with its storage class.
struct ViewRows {
    QVector<QVariantList> columns;  // name and declared type
    QVector<QVariantList> rows;
};

ViewRows ReadView(Sql &db, const QString &view)
{
    ViewRows result;
    result.columns = db.Rows(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(view).toUtf8());
    QStringList order;
    // ORDER BY takes a plain number as a column position counted from 1. A view of three columns
    // is sorted by 1,2,3, which gives old and new rows the same sequence even if the rewritten
    // query delivers them differently.
    for (int i = 1; i <= result.columns.size(); ++i)
        order.append(QString::number(i));
    result.rows = db.Rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(view, order.join(QLatin1Char(',')))
                              .toUtf8());
    return result;
}

// Sorted by name, so that the lists of two schemas can be compared directly and an index into one
// fits the other.
QStringList ViewNames(Sql &db)
{
    QStringList names;
    for (const QVariantList &row : db.Rows("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"))
        names.append(row[0].toString());
    return names;
}

// Every row of every table, as one text: what "touching no row" keeps.
QString AllRows(const QString &path)
{
    Sql db(path);
    QString text;
    // SQLite's own tables are left out: they hold its bookkeeping and not the laboratory's rows.
    for (const QVariantList &table : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        // The table name goes in even when the table is empty, so a table that vanished would
        // change the text.
        text += table[0].toString() + QLatin1Char('\n');
        for (const QVariantList &row :
             db.Rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table[0].toString()).toUtf8())) {
            // The type stands before the value, so the integer 5 and the text '5' give different
            // texts although they print alike.
            for (const QVariant &v : row)
                text += QStringLiteral("%1:%2|").arg(v.typeName() ? v.typeName() : "null", v.toString());
            text += QLatin1Char('\n');
        }
    }
    return text;
}

TEST(SavedQueries, RewrittenViewsReturnTheOldColumnsTypesAndRows)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    FillLaboratory(folder);

    // The current views are read first and kept in memory; then the same database gets the old
    // definitions and is read again. Both readings see the same table rows, so a difference can
    // come only from the views.
    QHash<QString, ViewRows> now;
    QStringList names;
    QVector<QVariantList> definitions;
    const char *definitionsSql = "SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name";
    {
        Sql db(folder.MainDb());
        names = ViewNames(db);
        // Uses the same order as names, so definitions[v] belongs to names[v] in the comparison
        // further down.
        definitions = db.Rows(definitionsSql);
        for (const QString &view : names)
            now.insert(view, ReadView(db, view));

        // The cases the ledger is there for.
        const auto ledger = [&](const char *sql) { return db.Rows(sql); };
        // One ledger row per booking: bookings without receipts must stay in, and the receipt
        // whose booking is gone must not add a row.
        EXPECT_EQ(ledger("SELECT COUNT(*) FROM RptPatientLedger")[0][0].toLongLong(),
                  ledger("SELECT COUNT(*) FROM Booking")[0][0].toLongLong());
        const auto unpaid = ledger("SELECT Amount, Balance, TDiscount, Tpaid FROM RptPatientLedger AS l "
                                   "WHERE NOT EXISTS (SELECT 1 FROM Receipt AS r WHERE r.BookingID = l.BookingID)");
        // Without such a booking the loop below would run zero times and pass without having
        // compared anything.
        ASSERT_FALSE(unpaid.isEmpty());
        for (const QVariantList &row : unpaid) {
            EXPECT_EQ(row[1], row[0]);
            EXPECT_EQ(row[2].toLongLong(), 0);
            EXPECT_EQ(row[3].toLongLong(), 0);
        }
        EXPECT_EQ(ledger("SELECT COUNT(*) FROM rpttestresult AS t WHERE NOT EXISTS "
                         "(SELECT 1 FROM TestResult AS r WHERE r.BookingID = t.BookingID AND r.IsFill = 1)")[0][0]
                      .toLongLong(),
                  0);
        // Makes sure the laboratory has bookings without result lines; otherwise the count of 0
        // just above would prove nothing.
        EXPECT_GT(ledger("SELECT COUNT(*) FROM Booking AS b WHERE NOT EXISTS "
                         "(SELECT 1 FROM TestResult AS r WHERE r.BookingID = b.BookingID)")[0][0]
                      .toLongLong(),
                  0);
        EXPECT_GT(ledger("SELECT COUNT(*) FROM rptReceipt WHERE Balance IS NULL")[0][0].toLongLong(), 0)
            << "the receipt whose booking is gone has no ledger";
    }
    MakeOld(folder.MainDb());
    Sql db(folder.MainDb());
    // The loop below pairs old and new by position, so both schemas must have the same views
    // before it starts.
    ASSERT_EQ(ViewNames(db), names);
    const QVector<QVariantList> oldDefinitions = db.Rows(definitionsSql);
    for (int v = 0; v < names.size(); ++v) {
        const QString &view = names[v];
        const ViewRows before = ReadView(db, view);
        EXPECT_EQ(now[view].columns, before.columns) << view.toStdString();
        ASSERT_EQ(now[view].rows.size(), before.rows.size()) << view.toStdString();
        // An unchanged view may be empty, but for a rewritten one two empty results would agree
        // without showing that the new query is right.
        if (oldDefinitions[v] != definitions[v])
            EXPECT_GT(before.rows.size(), 0) << view.toStdString() << " was rewritten: it needs rows to compare";
        for (int i = 0; i < before.rows.size(); ++i) {
            // QVariant compares the storage class too (1 and 1.0 differ).
            ASSERT_EQ(now[view].rows[i].size(), before.rows[i].size());
            // Compared cell by cell, so that a failure names the view, row and column together
            // with both values.
            for (int c = 0; c < before.rows[i].size(); ++c)
                ASSERT_TRUE(now[view].rows[i][c].typeId() == before.rows[i][c].typeId()
                            && now[view].rows[i][c] == before.rows[i][c])
                    << view.toStdString() << " row " << i << " column " << c << ": "
                    << now[view].rows[i][c].toString().toStdString() << " was "
                    << before.rows[i][c].toString().toStdString();
        }
    }
}

#ifdef TARVO_MAKEDB_PATH
struct ToolRun {
    int code;
    QString out;
};

// Runs the tool with the given arguments and returns its exit code and output. A crash gives -1,
// which is none of the codes 0, 1 and 2 that the tests expect, so it cannot be taken for a regular
// answer.
ToolRun MakeDb(const QStringList &args)
{
    QProcess p;
    // Merges error output into standard output, so that messages are found whichever of the two
    // the tool writes them to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TARVO_MAKEDB_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

TEST(MakeDbUpgrade, OldFolderPassesTheCheckAfterwardsWithItsRowsUnchanged)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    FillLaboratory(folder);
    MakeOld(folder.MainDb());
    // Taken after the old definitions are in place, so the comparison below covers just what the
    // upgrade does.
    const QString rows = AllRows(folder.MainDb());
    const QString cellRows = AllRows(folder.CellDb());

    // The exit code tells the cases apart: 0 for a folder in order, 1 for problems found, and 2
    // for options that do not go together.
    ToolRun r = MakeDb({QStringLiteral("--check"), folder.Path()});
    EXPECT_EQ(r.code, 1);
    for (const char *line : {"view of another definition: RptPatientLedger", "missing index: PatientTestByBooking",
                             "missing index: BookingItemPending", "index without uniqueness: BookingByID",
                             "index of another definition: ReceiptByBooking"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << " in:\n" << r.out.toStdString();

    r = MakeDb({QStringLiteral("--upgrade"), folder.Path()});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data.mdb: view replaced: RptPatientLedger"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data.mdb: index added: PatientTestByBooking"))) << r.out.toStdString();

    r = MakeDb({QStringLiteral("--check"), folder.Path()});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(AllRows(folder.MainDb()), rows);
    EXPECT_EQ(AllRows(folder.CellDb()), cellRows);

    // A second upgrade must find nothing left to do and still end with 0, so running it again does
    // no harm.
    r = MakeDb({QStringLiteral("--upgrade"), folder.Path()});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("up to date"))) << r.out.toStdString();

    // Options that belong to building a folder are refused with it.
    EXPECT_EQ(MakeDb({QStringLiteral("--upgrade"), folder.Path(), QStringLiteral("--force")}).code, 2);
    EXPECT_EQ(MakeDb({QStringLiteral("--upgrade"), QStringLiteral("--check"), folder.Path()}).code, 2);
}
#endif

TEST(MakeDbUpgrade, SharedBookingIDsKeepAPlainIndexAndNothingElseChanges)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    MakeOld(folder.MainDb());
    {
        Sql db(folder.MainDb());
        // Two bookings share the number 7, which a unique BookingByID would refuse. The insert
        // works because MakeOld has already put the older index without uniqueness in place.
        db.Exec("INSERT INTO Booking (BookingID, Dated, Patient) VALUES (7, '2026-01-02', 'A'), "
                "(7, '2026-01-02', 'B')");
        db.Exec("DROP VIEW rptReceipt");  // a view that is missing is added
    }
    const QString rows = AllRows(folder.MainDb());
    QStringList changes;
    QString error;
    // Shared numbers must not make the upgrade fail: it keeps the plain index, says so among the
    // changes, and still adds the view that was dropped.
    ASSERT_TRUE(Schema::Upgrade(folder.Path(), &changes, &error)) << error.toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("Data.mdb: index kept without uniqueness: BookingByID (some rows "
                                                "share a value)")))
        << changes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("Data.mdb: view added: rptReceipt")));
    EXPECT_EQ(AllRows(folder.MainDb()), rows);
    // The whole list is compared: the plain index stays a reported problem, and it is the one
    // thing left over after the upgrade.
    EXPECT_EQ(Schema::Check(folder.Path()), QStringList{QStringLiteral("index without uniqueness: BookingByID")});

    // Once the rows no longer share the number the index becomes unique.
    Sql(folder.MainDb()).Exec("UPDATE Booking SET BookingID = 8 WHERE Patient = 'B'");
    // Emptied so that the exact comparison below sees just the changes of the second run.
    changes.clear();
    ASSERT_TRUE(Schema::Upgrade(folder.Path(), &changes, &error)) << error.toStdString();
    // With the numbers now 7 and 8 the unique index can be built, and replacing it is the single
    // change; what the first run did is not repeated.
    EXPECT_EQ(changes, QStringList{QStringLiteral("Data.mdb: index replaced: BookingByID")});
    EXPECT_TRUE(Schema::Check(folder.Path()).isEmpty());
}

TEST(MakeDbUpgrade, MissingDatabaseFailsAndNamesIt)
{
    TestProgramFolder bare(TestProgramFolder::NoDatabases);
    QStringList changes;
    QString error;
    EXPECT_FALSE(Schema::Upgrade(bare.Path(), &changes, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("missing file: "))) << error.toStdString();
    // A failed upgrade must not list changes, since a caller could take them for work that was
    // done.
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace

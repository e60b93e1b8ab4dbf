// The selects the screens and reports send, and the screens' look-ups, give
// the same rows from a generated laboratory's files and from their copy on
// the server (a private one of this test program).
#include "bench/labdata/LabData.h"
#include "bench/queries/Statements.h"
#include "core/schema/ServerCopy.h"
#include "platform/db/Connection.h"
#include "tests/support/RecordsetText.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// The rows in a fixed order (rows the statement leaves tied may come in
// either order from the two engines), with the columns' names and types.
QString Described(const Db::Recordset &rs)
{
    QStringList rows;
    for (Db::Recordset r = rs; !r.Eof(); r.MoveNext()) {
        QStringList fields;
        for (int c = 0; c < r.FieldCount(); ++c)
            fields << RecordsetText::Text(r.Value(c));
        rows << fields.join('|');
    }
    rows.sort();
    QStringList columns;
    for (const Db::ColumnInfo &col : rs.Data()->columns)
        columns << QStringLiteral("%1 %2").arg(col.name).arg(col.type);
    return columns.join(QStringLiteral(", ")) + QStringLiteral(": ") + rows.join(QStringLiteral("; "));
}

} // namespace

TEST(ServerStatements, TheScreensAndReportsSelectsGiveTheSameRowsOnTheServer)
{
    TARVO_REQUIRE_DB_SERVER();
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    QString error;
    ASSERT_TRUE(LabData::Fill(folder.Path(), LabData::Small(), &error)) << error.toStdString();

    Db::Connection main, cell, mainServer, cellServer;
    main.Open(folder.MainDb());
    cell.Open(folder.CellDb());
    mainServer.OpenServer(TestDbServer::FreshDatabase());
    cellServer.OpenServer(TestDbServer::FreshDatabase());
    ASSERT_TRUE(Schema::CopyToServer(folder.MainDb(), mainServer, false, &error)) << error.toStdString();
    ASSERT_TRUE(Schema::CopyToServer(folder.CellDb(), cellServer, false, &error)) << error.toStdString();

    const auto expectSame = [](Db::Connection &file, Db::Connection &server, const QString &sql, const QVariantList &params) {
        QString expected, got;
        try {
            expected = Described(file.OpenRecordset(sql, params));
        } catch (const Db::Error &e) {
            ADD_FAILURE() << "file: " << e.Description().toStdString();
            return;
        }
        try {
            got = Described(server.OpenRecordset(sql, params));
        } catch (const Db::Error &e) {
            ADD_FAILURE() << "server: " << e.Description().toStdString() << "\n" << server.Translate(sql).toStdString();
            return;
        }
        EXPECT_EQ(got.toStdString(), expected.toStdString()) << server.Translate(sql).toStdString();
    };
    const QueryBench::Values values = QueryBench::Values::Read(main, cell);
    for (const QueryBench::Statement &s : QueryBench::Statements()) {
        SCOPED_TRACE(s.where);
        expectSame(s.cell ? cell : main, s.cell ? cellServer : mainServer, s.sql, s.params(values));
    }
    // The look-ups of the entry screens (F1), with the texts the screen
    // puts in.
    for (Db::Recordset help = main.OpenRecordset(QStringLiteral("Select frmName, Ctlname, Sql From Help")); !help.Eof();
         help.MoveNext()) {
        SCOPED_TRACE((help.Value(0).toString() + '.' + help.Value(1).toString()).toStdString());
        const QString sql = help.Value(2).toString()
                                .replace(QLatin1String("\"&Dated&\""), values.day.toString(QStringLiteral("M/d/yyyy")))
                                .replace(QLatin1String("\"&Ccode&\""), QLatin1String("C01"));
        expectSame(main, mainServer, sql, {});
    }
}

// The selects the screens and reports send give the same rows from a
// generated laboratory's files and from their copy on the server (a private
// one of this test program).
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

    const QueryBench::Values values = QueryBench::Values::Read(main, cell);
    for (const QueryBench::Statement &s : QueryBench::Statements()) {
        SCOPED_TRACE(s.where);
        const QVariantList params = s.params(values);
        Db::Connection &file = s.cell ? cell : main;
        Db::Connection &server = s.cell ? cellServer : mainServer;
        QString expected, got;
        try {
            expected = Described(file.OpenRecordset(s.sql, params));
        } catch (const Db::Error &e) {
            ADD_FAILURE() << "file: " << e.Description().toStdString();
            continue;
        }
        try {
            got = Described(server.OpenRecordset(s.sql, params));
        } catch (const Db::Error &e) {
            ADD_FAILURE() << "server: " << e.Description().toStdString() << "\n" << server.Translate(s.sql).toStdString();
            continue;
        }
        EXPECT_EQ(got.toStdString(), expected.toStdString()) << server.Translate(s.sql).toStdString();
    }
}

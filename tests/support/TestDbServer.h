#pragma once
// A database server of the test program's own: made in a temporary folder on
// first use, reachable only through a socket in that folder, stopped when the
// program ends. When the program runs as root the server runs as "nobody"
// (the server refuses root). Tests skip with the reason when no server can be
// made (the server's programs not installed).
#include <QString>

namespace TestDbServer {

// Whether a server is running; otherwise why not.
bool Available(QString *reason = nullptr);

// A connection string to a fresh, empty schema of its own on the server
// (one per call, so tests never see each other's tables).
QString FreshDatabase();

// A fresh schema holding the delivered laboratory database, as
// tarvo-makedb --server makes it: the main data (ADMIN's password given),
// the cell data, or both in one. A failure fails the test and gives an
// empty text.
enum class Laboratory { Main, Cell, Both };
QString FreshLaboratory(Laboratory parts, const QString &adminPassword = QStringLiteral("Tarvo-Test-1"));

// The server's own connection string (no schema chosen).
QString AdminConnection();

// Stops the server and starts it again on the same data, for tests of a
// server that goes away.
void Stop();
void Start();

} // namespace TestDbServer

#define TARVO_REQUIRE_DB_SERVER()                                                                   \
    do {                                                                                            \
        QString whyNot_;                                                                            \
        if (!TestDbServer::Available(&whyNot_))                                                     \
            GTEST_SKIP() << "No database server for this test: " << whyNot_.toStdString();          \
    } while (0)

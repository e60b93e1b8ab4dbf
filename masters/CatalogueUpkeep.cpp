/*
 * Runs two joined updates and then an update or insert of the centre LAB; a statement that throws
 * leaves before Commit.
 */
#include "masters/CatalogueUpkeep.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace Masters {

void UpkeepCatalogue(Db::Connection &db, const QString &firmName)
{
    Db::Transaction transaction(db);
    db.Execute(QStringLiteral("UPDATE TestItem INNER JOIN  Test  ON TestItem.TestID =Test.TestID  SET TestItem.TestCode = test.testcode"));
    db.Execute(QStringLiteral("UPDATE Kit INNER JOIN  Test  ON Kit.TestID =Test.TestID  SET Kit.TestCode = test.testcode"));
    // Decides between renaming and inserting: an update alone would change no row, without any
    // error, if the centre were missing.
    const bool hasLab = !db.OpenRecordset(QStringLiteral("Select CentreCode From Centre Where UCase(CentreCode) = 'LAB'")).Eof();
    if (hasLab)
        db.Execute(QStringLiteral("Update Centre Set CentreName = ? Where UCase(CentreCode) = 'LAB'"), {firmName});
    else
        db.Execute(QStringLiteral("Insert Into Centre (CentreCode, CentreName, Centretype) Values ('LAB', ?, 0)"), {firmName});
    transaction.Commit();
}

} // namespace Masters

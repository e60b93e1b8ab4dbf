/*
 * Opens catalogue queries in the SQL result window for bulk editing. A List value describes one
 * such window, and Show() runs its query and applies the caption, code rule, record source, column
 * widths and locks to the form. Revising the tests is the one case with a step afterwards: the
 * catalogue upkeep runs once the modal window has closed.
 */
#include "masters/ReviseLists.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/MainMenu.h"
#include "core/widgets/Frm_SqlResult.h"
#include "masters/CatalogueUpkeep.h"
#include "platform/prompt/Prompter.h"

#include <QVector>

namespace Masters {

namespace {

// Filled by position in the functions below, so a member moved or inserted here shifts their
// values.
struct List {
    QString sql;
    QString caption;
    QVector<int> widths;   // twips, from the first column on
    // Column numbers counted from 0, so {1, 4} locks the second and fifth; an empty list locks
    // none.
    QVector<int> locked;
    SqlResult::UniqueCode code;
    // Given when the columns come from more than one table. Its table names follow the order of
    // the selected columns: the normal values name Test twice, then TestItem three times, for five
    // columns.
    std::optional<SqlResult::Join> join;
};

// Shows the list modally; false when it has no rows or failed (shown).
bool Show(const List &list)
{
    return Globel::ShowSqlResultWith(list.sql, [&list](Frm_SqlResult &form, const Db::Recordset &rows) {
        form.setWindowTitle(list.caption);
        form.SetUniqueCode(list.code);
        form.SetRecordSource(list.sql, rows, list.join);
        // Columns past the end of widths get no width here: the normal values list selects five
        // columns and sets three.
        for (int c = 0; c < list.widths.size(); ++c)
            form.SetColumnWidth(c, list.widths.at(c));
        for (int c : list.locked)
            form.LockColumn(c);
    });
}

} // namespace

void ReviseTest()
{
    List list{QStringLiteral("SELECT * FROM rptReviseTest"),
              QStringLiteral("Revise TestList"),
              {1000, 3500, 1000, 1500, 3500, 1000},
              {1, 4},
              {QStringLiteral("Test"), QStringLiteral("TestCode")},
              std::nullopt};
    if (!Show(list))
        return;
    // The upkeep runs whether or not anything was edited. Its failure is shown here, so it does
    // not travel on to the menu that called the action.
    try {
        UpkeepCatalogue(Globel::Deredarion(), Globel::Settings.FirmName);
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

void ReviseDoctor()
{
    Show({QStringLiteral("SELECT * FROM RptReviseDoctor ORDER BY Doctor"),
          QStringLiteral("Revise Doctor List"),
          {1000, 2500, 2000, 2500, 3500, 1000, 1000},
          {1, 2, 3, 4, 5, 6},
          {QStringLiteral("Doctor"), QStringLiteral("DoctorCode")},
          std::nullopt});
}

void ReviseNormalValues()
{
    Show({QStringLiteral("SELECT Test.TestCode, Test.TestName, TestItem.ItemOrder, TestItem.Item, TestItem.NormalDefault "
                         "FROM Test INNER JOIN TestItem ON TestItem.TestID = Test.TestID "
                         "ORDER BY Test.TestCode, TestItem.ItemOrder"),
          QStringLiteral("Revise Normal values "),
          {1000, 3500, 1700},
          {},
          {QStringLiteral("Test"), QStringLiteral("TestCode")},
          SqlResult::Join{QStringLiteral("\"Test\" JOIN \"TestItem\" ON \"TestItem\".\"TestID\" = \"Test\".\"TestID\""),
                          {QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("TestItem"),
                           QStringLiteral("TestItem"), QStringLiteral("TestItem")}}});
}

void RegisterReviseLists()
{
    MainMenu::SetAction(QStringLiteral("Revisetest"), ReviseTest);
    MainMenu::SetAction(QStringLiteral("ReviseDoctor"), ReviseDoctor);
}

} // namespace Masters

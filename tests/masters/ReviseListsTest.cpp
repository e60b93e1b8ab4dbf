// The bulk-edit lists and the catalogue upkeep that follows "Revise Test".
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/widgets/Frm_SqlResult.h"
#include "masters/CatalogueUpkeep.h"
#include "masters/ReviseLists.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Value and db() go through the global connection, so they work only between SetUp and TearDown.
// The prompter member lives for the whole test and collects the message boxes that the tests read
// back.
class ReviseLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        // The firm name sits in the global settings, which outlast the fixture, so the old one is
        // kept here and put back in TearDown. CITY LAB is the name the tests then look for in
        // Centre.
        firmBefore = Globel::Settings.FirmName;
        Globel::Settings.FirmName = "CITY LAB";
    }
    void TearDown() override
    {
        Globel::Settings.FirmName = firmBefore;
        Globel::CloseDeredarions();
    }
    static QString Value(const QString &sql) { return Globel::GetValue(sql); }
    Db::Connection &db() { return Globel::Deredarion(); }

    // Runs `edit` on the list window once it is open, then closes it by
    // "E&xit"; *shown says whether it opened, with its caption.
    static void WhenOpen(const std::function<void(Frm_SqlResult *)> &edit, QString *caption)
    {
        // The shot is queued first and fires once an event loop runs, which is while the list
        // window is open, so WhenOpen has to be called before the Revise function. The lambda
        // copies `edit` but writes through the caption pointer, so the caller's string must still
        // exist when it fires. With no visible window the caption stays empty.
        QTimer::singleShot(0, [=] {
            Frm_SqlResult *form = Frm_SqlResult::Current();
            if (!form || !form->isVisible())
                return;
            *caption = form->windowTitle();
            edit(form);
            // Closing the window lets the Revise call return, so the checks after that call see
            // the finished edit.
            form->Cmd_Exit_Click();
        });
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    QString firmBefore;
};

TEST_F(ReviseLists, UpkeepCopiesTheCodesAndNamesOrAddsTheLaboratory)
{
    // The kit and the lines of test 2 hold OLD while the test itself holds RBC2, so finding RBC2
    // in them afterwards proves that the upkeep copied it from Test.
    db().Execute("Insert Into Kit (KitName, KitID, TestCode, TestID) Values ('K', 1, 'OLD', 2)");
    db().Execute("Update TestItem Set TestCode = 'OLD' Where TestID = 2");
    db().Execute("Update Test Set TestCode = 'RBC2' Where TestID = 2");
    Masters::UpkeepCatalogue(db(), "CITY LAB");
    EXPECT_EQ(Value("Select Count(*) From TestItem Where TestID = 2 And TestCode <> 'RBC2'"), "0");
    EXPECT_EQ(Value("Select TestCode From Kit"), "RBC2");
    EXPECT_EQ(Value("Select CentreName From Centre Where CentreCode = 'LAB'"), "CITY LAB");
    EXPECT_EQ(Value("Select Count(*) From Centre"), "1");

    // The laboratory's code is matched without regard to case: the row with 'lab' takes the new
    // name and no second row is added.
    db().Execute("Update Centre Set CentreCode = 'lab'");
    Masters::UpkeepCatalogue(db(), "OTHER");
    EXPECT_EQ(Value("Select Count(*) From Centre"), "1");
    EXPECT_EQ(Value("Select CentreName From Centre"), "OTHER");

    // With no laboratory row left to rename, the upkeep has to insert one, of Centretype 0.
    // Joining both columns checks them in one value.
    db().Execute("Delete From Centre");
    Masters::UpkeepCatalogue(db(), "NEW FIRM");
    EXPECT_EQ(Value("Select CentreName & '/' & Centretype From Centre Where CentreCode = 'LAB'"), "NEW FIRM/0");
}

TEST_F(ReviseLists, AnEmptyTestListOpensNothingAndChangesNothing)
{
    // STALE and KEPT are marks that the upkeep would overwrite, so finding them untouched shows
    // that it did not run.
    db().Execute("Update TestItem Set TestCode = 'STALE'");
    db().Execute("Update Centre Set CentreName = 'KEPT'");
    db().Execute("Delete From Test");
    QString caption;
    WhenOpen([](Frm_SqlResult *) {}, &caption);
    Masters::ReviseTest();
    // If no window ran an event loop, the shot is still pending with a pointer to the local
    // caption. It is made to fire here, before the caption is checked and goes out of scope.
    QApplication::processEvents();
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_EQ(Value("Select Count(*) From TestItem Where TestCode <> 'STALE'"), "0");
    EXPECT_EQ(Value("Select CentreName From Centre"), "KEPT");
    EXPECT_TRUE(prompter.Boxes().isEmpty());
}

TEST_F(ReviseLists, AChangedCodeReachesTheTestsLinesAndTheLaboratoryIsNamed)
{
    QString caption;
    WhenOpen(
        [](Frm_SqlResult *form) {
            QAbstractItemModel *model = form->DataGrid1()->model();
            EXPECT_EQ(model->columnCount(), 6);
            EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
            EXPECT_FALSE(model->flags(model->index(0, 4)) & Qt::ItemIsEditable);
            EXPECT_TRUE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
            // PLTHEMO is the second by code.
            EXPECT_EQ(model->data(model->index(1, 0)).toString(), "PLTHEMO");
            // Row 1 is made current before its cell is written. The new code must reach Test
            // before the upkeep runs, because the upkeep copies it from there to the lines of
            // TestID 3.
            form->DataGrid1()->setCurrentIndex(model->index(1, 0));
            model->setData(model->index(1, 0), "PLT2");
        },
        &caption);
    Masters::ReviseTest();
    EXPECT_EQ(caption, "Revise TestList");
    EXPECT_EQ(Value("Select Count(*) From TestItem Where TestID = 3 And TestCode <> 'PLT2'"), "0");
    // The count of differing lines would be 0 for a test without lines too, so this makes sure
    // that test 3 has some.
    EXPECT_NE(Value("Select Count(*) From TestItem Where TestID = 3"), "0");
    EXPECT_EQ(Value("Select CentreName From Centre Where CentreCode = 'LAB'"), "CITY LAB");
}

TEST_F(ReviseLists, ADuplicateCodeIsRefusedWithItsMessage)
{
    QString caption;
    WhenOpen(
        [](Frm_SqlResult *form) {
            QAbstractItemModel *model = form->DataGrid1()->model();
            // The third row by code is given another test's code in small letters. It must still
            // clash with HEMO, and the refused row must keep RBCHEMO.
            form->DataGrid1()->setCurrentIndex(model->index(2, 0));
            model->setData(model->index(2, 0), "hemo");
        },
        &caption);
    Masters::ReviseTest();
    // Stops the test here if no box came, since the next line reads the first one by index.
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_NE(prompter.Boxes()[0].text.indexOf("HEMO"), -1);
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'HEMO'"), "1");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'RBCHEMO'"), "1");
}

TEST_F(ReviseLists, TheDoctorAndNormalValueListsOpenWithTheirShapes)
{
    // Amit is stored second but comes first both by code and by name, so finding him in row 0
    // shows that the list is not in DoctorID order.
    db().Execute("Insert Into Doctor (DoctorID, DoctorCode, Doctor) Values (1, 'D2', 'Zed'), (2, 'D1', 'Amit')");
    QString caption;
    WhenOpen(
        [](Frm_SqlResult *form) {
            QAbstractItemModel *model = form->DataGrid1()->model();
            EXPECT_EQ(model->columnCount(), 7);
            EXPECT_EQ(model->data(model->index(0, 1)).toString(), "Amit");
            for (int c = 1; c < 7; ++c)
                EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable) << c;
            form->DataGrid1()->setCurrentIndex(model->index(0, 0));
            model->setData(model->index(0, 0), "A1");
        },
        &caption);
    Masters::ReviseDoctor();
    EXPECT_EQ(caption, "Revise Doctor List");
    // DoctorID 2 is Amit, so the edit went to the doctor shown in the row and not to the first one
    // stored.
    EXPECT_EQ(Value("Select DoctorCode From Doctor Where DoctorID = 2"), "A1");

    // A shot serves one window only, so the second list needs its own. The caption is reused and
    // overwritten.
    WhenOpen(
        [](Frm_SqlResult *form) {
            QAbstractItemModel *model = form->DataGrid1()->model();
            EXPECT_EQ(model->columnCount(), 5);
            form->DataGrid1()->setCurrentIndex(model->index(0, 4));
            model->setData(model->index(0, 4), "0 - 1");
        },
        &caption);
    Masters::ReviseNormalValues();
    EXPECT_EQ(caption, "Revise Normal values ");
    // A count of 1 shows that the new text reached the edited line and no other.
    EXPECT_EQ(Value("Select Count(*) From TestItem Where NormalDefault = '0 - 1'"), "1");
}

} // namespace

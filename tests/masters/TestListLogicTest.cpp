/*
 * Checks that the store of ticked tests gives their IDs as a comma-separated list in the order of
 * ticking, and an empty one when nothing is ticked.
 */
#include "masters/TestListLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class TestListStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        auto &db = Globel::Deredarion();
        // The IDs are out of numerical order, so a result sorted by ID would show.
        for (int id : {12, 40, 7})
            db.Execute("Insert Into Test (TestID, TestCode, TestName, TestType, GroupID) Values (?, ?, ?, 0, 1)",
                       {id, QString("T%1").arg(id), QString("Test %1").arg(id)});
    }
    void TearDown() override { Globel::CloseDeredarions(); }
    TestProgramFolder folder;
};

TEST_F(TestListStoreTest, TicksInTheirOrderWithoutUntickedOrDeletedTests)
{
    TestList::Store store;
    EXPECT_EQ(store.Result(), "");
    // 12, 40 and 7 are ticked and 12 is unticked again, which leaves 40,7. The unknown 999 is
    // accepted without an error but does not appear in the result.
    store.AddChosenTest("12");
    store.AddChosenTest("40");
    store.RemoveChosenTest("12");
    store.AddChosenTest("7");
    store.AddChosenTest("999");  // no such test
    EXPECT_EQ(store.Result(), "40,7");
    EXPECT_TRUE(store.Contains("40"));
    EXPECT_FALSE(store.Contains("12"));
    EXPECT_EQ(store.Rows().first().first, "1");
}

} // namespace

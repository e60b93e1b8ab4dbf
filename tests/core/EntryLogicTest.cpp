// The fixed steps of the entry-screen logic: a refusal carries its text and
// channel, a failure anywhere in a save undoes all of it, a delete needs its
// confirmation.
#include "SaverFixture.h"

#include "core/EntryLogic.h"
#include "platform/db/Connection.h"

namespace {

Entry::Bindings FixtureBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("Fixture");
    b.fields = {{"DoctorID"}, {"DoctorCode"}, {"Doctor"}, {"Rate"}, {"Dated", Entry::Kind::Masked},
                {"Shown", Entry::Kind::Text, false}};
    return b;
}

class FixtureLogic : public Entry::Logic {
public:
    FixtureLogic() : Logic(FixtureBindings()) {}
    QString extraSql;  // a statement run after the row: the third one in edit mode
    bool Validate() override
    {
        if (Fields["DoctorCode"].isEmpty())
            return Refuse("Please fill Doctor Code ", Entry::Channel::Status, "DoctorCode");
        return true;
    }
    Globel::SaveStatus Write(Db::Connection &db) override
    {
        const auto status = SaveFields({{"Active", 1}}, "Delete From Fixture Where DoctorID = ?",
                                       {Fields["DoctorID"].toInt()});
        if (status == Globel::SaveStatus::Saved && !extraSql.isEmpty())
            db.Execute(extraSql);
        return status;
    }
    void Remove(Db::Connection &db) override
    {
        db.Execute("Delete From Fixture Where DoctorID = ?", {Fields["DoctorID"].toInt()});
    }
};

class EntryLogicTest : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        InsertRow(1, "D1", "Old Name", 10, QDate(2024, 6, 4));
        logic.Refresh();
    }
    void Edit(const QString &name)
    {
        logic.SetEditMode();
        logic.Fields["DoctorID"] = "1";
        logic.Fields["DoctorCode"] = "D1";
        logic.Fields["Doctor"] = name;
        logic.Fields["Dated"] = "05/06/2024";
    }
    FixtureLogic logic;
};

} // namespace

TEST_F(EntryLogicTest, SavedRowReplacesTheOldOneAndRefreshes)
{
    Edit("O'Neil");
    const Entry::Outcome outcome = logic.Save();
    EXPECT_TRUE(outcome.Done());
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Globel::GetValue("Select Doctor From Fixture Where DoctorID = 1"), "O`Neil");
    EXPECT_EQ(Globel::GetValue("Select Day(Dated) From Fixture Where DoctorID = 1"), "5");
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);  // Saved() refreshed the screen
    EXPECT_TRUE(logic.Fields["Doctor"].isEmpty());
    // The stored form of a typed key.
    EXPECT_EQ(Entry::Logic::Key(" o'neil "), "O`NEIL");
}

TEST_F(EntryLogicTest, RefusalCarriesItsTextChannelAndFocus)
{
    Edit("New");
    logic.Fields["DoctorCode"].clear();
    const Entry::Outcome outcome = logic.Save();
    EXPECT_EQ(outcome.status, Globel::SaveStatus::Refused);
    EXPECT_EQ(outcome.text, "Please fill Doctor Code ");
    EXPECT_EQ(outcome.channel, Entry::Channel::Status);
    EXPECT_EQ(prompter.StatusText(), "Please fill Doctor Code \r");  // as the message routine shows it
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(logic.TakeFocus(), "DoctorCode");
    EXPECT_EQ(Globel::GetValue("Select Doctor From Fixture Where DoctorID = 1"), "Old Name");
}

TEST_F(EntryLogicTest, FailureInTheThirdStatementLeavesEveryTableAsItWas)
{
    // Edit mode: the delete, the insert, then a statement the database refuses.
    Edit("Half Saved");
    logic.extraSql = "Insert Into Nowhere Values (1)";
    const Entry::Outcome outcome = logic.Save();
    EXPECT_EQ(outcome.status, Globel::SaveStatus::Failed);
    EXPECT_TRUE(outcome.text.contains("Nowhere")) << outcome.text.toStdString();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{outcome.text});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Globel::GetValue("Select Doctor From Fixture Where DoctorID = 1"), "Old Name");
    EXPECT_EQ(Globel::Deredarion().TransactionLevel(), 0);
    EXPECT_EQ(programEnds, 0);  // not a failure of the generic saver
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Edit);  // the entry stays on the screen
    EXPECT_EQ(logic.Fields["Doctor"], "Half Saved");
}

TEST_F(EntryLogicTest, DeleteNeedsEditModeAndTheConfirmation)
{
    EXPECT_FALSE(logic.Delete().Done());  // add mode: nothing asked
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    Edit("Old Name");
    prompter.Answer(Forms::Answer::Cancel);
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_EQ(Count(), 1);
    prompter.Answer(Forms::Answer::Ok);
    EXPECT_TRUE(logic.Delete().Done());
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);
}

TEST(EntryValues, UnboundNameIsRefusedLoudly)
{
    Entry::Values values(FixtureBindings().fields);
    values["doctorcode"] = "D1";
    EXPECT_EQ(values["DoctorCode"], "D1");
    EXPECT_THROW(values["DoctorCod"], std::out_of_range);
}

#pragma once
// A seeded program folder with the booking logic on it, the clock set to a
// fixed day and the user "Admin" logged in.
#include "booking/BookingLogic.h"
#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class BookingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::Settings = Globel::SettingsRecord();
        Globel::Settings.UserCode = "Admin";
        Globel::Settings.CompanyCode = "C01";
        logic.Cmd_Cancel_Click();
        prompter.Clear();
    }
    void TearDown() override
    {
        Globel::CloseDeredarions();
        Globel::Settings = Globel::SettingsRecord();
    }

    static void Run(const QString &sql, const QVariantList &params = {})
    {
        Globel::Deredarion().Execute(sql, params);
    }
    static QString Value(const QString &sql, const QVariantList &params = {})
    {
        return Globel::GetValue(sql, params);
    }
    static int Count(const QString &table)
    {
        return Value("Select Count(*) From " + table).toInt();
    }
    // A stored booking of the date with its RegNo, code and centre.
    static void Store(int id, const QString &dated, int regNo, int code, const QString &centre = "LAB",
                      const QVariant &crNo = QVariant())
    {
        Run("Insert Into Booking (BookingID, Dated, RegNo, BookingCode, CentreCode, CRNo, Patient) "
            "Values (?, ?, ?, ?, ?, ?, 'Stored')",
            {id, QDate::fromString(dated, "dd/MM/yyyy"), regNo, code, centre, crNo});
    }
    // A new booking typed on the refreshed screen, with the given tests.
    void Type(const QStringList &codes = {"WBCHEMO", "RBCHEMO"}, const QString &patient = "Ravi Kumar")
    {
        logic.Fields["Patient"] = patient;
        logic.Fields["AgeYear"] = "34";
        for (int i = 0; i < Booking::QuickTests; ++i)
            if (logic.Grid.Quick[i])
                logic.Chk_Test_Click(i, false);
        logic.Grid.Clear();
        for (const QString &code : codes)
            logic.Grid.EnterCode(code);
    }
    // Rows of the booking tables and the BookingID series, to see that a
    // refused save changed nothing.
    static QString Snapshot()
    {
        QStringList parts;
        for (const char *t : {"Booking", "BookingItem", "PatientTest", "Work", "Receipt"})
            parts << QString::number(Count(t));
        parts << Value("Select CounterValue From CounterProfile Where CounterName = 'BookingID'");
        return parts.join('/');
    }

    Globel::ScopedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Booking::Logic logic;
};

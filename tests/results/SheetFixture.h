/*
 * Fills a scratch database row by row and loads result sheets from it, for the tests that derive
 * from SheetFixture. SetUp opens the database, the Add helpers insert rows through Exec, and
 * LoadByRegNo or LoadByCode then runs Sheet::Load on them. The global settings are shared state: a
 * test sets them before a load, since the load helpers copy PrintRefValues into the request, and
 * TearDown puts the saved copy back.
 */
#pragma once
// A small catalogue and bookings for the result-sheet tests.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"
#include "results/SheetLoader.h"
#include "tests/support/TestProgramFolder.h"

class SheetFixture : public ::testing::Test {
protected:
    // Bookings and saved results are written under this date and LoadByRegNo asks for it, so both
    // sides must keep using the one constant.
    static inline const QDate Day = QDate(2026, 3, 14);

    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        // Copied once the database is open, so TearDown restores the settings as they stood when
        // the test body began.
        savedSettings = Globel::Settings;
    }
    void TearDown() override
    {
        Globel::Settings = savedSettings;
        Globel::CloseDeredarions();
    }

    static void Exec(const QString &sql, const QVariantList &params = {})
    {
        Globel::Deredarion().Execute(sql, params);
    }

    static void AddTest(int id, const QString &code, const QString &resultPass = QString(),
                        const QString &printRef = "No")
    {
        // The code doubles as the name. resultPass is the foot-note text, and printRef "Yes" keeps
        // the foot-note even while PrintRefValues is off.
        Exec("Insert Into Test (TestID, TestCode, TestName, ResultPass, PrintRefValue) Values (?, ?, ?, ?, ?)",
             {id, code, code, resultPass, printRef});
    }
    // A result line: the default value, the default and the male range.
    static void AddItem(int testId, int order, const QString &item, const QString &value = QString(),
                        const QString &normalDefault = QString(), const QString &normalMale = QString(),
                        const QString &formula = QString(), const QString &helpCode = QString())
    {
        Exec("Insert Into TestItem (TestID, ItemOrder, Item, TestValue, Unit, NormalDefault, NormalMale, Formula, "
             "HelpCode) Values (?, ?, ?, ?, 'g/dL', ?, ?, ?, ?)",
             {testId, order, item, value, normalDefault, normalMale, formula, helpCode});
    }
    static void AddProfile(int profileId, const QList<int> &members)
    {
        // A profile is itself a row in Test, so 9100 becomes PROF9100; its members hang on it in
        // TestProfile, numbered from 1 in list order.
        AddTest(profileId, "PROF" + QString::number(profileId));
        int order = 1;
        for (int member : members)
            Exec("Insert Into TestProfile (TestID, ItemOrder, TestProfileItemID) Values (?, ?, ?)",
                 {profileId, order++, member});
    }
    // A booking of a 30-year-old man; tests with IsOk.
    static void AddBooking(int bookingId, int regNo, const QList<std::pair<int, int>> &tests,
                           const QString &sex = "M", int ageYear = 30)
    {
        // BookingCode is 700 more than the id: booking 1 gets 701, so a mix-up of the two shows.
        Exec("Insert Into Booking (BookingID, BookingCode, RegNo, Dated, Patient, Doctor, Remark, AgeDay, AgeMonth, "
             "AgeYear, Sex) Values (?, ?, ?, ?, 'Ravi Kumar', 'Dr Sen', 'note', 0, 0, ?, ?)",
             {bookingId, 700 + bookingId, regNo, Day, ageYear, sex});
        int order = 1;
        for (const auto &[testId, isOk] : tests)
            Exec("Insert Into BookingItem (BookingID, ItemOrder, TestID, IsOk) Values (?, ?, ?, ?)",
                 {bookingId, order++, testId, isOk});
    }
    // A saved result line.
    static void AddResult(int bookingId, int order, int testId, const QString &value, const QVariant &profile = {},
                          const QString &fill = "1")
    {
        // RegNo is 1 whatever the booking holds; the rows are tied to it by BookingID. The names
        // "Saved 1", "Saved 2" tell them from catalogue lines.
        Exec("Insert Into TestResult (BookingID, RegNo, Dated, ItemOrder, TestID, Item, TestValue, IsFill, "
             "TestProfileTestID) Values (?, 1, ?, ?, ?, ?, ?, ?, ?)",
             {bookingId, Day, order, testId, "Saved " + QString::number(order), value, fill, profile});
    }

    static Sheet::Data LoadByRegNo(int regNo, Sheet::Screen screen = Sheet::Screen::ResultEntry)
    {
        Sheet::LoadRequest request;
        request.screen = screen;
        request.key = Sheet::Key::RegNo;
        request.regNo = QString::number(regNo);
        request.dated = Day;
        request.printRefValues = Globel::Settings.PrintRefValues;
        Sheet::Data data;
        // EXPECT, because ASSERT returns no value and would not compile here; after a failure the
        // caller still gets the data as it stands.
        EXPECT_EQ(Sheet::Load(request, data), Sheet::LoadEnd::Loaded);
        return data;
    }
    static Sheet::Data LoadByCode(int bookingId, Sheet::Screen screen = Sheet::Screen::ResultEntry,
                                  bool ageBands = false, const QString &sexBox = QString())
    {
        // The key is the BookingID, not the BookingCode, and no date is needed with it.
        Sheet::LoadRequest request;
        request.screen = screen;
        request.key = Sheet::Key::BookingId;
        request.bookingId = QString::number(bookingId);
        request.printRefValues = Globel::Settings.PrintRefValues;
        request.ageBands = ageBands;
        request.sexBox = sexBox;
        Sheet::Data data;
        EXPECT_EQ(Sheet::Load(request, data), Sheet::LoadEnd::Loaded);
        return data;
    }
    static QStringList Column(const Sheet::Data &data, int col)
    {
        QStringList cells;
        for (const Sheet::Line &line : data.lines)
            cells << line.cells.at(col);
        return cells;
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Globel::SettingsRecord savedSettings;
};

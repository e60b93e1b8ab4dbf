// The day's main road, with the main data in the file and on a database
// server as TarvoLab.ini puts it there: log in, a haemogram booked on the
// booking screen, its values typed on result entry, saved and printed. Both
// engines must leave the same rows.
#include "analyser/AnalyserScreens.h"
#include "booking/Frm_Booking.h"
#include "core/Clock.h"
#include "platform/print/PrintBackend.h"
#include "results/Frm_TestResult.h"
#include "results/ResultSheet.h"
#include "tests/results/SaveAndPrint.h"
#include "tests/support/EntryScreenFixture.h"
#include "tests/support/TestDbServer.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum class Engine { File, Server };

class MainRoadTest : public EntryScreenFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        const bool onServer = GetParam() == Engine::Server;
        if (onServer)
            TARVO_REQUIRE_DB_SERVER();
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        ASSERT_TRUE(settings.IsValid());
        QByteArray lines = "\n[Printer]\nLaserPdf=" + folder.FilePath("laser.pdf").toUtf8() + "\n";
        if (onServer) {
            server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Both,
                                                   QString::fromLatin1(TestProgramFolder::AdminPassword));
            ASSERT_FALSE(server.isEmpty());
            lines += "[Database]\nServer=" + server.toUtf8() + "\nCellServer=" + server.toUtf8() + "\n";
        }
        QFile ini(folder.FilePath("TarvoLab.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(lines);
        ini.close();
        Print::SetBackend(nullptr);
        Globel::OpenDatabase();  // as the program starts
        ASSERT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
        ASSERT_EQ(Globel::Deredarion().IsServer(), onServer);
        Forms::ScreenRegistry::Instance().Reset();
        RegisterScreens();
    }
    void RegisterScreens() override
    {
        Booking::RegisterScreens();
        Results::RegisterScreens();
        Analyser::RegisterScreens();
    }

    // What another program sees: the first column of every row, joined by
    // " / " ("" for no row).
    QString Stored(const QString &sql) const
    {
        Db::Connection fresh;
        if (server.isEmpty())
            fresh.Open(folder.MainDb());
        else
            fresh.OpenServer(server);
        QStringList rows;
        for (Db::Recordset rs = fresh.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            rows << Globel::NullToText(rs.Value(0));
        return rows.join(QStringLiteral(" / "));
    }

    // The list the key opens on the registration number, booking 1 chosen
    // from it: the bookings it listed.
    QStringList PickBooking(Frm_TestResult *form, int key)
    {
        QStringList listed;
        form->findChild<QLineEdit *>("RegNo")->setFocus();
        PickWhenOpen("1", nullptr, &listed);
        Key(key);
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
        return listed;
    }

    // Enter down the result column to the sheet's blank row.
    static void ToBlankRow(FlexGrid *grid)
    {
        for (int k = 0; k < grid->Rows() && grid->Row() < grid->Rows() - 1 && Focused() == "Txt_GrdTestResult"; ++k)
            Enter();
        ASSERT_EQ(grid->Row(), grid->Rows() - 1);
    }

    QString server;
    Globel::ScopedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
};

} // namespace

TEST_P(MainRoadTest, AHaemogramBookedTypedSavedAndPrinted)
{
    const QString counter = Stored("Select CounterValue From CounterProfile Where CounterName = 'BookingID'");

    // The booking, typed through the header and saved from the last box.
    auto *booking = OpenFromMenu<Frm_Booking>("booking", "Frm_Booking");
    ASSERT_NE(booking, nullptr) << Boxes();
    QApplication::processEvents();
    ASSERT_EQ(Focused(), "RegNo");
    EXPECT_EQ(booking->findChild<QLineEdit *>("RegNo")->text(), "1");
    Enter();
    ASSERT_EQ(Focused(), "Careof");
    Enter(2);
    ASSERT_EQ(Focused(), "Patient");
    Type("ravi kumar");
    Enter();
    Type("34");
    Enter();
    ASSERT_EQ(Focused(), "SampleBy");
    Enter(2);
    ASSERT_EQ(Focused(), "DoctorCode");
    Enter();
    Type("dr. rao");
    Enter();
    ASSERT_EQ(Focused(), "Sample");
    Enter();  // saves
    ASSERT_EQ(Stored("Select Patient & '|' & RegNo & '|' & BookingCode & '|' & Format(Dated, 'dd/mm/yyyy') "
                     "From Booking"),
              "Ravi Kumar|1|1|10/03/2026")
        << Boxes();
    EXPECT_EQ(Stored("Select TestCode & '|' & Rate From BookingItem Where BookingID = 1"), "HEMO|250");
    EXPECT_EQ(Stored("Select CounterValue From CounterProfile Where CounterName = 'BookingID'"),
              QString::number(counter.toInt() + 1));
    EXPECT_EQ(booking->Logic().EntryMode, Booking::Mode::Edit);

    // Result entry: the booking from the day's list, two values typed, then
    // Enter on the blank row saves (Yes) and prints (Yes).
    auto *result = OpenFromMenu<Frm_TestResult>("TestResult", "Frm_TestResult");
    ASSERT_NE(result, nullptr) << Boxes();
    QApplication::processEvents();
    EXPECT_EQ(PickBooking(result, Qt::Key_F1), QStringList({"1"})) << Boxes();
    ASSERT_EQ(result->findChild<QLineEdit *>("Patient")->text(), "Ravi Kumar");
    ASSERT_EQ(Focused(), "Txt_GrdTestResult");
    FlexGrid *grid = result->Sheet()->Grid();
    Type("7.5");
    Enter();
    Type("30");
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToBlankRow(grid));
    SaveAndPrintWithYesYes(prompter, folder.FilePath("laser.pdf"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Stored("Select IsOk & '|' & IsPrinted From BookingItem Where BookingID = 1"), "1|1");
    EXPECT_EQ(Stored("Select ItemOrder & ' ' & Item & '=' & TestValue & ' ' & RegNo & ' ' & "
                     "Format(Dated, 'dd/mm/yyyy') From TestResult Where BookingID = 1 And IsFill = 1 "
                     "Order By ItemOrder").toStdString(),
              "1 Total Leucocyte Count=7.5 1 10/03/2026 / 2 Lymphocytes=30 1 10/03/2026");
    EXPECT_EQ(Stored("Select Booking & '|' & Printing From Work Where BookingID = 1 Order By Printing"),
              "ADMIN| / |ADMIN");
    EXPECT_EQ(result->findChild<QLineEdit *>("BookingID")->text(), "");

    // F2 lists it among the completed ones and loads it to be changed.
    EXPECT_EQ(PickBooking(result, Qt::Key_F2), QStringList({"1"})) << Boxes();
    EXPECT_EQ(result->SaveButton()->text(), "&Update") << Boxes();
    ASSERT_EQ(grid->Rows(), 21) << Boxes();
    EXPECT_EQ(grid->TextMatrix(1, 4) + "|" + grid->TextMatrix(2, 4), "7.5|30");

    // A value corrected and saved again (Yes), not printed this time (Cancel).
    ASSERT_EQ(Focused(), "Txt_GrdTestResult");
    EXPECT_EQ(grid->Row(), 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("8.2");
    ASSERT_NO_FATAL_FAILURE(ToBlankRow(grid));
    prompter.Answer(Forms::Answer::Yes);
    prompter.Answer(Forms::Answer::Cancel);
    Enter();
    EXPECT_EQ(prompter.BoxTexts().size(), 4) << Boxes();
    EXPECT_EQ(Stored("Select TestValue From TestResult Where BookingID = 1 And IsFill = 1 Order By ItemOrder"),
              "8.2 / 30");
    EXPECT_EQ(Stored("Select IsOk & '|' & IsPrinted From BookingItem Where BookingID = 1"), "1|1");
}

INSTANTIATE_TEST_SUITE_P(Engines, MainRoadTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return info.param == Engine::File ? "File" : "Server";
                         });

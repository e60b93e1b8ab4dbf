/*
 * Checks the serial line setup from the stored row to the open port. Cls_CellSettings reads and
 * writes the row through the database it is given, and Frm_CellSettings shows the values in combo
 * boxes and stores them on OK. FakeCellDatabase stands in for the database: `row` holds the
 * values, `writes` the names of the stored columns in order. A test fills the row before it builds
 * the form, which shows the values from the start. The last test goes through the main window to
 * see the port opened again.
 */
#include "QtPrint.h"
#include "FakeCellDatabase.h"
#include "LinkFixture.h"
#include "link/Cls_CellSettings.h"
#include "link/Frm_CellSettings.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/serial/CommPort.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The form asks this function which ports exist. Answering no for all keeps the tests independent
// of the ports of the machine they run on.
bool noPorts(int) { return false; }

QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST(CellSettings, TheWindowShowsTheStoredValues)
{
    FakeCellDatabase db;
    db.row["portno"] = 7;
    // Flow control is stored as a number and shown as text: 3 appears as RTS(XOn/XOff), and
    // XOn/XOff is stored as 1 in the OK test.
    db.row["FlowControls"] = 3;
    Cls_CellSettings settings(db);
    Frm_CellSettings form(settings, noPorts);
    EXPECT_EQ(form.windowTitle(), "Machine Setup");
    EXPECT_EQ(form.Cmb_ComPort()->count(), 0);
    EXPECT_EQ(form.Cmb_ComPort()->currentText(), "7"); // stands in the box though not in the list
    EXPECT_EQ(entries(form.Cmb_BaudRate()), QStringList({"110", "300", "600", "1200", "2400", "9600", "14400",
                                                         "19200", "28800", "38400", "56000", "128000", "256000"}));
    // Index 5, counted from 0, is 9600. The test has not set the rate, so this is the value the
    // fake row starts with.
    EXPECT_EQ(form.Cmb_BaudRate()->currentIndex(), 5);
    EXPECT_EQ(form.Cmb_Parity()->currentText(), "None");
    EXPECT_EQ(form.Cmb_DataBit()->currentText(), "8");
    EXPECT_EQ(form.Cmb_Stopbits()->currentText(), "1");
    EXPECT_EQ(form.Cmb_FlowControl()->currentText(), "RTS(XOn/XOff)");

    Frm_CellSettings some(settings, [](int n) { return n == 3 || n == 12; });
    EXPECT_EQ(entries(some.Cmb_ComPort()), QStringList({"3", "12"}));
    EXPECT_EQ(some.Cmb_ComPort()->currentText(), "7");
}

TEST(CellSettings, ParityIsMatchedWholeThenByItsBeginningWithCase)
{
    // "E" is the beginning of Even and finds it, "e" does not because case counts. "Nothing" is
    // longer than None and no beginning of any choice, so the box stays empty.
    const struct { const char *stored; const char *shown; } cases[] = {
        {"Even", "Even"}, {"E", "Even"}, {"e", ""}, {"S", "Space"}, {"Nothing", ""}, {"", ""},
    };
    for (const auto &c : cases) {
        FakeCellDatabase db;
        db.row["parity"] = c.stored;
        // The rate has to match exactly: 9601 selects nothing, not the nearest rate.
        db.row["Baudrate"] = "9601";
        Cls_CellSettings settings(db);
        Frm_CellSettings form(settings, noPorts);
        EXPECT_EQ(form.Cmb_Parity()->currentText(), c.shown) << c.stored;
        EXPECT_EQ(form.Cmb_BaudRate()->currentIndex(), -1); // no match, no choice
    }
}

TEST(CellSettings, OkStoresTheChoicesInItsOrderAndSkipsARefusedOne)
{
    FakeCellDatabase db;
    Cls_CellSettings settings(db);
    Serial::CommPort port;
    settings.SetPort(&port);
    Frm_CellSettings form(settings, noPorts);
    // With no ports in the list the number can only be typed in.
    form.Cmb_ComPort()->setEditText("4");
    form.Cmb_BaudRate()->setCurrentText("19200");
    form.Cmb_DataBit()->setCurrentText("4"); // the port has no 4-bit characters
    form.Cmb_FlowControl()->setCurrentText("XOn/XOff");
    form.Cmb_Parity()->setCurrentText("Odd");
    form.Cmb_Stopbits()->setCurrentText("2");
    QTest::mouseClick(form.findChild<QPushButton *>("Cmd_Ok"), Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The columns are written in the form's own order, not in the order the boxes were changed
    // above. The refused databits is missing and keeps its 8, but it stops neither the later
    // columns nor the closing with OK.
    EXPECT_EQ(db.writes, QStringList({"Baudrate", "portno", "FlowControls", "parity", "stopbits"}));
    EXPECT_EQ(db.row["Baudrate"].toString(), "19200");
    EXPECT_EQ(db.row["portno"].toInt(), 4);
    EXPECT_EQ(db.row["databits"].toString(), "8");
    EXPECT_EQ(db.row["FlowControls"].toInt(), 1);
    EXPECT_EQ(db.row["parity"].toString(), "Odd");
    EXPECT_EQ(db.row["stopbits"].toString(), "2");
}

TEST(CellSettings, RestoreDefaultThenCancelChangesNothing)
{
    FakeCellDatabase db;
    db.row = {{"portno", 5}, {"Baudrate", "1200"}, {"parity", "Even"},
              {"databits", "7"}, {"stopbits", "2"}, {"FlowControls", 2}};
    const auto before = db.row;
    Cls_CellSettings settings(db);
    Frm_CellSettings form(settings, noPorts);
    // The defaults only go into the boxes; the row is written by OK alone. The button is looked up
    // by its object name, so this spelling has to match the form's.
    QTest::mouseClick(form.findChild<QPushButton *>("Cmd_RetstoreDefault"), Qt::LeftButton);
    EXPECT_EQ(form.Cmb_BaudRate()->currentText(), "9600");
    EXPECT_EQ(form.Cmb_Parity()->currentText(), "None");
    EXPECT_EQ(form.Cmb_Stopbits()->currentText(), "1");
    EXPECT_EQ(form.Cmb_DataBit()->currentText(), "8");
    EXPECT_EQ(form.Cmb_FlowControl()->currentText(), "None");
    EXPECT_EQ(form.Cmb_ComPort()->currentText(), "5"); // left as it was
    QTest::mouseClick(form.findChild<QPushButton *>("Cmd_Cancel"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(db.writes.isEmpty());
    EXPECT_EQ(db.row, before);
}

TEST(CellSettings, RefusedValuesAreNotStored)
{
    FakeCellDatabase db;
    Cls_CellSettings settings(db);
    Serial::CommPort port;
    settings.SetPort(&port);
    // A refused value returns false before any column is written, as the empty `writes` below
    // shows.
    EXPECT_FALSE(settings.SetMachineSettings(1, "abc"));
    EXPECT_FALSE(settings.SetMachineSettings(1, "0"));
    EXPECT_FALSE(settings.SetMachineSettings(6, "4"));
    EXPECT_FALSE(settings.SetMachineSettings(2, "fast"));
    EXPECT_TRUE(settings.SetMachineSettings(9, "x")); // only the row is saved
    EXPECT_TRUE(db.writes.isEmpty());
    EXPECT_EQ(settings.MachineSettings(9), "");

    // Without a record both directions fail: writing returns false, and reading returns an empty
    // text and gives the reason through `error`.
    db.hasRow = false;
    EXPECT_FALSE(settings.SetMachineSettings(1, "2"));
    QString error;
    EXPECT_EQ(settings.MachineSettings(1, &error), "");
    EXPECT_EQ(error, "No current record.");
}

TEST(CellSettings, AfterOkThePortIsOpenAgainWithTheFixedLineSettings)
{
    LinkFolder folder;
    ASSERT_TRUE(folder.Analyser().IsOpen());
    FakeCellDatabase db;
    db.row["portno"] = 2;
    Cls_CellSettings settings(db);
    Frm_TarvoDeredar window(db, settings);
    window.SetExecutablePath(QString());
    QString error;
    ASSERT_TRUE(window.Form_Load(&error));
    EXPECT_FALSE(window.MSComm1().PortOpen()); // port 2 has no device

    bool clicked = false;
    // The click below waits until the dialog is closed, so the answer must be queued beforehand.
    // For the same reason the lambda may refer to the local variables: they still exist when it
    // runs.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<Frm_CellSettings *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->Cmb_ComPort()->setEditText("1");
        form->Cmb_BaudRate()->setCurrentText("19200");
        form->Cmb_Parity()->setCurrentText("Even");
        QTest::mouseClick(form->findChild<QPushButton *>("Cmd_Ok"), Qt::LeftButton);
        clicked = true;
    });
    window.Cmd_MachineSetup_Click();
    // This proves that the lambda ran to its end; a failed assertion inside it leaves only the
    // lambda, not the test.
    ASSERT_TRUE(clicked);
    EXPECT_EQ(db.row["Baudrate"].toString(), "19200");
    EXPECT_EQ(db.row["parity"].toString(), "Even");
    EXPECT_TRUE(window.MSComm1().PortOpen());
    EXPECT_EQ(window.MSComm1().PortNumber(), 1);
    // The port number follows the new setting, but the line does not: 19200 and Even are stored,
    // while the port is opened with 9600, no parity, 8 data bits and 1 stop bit.
    EXPECT_EQ(window.MSComm1().Settings(), "9600,n,8,1");
    EXPECT_EQ(window.lbl_Message()->text(), "Deredared...       on Com Port:-1");
}

} // namespace

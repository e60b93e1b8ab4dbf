/*
 * Loads, stores and deletes the help texts that belong to one result line of a test. Open reads
 * the line through the host, picks the mode and fills the grid. On a save, Validate wants at least
 * one text, Write settles the help code and stores the rows, and Saved hands the code to the host.
 * Remove and Deleted do the same for a delete, after which the host gets an empty code. Fields
 * carries the help code and the TestID from one step to the next.
 */
#include "masters/TestHelpLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace TestHelp {

namespace {

const char *const kLinesOfTest =
    "Select SNo, Helpdesc, HelpdescRtf From TestHelp Where Helpcode = ? And TestId = ? Order By SNo";
const char *const kLinesOfCode = "Select SNo, Helpdesc, HelpdescRtf From TestHelp Where Helpcode = ? Order By SNo";
const char *const kHasLines = "Select Helpcode From TestHelp Where Helpcode = ? And TestId = ?";
const char *const kDeleteLines = "Delete From TestHelp Where Helpcode = ? And TestId = ?";

} // namespace

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("TestHelp");
        b.fields = {{QStringLiteral("TestID"), Entry::Kind::Text, false},
                    {QStringLiteral("Helpcode"), Entry::Kind::Text, false}};
        b.grid = Entry::Grid{QStringLiteral("Grd_TestHelp"),
                             QStringLiteral("Txt_GrdTesthelp"),
                             QStringLiteral("TestHelp"),
                             {QStringLiteral("SNo"), QStringLiteral("Helpdesc"), QStringLiteral("HelpdescRtf")},
                             QStringLiteral("SNo|<Help Text |Rtf"),
                             QStringLiteral("1"),
                             true};
        return b;
    }();
    return bindings;
}

QString CodePrefix(const QString &testName)
{
    // A shorter name is taken whole, so "Hb" gives "Hb"; letter case stays as typed.
    return testName.left(3);
}

QString Logic::HelpTextsBrowseSql()
{
    return QStringLiteral("Select SNo, Helpcode, Helpdesc From TestHelp");
}

Logic::Logic(Host &host) : Entry::Logic(Bindings()), m_host(host) {}

void Logic::Open()
{
    Refresh();
    Fields["TestID"] = m_host.TestID();
    const QString code = m_host.HelpCode().trimmed();
    if (code.isEmpty())
        return;  // add mode
    SetEditMode();
    Fields["Helpcode"] = code;
    // One list serves the check and the select by test, so both statements need their parameters
    // in this order: code, then TestId.
    const QVariantList own{code, Values::Val(Fields["TestID"])};
    if (Globel::HasData(QString::fromLatin1(kHasLines), own))
        Rows = FillLines(QString::fromLatin1(kLinesOfTest), own);
    else
        Rows = FillLines(QString::fromLatin1(kLinesOfCode), {code});
    GridChanged();
}

// The entry row counts in Rows too, so a size of 1 means that no text was finished.
bool Logic::Validate()
{
    // No finished text: nothing is saved and nothing is said.
    if (Rows.size() <= 1)
        return Refused(QString(), Entry::Channel::None);
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &db)
{
    const QVariant testId = Values::Val(Fields["TestID"]);
    QString code = Fields["Helpcode"].trimmed();
    // When this test already has rows under the code, neither branch runs: code and mode stay as
    // they are and no number is taken.
    if (EntryMode == Entry::Mode::Edit && !Globel::HasData(QString::fromLatin1(kHasLines), {code, testId})) {
        // The texts of a line copied from another test: stored again under
        // the same code for this test; the series still advances.
        EntryMode = Entry::Mode::Add;
        Globel::TakeCounter(db, QString::fromLatin1(HelpSeries));
    } else if (EntryMode != Entry::Mode::Edit) {
        // A new set always gets a fresh code: for a test named "Glucose" and a counter value of 57
        // it is "Glu57".
        code = CodePrefix(m_host.TestName()) + Globel::TakeCounter(db, QString::fromLatin1(HelpSeries));
    }
    Fields["Helpcode"] = code;
    Renumber();
    const Globel::SaveStatus status =
        SaveLines({{QStringLiteral("TestId"), Fields["TestID"]}, {QStringLiteral("Helpcode"), code}},
                  QString::fromLatin1(kDeleteLines), {code, testId});
    if (status != Globel::SaveStatus::Saved)
        return status;
    // Without a line number the TestItem update is left out, and the code reaches the line only
    // through the host in Saved.
    const QString line = m_host.ItemOrder().trimmed();
    if (!line.isEmpty())
        db.Execute(QStringLiteral("Update TestItem Set HelpCode = ? Where TestID = ? And ItemOrder = ?"),
                   {code, testId, Values::Val(line)});
    return status;
}

void Logic::Saved()
{
    // Write has put the final code into Fields, so the host receives the one stored and not the
    // one Open read.
    m_host.SetHelpCode(Fields["Helpcode"]);
    m_finished = true;
}

void Logic::Remove(Db::Connection &db)
{
    // Only this test's texts: a set copied from another test stays there.
    db.Execute(QString::fromLatin1(kDeleteLines), {Fields["Helpcode"].trimmed(), Values::Val(Fields["TestID"])});
}

void Logic::Deleted()
{
    // Read before Refresh and put back after it, so that the window still names its test.
    const QString testId = Fields["TestID"];
    Refresh();
    Fields["TestID"] = testId;
    m_host.SetHelpCode(QString());
    m_finished = true;
}

} // namespace TestHelp

#pragma once
// The help texts of one result line of a test, apart from their window.
//
// A set of texts is stored in TestHelp under a help code (the first three
// letters of the test's name and the next value of the series "Helpcode")
// and the test's TestId; the line's TestItem.HelpCode names the set. The
// window is opened from the test master, which it reaches only through
// TestHelp::Host: the test's number and name, the current line's number
// and help code, and a setter for that help code.
#include <QString>

#include "core/EntryLogic.h"

namespace TestHelp {

// What the help-text window reads from, and writes into, its test master.
class Host {
public:
    virtual ~Host() = default;
    virtual QString TestID() const = 0;
    virtual QString TestName() const = 0;
    // The current result line: its number (column 0) and its help code.
    virtual QString ItemOrder() const = 0;
    virtual QString HelpCode() const = 0;
    virtual void SetHelpCode(const QString &code) = 0;
};

const Entry::Bindings &Bindings();
// The series the help codes are numbered from.
inline const char *const HelpSeries = "Helpcode";
// A help code's leading letters: the first three of the test's name.
QString CodePrefix(const QString &testName);

class Logic : public Entry::Logic {
public:
    explicit Logic(Host &host);

    // "Add" for a line without help texts, "Edit" for one with a help code.
    QString Mode() const { return EntryModeText(); }
    // Takes the line the test master stands on: its help code sets the
    // mode, and in edit mode the texts of that code and this test fill the
    // grid, or, when this test has none (a line copied from another test),
    // every text of the code.
    void Open();

    // The pick list of every stored plain text (F1).
    static QString HelpTextsBrowseSql();

    // True once a save or a delete has finished: the window closes.
    bool Finished() const { return m_finished; }

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override { return true; }
    void Remove(Db::Connection &db) override;
    void Deleted() override;

private:
    Host &m_host;
    bool m_finished = false;
};

} // namespace TestHelp

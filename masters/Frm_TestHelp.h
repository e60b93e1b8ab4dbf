#pragma once
// "Test Help": the numbered help texts of one result line, a fixed dialog
// the test master's "&Create Help" shows modally (Frm_TestHelp::Run).
//
// An entry screen on the base over TestHelp::Logic; the test master is
// reached only through TestHelp::Host.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/TestHelpLogic.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_TestHelp;
}

class Frm_TestHelp : public Entry::Screen {
    Q_OBJECT
public:
    Frm_TestHelp(TestHelp::Host &host, QWidget *parent = nullptr);
    ~Frm_TestHelp() override;

    // Opens the window over the host's current line, shows it modally and
    // returns when it has closed.
    static void Run(TestHelp::Host &host, QWidget *parent);

    // "Add" or "Edit".
    QString Mode() const { return m_logic.Mode(); }
    // Takes the host's current line (its mode, code and texts).
    void Open();

    TestHelp::Logic &State() { return m_logic; }
    QLineEdit *TestID() const;
    QLineEdit *Helpcode() const;
    FlexGrid *Grd_TestHelp() const;
    QLineEdit *Txt_GrdTesthelp() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Save_Click() override;
    void Cmd_Delete_Click() override;

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;

private:
    void EnterText(const QString &text);

    std::unique_ptr<Ui::Frm_TestHelp> ui;
    TestHelp::Logic m_logic;
};

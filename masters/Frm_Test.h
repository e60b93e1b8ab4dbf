#pragma once
// "Test Profile": the test master screen, a child window of the main window.
//
// An entry screen on the base (core/widgets/EntryScreen.h) over
// TestMaster::Logic: the base shows the logic's fields and lines and runs
// the standard buttons; this class adds the screen's own keys (Enter in
// TestCode loads, F1 and F3 pick lists, Insert for the value editor), the
// caption frame and the grid's line copy. Other screens drive it directly:
// they put a code into TestCode() and call GetTest().
#include <QString>

#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/MasterScreens.h"
#include "masters/TestMasterLogic.h"

class FlexGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class RichTextBox;

namespace Ui {
class Frm_Test;
}

class Frm_Test : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Test(QWidget *parent = nullptr);
    ~Frm_Test() override;

    // The public routines.
    void GetTest();
    bool ValidSave();
    void SetAddMode();
    void SetEditMode();
    void GetGroupNamefromID();

    TestMaster::Logic &State() { return m_logic; }

    QLineEdit *TestCode() const;
    QLineEdit *TestName() const;
    QLineEdit *TestID() const;
    QComboBox *GroupName() const;
    FlexGrid *Grd_Test() const;
    QLineEdit *Txt_GrdTest() const;
    RichTextBox *ResultPass() const;
    QPushButton *Cmd_Save() const;
    QWidget *Fra_Caption() const;

public slots:
    void Cmd_Search_Click() override;
    void Cmd_Print_Click();
    void Cmd_SetRange_Click();
    void Cmd_CaptionOk_Click();
    void Cmd_CaptionCancel_Click();
    void Cmd_CreateHelp_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    bool Typed(QWidget *focused, QKeyEvent *event) override;
    void ReadExtra() override;
    void ShowExtra() override;
    void LineShown(int row, const TestMaster::Line &line) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCaptions();
    bool CaptionChain(QWidget *focused, bool forward);
    void LoadPicked(const std::optional<QStringList> &row, int codeColumn);
    void EditText(QWidget *box);

    class HelpHost;
    std::unique_ptr<Ui::Frm_Test> ui;
    TestMaster::Logic m_logic;
};

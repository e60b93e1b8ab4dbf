#pragma once
// "Test Profile": the test master screen, a child window of the main window.
//
// The form shows the state of a TestMaster::Logic and wires the keys and
// buttons to it: before an action it copies its boxes, the grid and the
// caption frame into the logic, runs the rule, and shows the state again
// (the focus the rule asked for included). Other screens drive it directly:
// they put a code into TestCode() and call GetTest().
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "masters/TestMasterLogic.h"

class FlexGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;
class RichTextBox;

namespace Ui {
class Frm_Test;
}

class Frm_Test : public QWidget {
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
    void Cmd_Save_Click();
    void Cmd_Delete_Click();
    void Cmd_Search_Click();
    void Cmd_Refresh_Click();
    void Cmd_Exit_Click();
    void Cmd_InsertRow_Click();
    void Cmd_DeleteRow_Click();
    void Cmd_SetRange_Click();
    void Cmd_CaptionOk_Click();
    void Cmd_CaptionCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs one handler: the controls into the state, the action, the state
    // back into the controls. A database failure shows its description in a
    // plain box and ends the action. True when the action asked for a focus.
    bool Run(const std::function<void()> &action);
    void ReadControls();
    void ShowState();
    bool ApplyFocus();
    void ReadGrid();
    void WriteGrid();
    void PlaceEditor(int row, int col);
    void RenumberGrid();
    void ShowCaptions();

    bool KeyPressed(QWidget *focused, QKeyEvent *event);
    bool CaptionChain(QWidget *focused, bool forward);
    bool PickTest(const QString &sql, const QVariantList &params, const QString &caption,
                  int codeColumn, int narrowColumn);
    void LoadPicked(const QString &code);
    void EditText(QWidget *box);

    std::unique_ptr<Ui::Frm_Test> ui;
    TestMaster::Logic m_logic;
    QString m_shownResultPass;
    bool m_centred = false;
};

namespace Masters {
// Registers the master screens with the screen registry, each under the
// name of its menu entry's screen.
void RegisterScreens();
} // namespace Masters

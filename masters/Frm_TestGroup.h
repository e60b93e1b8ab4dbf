#pragma once
// "Test Group Creation/Modification": the report groups and their print
// order, a child window of the main window that no menu entry opens.
//
// An entry screen on the base over TestGroup::Logic; this class adds the
// screen's own keys (Enter in the two boxes and in the list's editor,
// Shift+Ctrl+Delete deleting the group), the tests list of the current
// group and, with "Show Test Detail" ticked, the test master opened on a
// test of that list.
#include <functional>
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/TestGroupLogic.h"

class FlexGrid;
class QCheckBox;
class QKeyEvent;
class QLineEdit;

namespace Ui {
class Frm_TestGroup;
}

class Frm_TestGroup : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_TestGroup(QWidget *parent = nullptr);
    ~Frm_TestGroup() override;

    TestGroup::Logic &State() { return m_logic; }
    FlexGrid *Grd_TestGroup() const;
    QLineEdit *Txt_GrdTestGroup() const;
    QLineEdit *Txt_GroupSNo() const;
    QLineEdit *NewGroupName() const;
    FlexGrid *DataGrid1() const;
    QCheckBox *Chk_TestDetail() const;

    // "Show Test Detail": the test master opened on test `row` of the tests
    // list (1 = the first), when the box is ticked.
    void OpenTest(int row);

public slots:
    void Cmd_Delete_Click() override;
    void Cmd_UpdateList_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ReadExtra() override;
    void ShowExtra() override;

private:
    // Runs an action that may fill the list again (the logic then runs the
    // current group's step itself) and puts the current line where the
    // logic left it.
    void Act(const std::function<void()> &action);
    // The current group's step, when the current line moved to another row.
    void FollowCurrentGroup();

    std::unique_ptr<Ui::Frm_TestGroup> ui;
    TestGroup::Logic m_logic;
    int m_groupRow = -1;    // the list row whose tests are shown
    bool m_acting = false;  // the list's moves are an action's own
};

#pragma once
// "Profile ": the test profiles (bundles of tests booked together), a child
// window of the main window.
//
// An entry screen on the base over TestProfile::Logic; this class adds the
// screen's own keys (Enter in TestCode loads, Enter and F1 in the member
// editor, F1 in TestCode searches) and the group box.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/TestProfileLogic.h"

class FlexGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_TestProfile;
}

class Frm_TestProfile : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_TestProfile(QWidget *parent = nullptr);
    ~Frm_TestProfile() override;

    // The public routines.
    bool ValidSave();
    void GetGroupNamefromID();
    void SetEditMode();

    TestProfile::Logic &State() { return m_logic; }
    QLineEdit *TestCode() const;
    QLineEdit *TestInitial() const;
    QLineEdit *TestID() const;
    QComboBox *GroupName() const;
    FlexGrid *Grd_Profile() const;
    QLineEdit *Txt_GrdProfile() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;
    void Cmd_Print_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;

private:
    void EnterMember();

    std::unique_ptr<Ui::Frm_TestProfile> ui;
    TestProfile::Logic m_logic;
};

/*
 * Couples the diagnosis form to the logic it owns, with the search slot and the key handler as the
 * user's ways to load a record.
 */
#pragma once
// "Diagnose Code": the coded diagnoses, a child window of the main window.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/DiagnoseLogic.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_Diagnose;
}

class Frm_Diagnose : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Diagnose(QWidget *parent = nullptr);
    ~Frm_Diagnose() override;

    bool ValidSave();

    QLineEdit *DiagnoseCode() const;
    QLineEdit *DiagnoseName() const;
    QLineEdit *GroupName() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;

private:
    // With thenSearch the search list follows the look-up, whether or not a row was chosen.
    void LookUp(bool thenSearch);

    std::unique_ptr<Ui::Frm_Diagnose> ui;
    Diagnoses::Logic m_logic;
};

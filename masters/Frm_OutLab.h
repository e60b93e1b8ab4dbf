/*
 * Keeps an outside laboratory's widgets, logic and grid editor together, and adds focus handling
 * on activation to what the entry screens share.
 */
#pragma once
// "Outsource Lab Creation / Rate List": the outside laboratories and their
// rate lists, a window of its own shown modally.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/OutLabLogic.h"
#include "masters/RateGrid.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_OutLab;
}

class Frm_OutLab : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_OutLab(QWidget *parent = nullptr);
    ~Frm_OutLab() override;

    bool ValidSave();

    // The live logic, reached without passing through Run.
    OutLab::Logic &State() { return m_logic; }
    QLineEdit *OutLabCode() const;
    QLineEdit *OutsourceLabID() const;
    QLineEdit *Percentage() const;
    QComboBox *RType() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;
    void Cmd_Print_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ShowExtra() override;
    // Puts the focus on an empty code box when the window becomes active.
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_OutLab> ui;
    OutLab::Logic m_logic;
    // Null until the constructor's Setup call is done; KeyPressed relies on it being set.
    std::unique_ptr<RateGrid::Editor> m_rates;
};

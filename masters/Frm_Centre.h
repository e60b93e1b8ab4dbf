/*
 * Keeps a centre screen's three parts together: the widgets, the logic with its state, and the
 * grid editor that works on two of the widgets.
 */
#pragma once
// "Centre Profile": the collection centres and their rate lists, a child
// window of the main window.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/CentreLogic.h"
#include "masters/RateGrid.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class Frm_Centre;
}

class Frm_Centre : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Centre(QWidget *parent = nullptr);
    ~Frm_Centre() override;

    bool ValidSave();

    // Hands out the live logic; calls made through it do not pass through Run.
    Centre::Logic &State() { return m_logic; }
    QLineEdit *CentreCode() const;
    QLineEdit *CentreName() const;
    QLineEdit *ReportFileName() const;
    QComboBox *Cmb_Ratelist() const;
    QRadioButton *Opt_lab() const;
    QRadioButton *Opt_Other() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;
    void Cmd_Print_Click();
    void Cmd_ReportFile_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ShowExtra() override;

private:
    void CopyByF2();
    std::unique_ptr<Ui::Frm_Centre> ui;
    Centre::Logic m_logic;
    // Empty until the constructor has called Setup. Declared last, so it is destroyed first,
    // before the logic and the ui object.
    std::unique_ptr<RateGrid::Editor> m_rates;
};

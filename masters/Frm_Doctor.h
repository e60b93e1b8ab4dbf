#pragma once
// "Doctor Profile....": the referring doctors, a child window of the main
// window, also opened by the booking and bill screens' F4 with the doctor
// typed there (PreFill).
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/DoctorLogic.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_Doctor;
}

class Frm_Doctor : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Doctor(QWidget *parent = nullptr);
    ~Frm_Doctor() override;

    // The public routines.
    bool ValidSave();
    // Another screen's doctor: with a code, its code and name go into
    // DoctorCode and Doctor and the focus into Desgn; without one only the
    // name, and the focus into DoctorCode. The mode and the other boxes stay
    // (a screen just opened is in add mode).
    void PreFill(const QString &doctorCode, const QString &doctorName);

    Doctors::Logic &State() { return m_logic; }
    QLineEdit *DoctorCode() const;
    QLineEdit *DoctorID() const;
    QLineEdit *Doctor() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;
    void Cmd_Print_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;

private:
    void LookUp();

    std::unique_ptr<Ui::Frm_Doctor> ui;
    Doctors::Logic m_logic;
};

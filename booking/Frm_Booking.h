#pragma once
// The booking screen: the patient header of one booking with its quick
// tests, on the entry-screen base over Booking::Logic (BookingLogic.h),
// which numbers, loads and saves it. The test grid, the boxes beyond the
// visible edge and the booking bar belong to the form but are never seen;
// the result sheet below the header and the cell-counter panel on the right
// are the result and analyser parts'.
#include "booking/BookingLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

class QCheckBox;
class QPushButton;

namespace Ui {
class Frm_Booking;
}

class Frm_Booking : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Booking(QWidget *parent = nullptr);
    ~Frm_Booking() override;

    Booking::Logic &Logic() { return m_logic; }

    // The screen's public routines (other screens call them).
    void GetBooking();
    bool ValidSave();
    void RegNo_KeyDown();
    void BookingCode_KeyDown();
    void Cmd_Cancel_Click();
    QString GetDoctorName(const QString &code);
    void ShowOutSource();
    void SetAddMode();
    void SetEditMode();

    QPushButton *SaveButton() const;
    QCheckBox *QuickTest(int index) const;

public slots:
    void Cmd_Save_Click() override;
    void Cmd_Refresh_Click() override;

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    bool Typed(QWidget *focused, QKeyEvent *event) override;
    void ShowExtra() override;
    void showEvent(QShowEvent *event) override;

private:
    bool Enter(QWidget *control);
    bool F1(QWidget *control);
    bool F3(QWidget *control);
    void FocusMoved(QWidget *from, QWidget *to);

    std::unique_ptr<Ui::Frm_Booking> ui;
    Booking::Logic m_logic;
    bool m_showing = false;
    bool m_doctorDone = false;
};

namespace Booking {
// Registers Frm_Booking with the screen registry (menu entry "booking").
void RegisterScreens();
} // namespace Booking

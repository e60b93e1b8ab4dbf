#pragma once
// "Test Result Entry ": the patient-wise result-entry screen. It shows one
// booking at a time in the result sheet (ResultPart: Grd_TestResult, its
// cell editor and the two loaders), takes over a cell counter's values
// (Viewdoc), and hands saving and printing to the saving controller
// (ResultSaving) and the removal of results to WorkFlow::DeleteResults.
// The header boxes and the booking lists of its keys are
// Results::TestResultLogic's.
//
// Keys (the screen sees them first): Enter and Esc move between the
// controls, but the cell editor keeps both; F1 the date's incomplete
// bookings, F2 its completed ones, F3 a search by the focused box, F4 the
// earlier bookings due today, F10 the cell-counter data screen, F11 the
// histogram print, F12 the booking screen; only without Shift, Ctrl or Alt.
#include "analyser/CellValuesReceiver.h"
#include "core/widgets/EntryScreen.h"
#include "results/ResultSaving.h"
#include "results/TestResultLogic.h"

#include <functional>
#include <memory>

class Frm_CellData;
class QPushButton;
class ResultPart;
class ResultSheet;

namespace Ui {
class Frm_TestResult;
}

class Frm_TestResult : public Entry::Screen, public CellValuesReceiver {
    Q_OBJECT
public:
    explicit Frm_TestResult(QWidget *parent = nullptr);
    ~Frm_TestResult() override;

    Results::TestResultLogic &Logic() { return m_logic; }
    ResultSheet *Sheet() const;

    // The screen's public routines (other screens call them).
    void Viewdoc(const AnalyserHandOver &values, const QString &regNo) override;
    void Cmd_Cancel_Click();
    bool ValidSave();
    void GetNewRegNo(const QString &regNo);
    QString GetBookingCode(const QString &bookingId);
    void SetAddMode();
    void SetEditMode();
    void RegNo_KeyDown(int keyCode, int shift);
    void BookingCode_KeyDown(int keyCode, int shift);
    void Help_Click();

    QPushButton *SaveButton() const;
    Results::ResultSaving &Saving() { return *m_saving; }

public slots:
    void Cmd_Save_Click() override;
    void Cmd_Print_Click();
    void Cmd_Histogram_Click();
    void Cmd_Delete_Click() override;
    void Cmd_Search_Click() override;
    void Cmd_Refresh_Click() override;
    void Cmd_CellData_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    bool Typed(QWidget *focused, QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Activate();
    bool FunctionKey(QWidget *control, int key);
    // The list made by `listing` (in the guarded place) in the pick list; a
    // chosen row into the boxes, then the registration-number loader. True
    // when a row was chosen.
    bool PickBooking(const std::function<std::optional<Results::BookingList>()> &listing);
    Frm_CellData *ShowCellData();
    void F3(QWidget *control);
    void F12();
    void FocusMoved(QWidget *from, QWidget *to);

    std::unique_ptr<Ui::Frm_TestResult> ui;
    Results::TestResultLogic m_logic;
    ResultPart *m_result = nullptr;
    std::unique_ptr<Results::ResultSaving> m_saving;
    bool m_activationHooked = false;
};

namespace Results {
// Registers Frm_TestResult with the screen registry (menu entry
// "TestResult").
void RegisterScreens();
} // namespace Results

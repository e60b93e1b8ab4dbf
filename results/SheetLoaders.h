#pragma once
// The four loaders of the screens that carry the result sheet: by the
// registration number and the date, or by the BookingID box, on the
// result-entry screen and in the booking screen's result mode.
//
// A screen describes itself once as a SheetHost and calls the loaders from
// its key handlers:
//
//     m_host.sheet = m_sheet;
//     m_host.box = [this](const QString &name) { return BoxText(name); };
//     m_host.setBox = [this](const QString &name, const QString &text) { SetBoxText(name, text); };
//     m_host.refresh = [this] { Cmd_Cancel_Click(); };
//     m_host.setEditMode = [this] { SetEditMode(); };
//     m_host.validSave = [this] { return Sheet::ValidSave(m_host); };
//     ...
//     void Frm_TestResult::RegNo_KeyDown(int keyCode, int shift)
//     { Sheet::RegNo_KeyDown(m_host, keyCode, shift); }
#include <QString>

#include <functional>

#include "results/SheetRules.h"

class ResultSheet;

namespace Sheet {

struct SheetHost {
    Screen screen = Screen::ResultEntry;
    ResultSheet *sheet = nullptr;
    // The text of a box by name, and setting it: RegNo, Dated (dd/mm/yyyy),
    // BookingID, BookingCode, Patient, Doctor, Sex, the rich-text remark
    // Txt_input, DiagnoseCode1, DiagnoseName1, DiagnoseCode2.
    std::function<QString(const QString &name)> box;
    std::function<void(const QString &name, const QString &text)> setBox;
    std::function<void(const QString &name)> focus;
    // The screen's Refresh, its edit mode and its check before loading by
    // registration number.
    std::function<void()> refresh;
    std::function<void()> setEditMode;
    std::function<bool()> validSave;
};

// The result-entry screen's check: a valid date in Dated (else "Check your
// date !!  Your input is  " and the text on the status bar, focus to Dated)
// and a RegNo (else focus to RegNo).
bool ValidSave(const SheetHost &host);

// Enter (13) after the screen's check with a registration number: the
// booking of RegNo and Dated.
void RegNo_KeyDown(const SheetHost &host, int keyCode, int shift);
// Enter: the booking of the BookingID box; with none, "press F1 or F2 to
// Select from booking List".
void BookingCode_KeyDown(const SheetHost &host, int keyCode, int shift);

} // namespace Sheet

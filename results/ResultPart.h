#pragma once
// The result part of a screen form: its sheet (Grd_TestResult with the cell
// editor Txt_GrdTestResult and "&Move in all columns" Chk_Moveinall) and its
// two loaders over the form's boxes, found by their names.
//
//     m_result = new ResultPart(this, Sheet::Screen::Booking);
//     m_result->Host().refresh = [this] { Cmd_Cancel_Click(); };
//     m_result->Host().setEditMode = [this] { SetEditMode(); };
//     m_result->Host().validSave = [this] { return ValidSave(); };
//     ...
//     void Frm_Booking::RegNoResult_KeyDown(int keyCode, int shift)
//     { m_result->RegNo_KeyDown(keyCode, shift); }
//
// A form without a Txt_GrdTestResult gets one beside its grid.
#include <QObject>

#include "results/SheetLoaders.h"

class QWidget;
class ResultSheet;

class ResultPart : public QObject {
public:
    ResultPart(QWidget *form, Sheet::Screen screen);

    ResultSheet *Sheet() const { return m_sheet; }
    Sheet::SheetHost &Host() { return m_host; }

    void RegNo_KeyDown(int keyCode, int shift) { Sheet::RegNo_KeyDown(m_host, keyCode, shift); }
    void BookingCode_KeyDown(int keyCode, int shift) { Sheet::BookingCode_KeyDown(m_host, keyCode, shift); }

private:
    QWidget *m_form;
    ResultSheet *m_sheet = nullptr;
    Sheet::SheetHost m_host;
};

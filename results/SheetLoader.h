#pragma once
// Loading one booking into the result sheet, without widgets: the header
// boxes the loaders fill and the result lines, from the saved results of
// the tests whose results were entered and from the test catalogue for the
// others.
//
//     Sheet::LoadRequest request;
//     request.key = Sheet::Key::RegNo;
//     request.regNo = "12";
//     request.dated = QDate(2026, 12, 26);
//     Sheet::Data data;
//     if (Sheet::Load(request, data) == Sheet::LoadEnd::NotFound)
//         ... // the screen's Refresh
//
// Messages ("Test is blank ", a database failure) go through the current
// prompter; every value reaches the database as a bound parameter.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "results/SheetRules.h"

namespace Sheet {

// One line of the sheet: the 14 cells, and whether its test has a help
// text (its item-order cell is painted green).
struct Line {
    QStringList cells = QStringList(QVector<QString>(ColumnCount));
    bool help = false;
};

// The header boxes the loaders fill (same names on both screens); Remark
// is the rich text of Txt_input.
struct Header {
    QString Patient, Doctor, BookingID, BookingCode, RegNo, Dated, Remark;
    QString DiagnoseCode1, DiagnoseName1, DiagnoseCode2;
};

struct Data {
    Header header;
    QVector<Line> lines;   // the result lines; the blank entry row is not among them
    bool editMode = false; // a booked test had its results entered
};

// How the booking is found: by registration number and date, or by the
// BookingID box.
enum class Key { RegNo, BookingId };

struct LoadRequest {
    Screen screen = Screen::ResultEntry;
    Key key = Key::RegNo;
    QString regNo;
    QDate dated;
    QString bookingId;
    // "PRINTREFVALUES".
    bool printRefValues = false;
    // The per-test age bands for profile members (the booking screen with
    // "TEST AGE CAPTION" on), with the booking screen's Sex box.
    bool ageBands = false;
    QString sexBox;
};

enum class LoadEnd {
    NotFound,  // no booking for the key: the screen refreshes, nothing said
    Loaded,    // the sheet holds the booking (a database failure was shown, the lines so far kept)
};

LoadEnd Load(const LoadRequest &request, Data &data);

// The BookingCode of the booking, "" when there is none.
QString GetBookingCode(const QString &bookingId);

} // namespace Sheet

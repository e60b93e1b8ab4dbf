#pragma once
// The widget-free half of the result-entry screen Frm_TestResult: its
// header boxes and entry mode on the entry-screen base, the booking lists
// of its keys and its search button, the choice taken from a list, the
// next registration number after a save, and where the analyser values
// handed over by the cell-counter data screen go in the sheet.
//
// The sheet itself, its loaders and the saving are the result part's
// (ResultSheet, SheetLoaders) and the saving controller's; this class
// only says which booking the boxes name.
//
//     Results::TestResultLogic logic;
//     if (const auto list = logic.IncompleteList())        // F1
//         if (const auto row = pick(*list)) {
//             logic.Choose(*list, *row);                    // boxes and mode
//             ... the registration-number loader
//         }
#include "analyser/AnalyserHandOver.h"
#include "core/EntryLogic.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace Results {

namespace Text {
inline const char *const Caption = "Test Result Entry ";
inline const char *const IncompleteCaption = "Today's Incomplete Reports";
inline const char *const CompletedCaption = "Today's completed Reports";
inline const char *const DueCaption = "Previous Reports & delivary on date ";
inline const char *const FilterCaption = "Filter from ";
inline const char *const FilterTo = " to  ";
inline const char *const NoBooking = "Please fill Booking SNo/BookingCode";
inline const char *const RemarksCaption = "Remarks";
inline const char *const RemarksSql = "Select Code ,Heading,Detail from Spnote ";
} // namespace Text

// A pick list of bookings: its query, caption, the column the cursor
// starts in, the key columns narrowed to nothing, and which boxes a chosen
// row fills (box name per column; empty: not taken) and the mode it sets.
struct BookingList {
    QString sql;
    QVariantList params;
    QString caption;
    int defaultCol = 0;
    QList<int> hiddenCols;
    QStringList takes;
    std::optional<Entry::Mode> mode;  // nothing: the mode stays
};

class TestResultLogic : public Entry::Logic {
public:
    TestResultLogic();

    // F1: the bookings of the shown date with a test whose results are not
    // entered; F2: those with every test entered; "Searc&h": every booking of
    // the date. Nothing while Dated holds no date.
    std::optional<BookingList> IncompleteList() const;
    std::optional<BookingList> CompletedList() const;
    std::optional<BookingList> DayList() const;
    // F4: bookings of earlier days with a test due today and not entered.
    BookingList DueTodayList() const;
    // F3 in one of the boxes RegNo, BookingCode, Patient and Doctor holding
    // text: the bookings of the period whose column matches the text (a Like
    // pattern, "*" its wildcard). Nothing for another control, an empty
    // text or a period that is not two dates.
    std::optional<BookingList> FilterList(const QString &control, const QString &text, const QDate &from,
                                          const QDate &to, const QString &fromLiteral,
                                          const QString &toLiteral) const;
    static bool Searchable(const QString &control);

    // The chosen row of a list into the boxes (and the mode).
    void Choose(const BookingList &list, const QStringList &row);

    // The booking with the next registration number on the shown date into
    // RegNo and BookingID; both emptied when there is none.
    void GetNewRegNo(const QString &regNo);

    // Empties the boxes but keeps the date, add mode, drops the handed-over
    // analyser values; the focus to RegNo.
    void Refresh() override;

    // The analyser values handed over by the cell-counter data screen,
    // kept for the histogram print until Refresh, and the booking they were
    // entered into (none until EnteredInto).
    void KeepValues(const AnalyserHandOver &values)
    {
        m_values = values;
        m_valuesBooking.clear();
    }
    void EnteredInto(const QString &bookingId) { m_valuesBooking = bookingId.trimmed(); }
    const std::optional<AnalyserHandOver> &HandedOver() const { return m_values; }
    // The handed-over values when they were entered into this booking:
    // another booking loaded since takes none of their pictures.
    const AnalyserHandOver *HandedOverFor(const QString &bookingId) const;

    // Where each handed-over value goes: for each value in order, the first
    // sheet row (1-based, formulas[0] is row 1) whose formula symbol equals
    // its name exactly; values without such a row, or without a name, are
    // left out.
    struct Placement {
        int row = 0;
        QString text;
    };
    static QVector<Placement> Placements(const QStringList &formulas, const AnalyserHandOver &values);

protected:
    bool Validate() override { return false; }
    Globel::SaveStatus Write(Db::Connection &) override { return Globel::SaveStatus::Saved; }

private:
    std::optional<QDate> Dated() const;
    std::optional<AnalyserHandOver> m_values;
    QString m_valuesBooking;
};

} // namespace Results

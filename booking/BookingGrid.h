#pragma once
// The booked-test grid without widgets: the test lines of one booking with
// their prices and delivery dates, and their total. The booking screen keeps
// it hidden and fills it by its quick tests, its loaders and the out-source
// window; the bill screen shows it and lets the user type codes. Both share
// this class; what differs stands in Kind.
//
// Rows holds the data lines followed by the blank entry row (never empty);
// the grid shows them below its heading row, so Rows[i] is grid row i + 1.
// Each line has seven cells: the six shown columns and the out-source
// laboratory id, which is never shown.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace Booking {

enum Column { ColSNo = 0, ColTestID = 1, ColCode = 2, ColName = 3, ColDays = 4, ColRate = 5, ColOutLab = 6 };
constexpr int GridColumns = 7;

// The shown columns: caption and width in twips.
QStringList GridHeaders();

using Line = QStringList;
Line BlankLine();

// The price of a test code for a centre.
struct TestPrice {
    QString testId;
    QString name;
    QString reportDays;
    QString rate;
};
// "LAB" (any case): the Test row of the code. Another centre: its CentreRate
// row (report days 0), else the Test row. Nothing when neither has the code.
std::optional<TestPrice> PriceTest(const QString &code, const QString &centre);

// One line the out-source window hands back.
struct OutsourceLine {
    QString testId, code, name, reportDays, rate, labId;
};

// The quick-test boxes and their codes.
constexpr int QuickTests = 4;
extern const std::array<const char *, QuickTests> QuickTestCodes;    // HEMO, WBCHEMO, RBCHEMO, PLTHEMO
extern const std::array<const char *, QuickTests> QuickTestCaptions; // Hemogram, WBC, RBC, PLT

inline const char *const AlreadyBookedText = "Test all ready booked";
inline const char *const CodeNotFoundText = "Testcode not found  ";
inline const char *const FillOneCodeText = "Fill atleast one Testcode ";
inline const char *const ErrorTitle = "Error";

class TestGrid {
public:
    enum class Kind { Booking, Bill };
    explicit TestGrid(Kind kind = Kind::Booking);

    Kind GridKind() const { return m_kind; }

    QVector<Line> Rows;
    int Row = 0;  // the current line, an index into Rows
    int Col = ColCode;
    QString Centre = QStringLiteral("LAB");
    // The quick-test boxes as the screen shows them.
    std::array<bool, QuickTests> Quick{};

    // The number of data lines (the entry row not counted).
    int LineCount() const { return int(Rows.size()) - 1; }
    // Back to no line: the blank entry row alone, current cell on its code.
    void Clear();

    // Enter in the editor on the code column with the text typed: prices
    // it and stores it in the current line, then moves to the next line (a
    // new entry row after the last). A code another line holds, a code not
    // found and no code with no line are refused with their messages.
    // True when the code was entered.
    bool EnterCode(const QString &typed);

    // Line numbers, delivery dates (report days after today) and the
    // total, written into the entry row's rate cell ("00.00").
    double Recalculate(const QDate &today);
    double Total() const { return m_total; }

    // The grid row (1 the first line) whose cell equals the text exactly;
    // -1 when none.
    int FindBookingRow(int column, const QString &text) const;
    // Removes every line of the quick test's code, from the bottom up.
    void RemoveQuickTest(int index);
    // A quick-test box changed to `ticked` (by the user or by code).
    void Chk_Test_Click(int index, bool ticked);

    // The lines of a stored booking (lines whose test is gone are left
    // out). False, with "No entry found", when it has none.
    bool Fill(const QString &bookingId);
    static QString FillSql();

    // The lines the out-source window sends, written from the current line
    // on, each followed by a new entry row.
    void WriteBack(const QVector<OutsourceLine> &lines);

    // The codes and test ids of the data lines, in order.
    QStringList Codes() const;

private:
    void EnsureEntryRow();
    void ClampRow();
    Kind m_kind;
    double m_total = 0;
};

} // namespace Booking

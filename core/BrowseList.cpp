/*
 * Holds the contents and state of a browse grid: cell texts, shades, column widths, row heights
 * and the cursor. Load comes first and resets them; searches, sorts and filters then work on the
 * loaded rows in place. Rows count from 1 and columns from 0, and a filter hides a row by giving
 * it height 0. Searches and sorts call leaveCurrent before moving rows and enterCurrent after,
 * because a highlight belongs to its cell and would travel with the row.
 */
#include "core/BrowseList.h"

#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Globel {

namespace {

constexpr qint64 MemoSize = 1073741823;

// The text a date column shows for a value: dates as dd/mm/yyyy; a text
// that already is a screen date stays as it is, as does any other text.
QString DateCellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return DateToText(value);
    const QString text = Values::ValueText(value);
    if (Values::IsScreenDate(text))
        return text;
    if (Values::ToDateTime(text))
        return DateToText(text);
    return text;
}

// Order of two cells in a sort: empty cells first; two screen dates by
// date; two numbers by value; numbers before texts; texts without regard
// to case. Returns <0, 0 or >0.
int CompareCells(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    // Dates are tried before plain text, since as text 05/02/2025 would come before 10/01/2025.
    const auto da = Values::ParseScreenDate(a);
    const auto db = Values::ParseScreenDate(b);
    if (da && db)
        return *da < *db ? -1 : (*db < *da ? 1 : 0);
    const bool na = Values::IsNumeric(a);
    const bool nb = Values::IsNumeric(b);
    if (na && nb) {
        const double x = Values::Val(a), y = Values::Val(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (na != nb)
        return na ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

// Picks a width in twips from the field's defined size. From 51 to 255 the first row decides: size
// 100 with a first value of 8 characters keeps currentWidth, with 11 it gets 2500. Sizes above
// that get 1000 unless they equal MemoSize.
int BrowseList::WidthForSize(qint64 definedSize, int firstValueLength, int currentWidth)
{
    if (definedSize <= 16)
        return 800;
    if (definedSize <= 30)
        return 1200;
    if (definedSize <= 50)
        return 2500;
    if (definedSize <= 255)
        return firstValueLength < 11 ? currentWidth : 2500;
    if (definedSize == MemoSize)
        return 3500;
    return 1000;
}

// Estimates the lines each text needs as characters * 100 / width and takes the largest, but at
// least one. In a column 2500 wide, 60 characters give 2.4, so 2 lines; an exact half goes to the
// even number, 2.5 to 2 and 3.5 to 4.
int BrowseList::RowHeightFor(const QStringList &texts, const QVector<int> &widths)
{
    qint64 largest = 0;
    for (int c = 0; c < texts.size() && c < widths.size(); ++c) {
        const int width = widths.at(c);
        if (width < KeptWidthBelow)  // hidden or left at the default
            continue;
        const double ratio = double(texts.at(c).size()) * 100.0 / double(width);
        const qint64 lines = qint64(std::nearbyint(ratio));  // half to even
        largest = std::max(largest, lines);
    }
    return int(LineHeight * std::max<qint64>(1, largest));
}

void BrowseList::Load(const QVector<Field> &fields, const QVector<QVector<QVariant>> &rows,
                      const QVector<int> &presetWidths)
{
    m_fields = fields;
    for (Field &f : m_fields) {
        // The match is on any part of the name, so a column called Updated is treated as a date
        // too.
        if (f.name.contains(QLatin1String("date"), Qt::CaseInsensitive))
            f.isDate = true;
    }
    const int cols = m_fields.size();
    m_widths = QVector<int>(cols, DefaultWidth);
    for (int c = 0; c < cols; ++c) {
        const int preset = presetWidths.value(c, DefaultWidth);
        if (preset >= 0 && preset < KeptWidthBelow) {
            // Widths are held in whole pixels (15 twips each): 5 twips reads 0.
            m_widths[c] = int(std::lround(preset / 15.0)) * 15;
            continue;
        }
        int firstLength = 0;
        if (!rows.isEmpty() && c < rows.first().size())
            firstLength = Values::ValueText(rows.first().at(c)).size();
        m_widths[c] = WidthForSize(m_fields.at(c).definedSize, firstLength, preset);
    }
    // Placed after the loop so that a single column gets this width whatever its preset was.
    if (cols == 1)
        m_widths[0] = OneColumnWidth;

    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QVector<QVariant> &values : rows) {
        RowData row;
        row.cells.resize(cols);
        QStringList texts;
        for (int c = 0; c < cols; ++c) {
            // Past the end of a short row this gives an invalid value instead of failing, so the
            // row still gets all its cells.
            const QVariant v = values.value(c);
            row.cells[c].text = m_fields.at(c).isDate ? DateCellText(v) : Values::ValueText(v);
            texts << row.cells[c].text;
        }
        // Needs the final widths, which is why rows are built after the columns are sized.
        row.height = RowHeightFor(texts, m_widths);
        m_rows.append(row);
    }
    m_row = m_rows.isEmpty() ? 0 : 1;
    m_col = 0;
    m_lastFindCol = 0;
}

QString BrowseList::Header(int col) const
{
    return col >= 0 && col < m_fields.size() ? m_fields.at(col).name.toUpper() : QString();
}

int BrowseList::TotalWidth() const
{
    int total = 0;
    for (int w : m_widths)
        total += w == DefaultWidth ? 7000 : w;
    return total;
}

bool BrowseList::validCell(int row, int col) const
{
    return row >= 1 && row <= m_rows.size() && col >= 0 && col < m_fields.size();
}

const BrowseList::Cell &BrowseList::At(int row, int col) const
{
    if (!validCell(row, col))
        throw std::out_of_range("Subscript out of range");
    return m_rows.at(row - 1).cells.at(col);
}

BrowseList::Cell &BrowseList::cell(int row, int col)
{
    if (!validCell(row, col))
        throw std::out_of_range("Subscript out of range");
    return m_rows[row - 1].cells[col];
}

int BrowseList::Height(int row) const
{
    if (row < 1 || row > m_rows.size())
        throw std::out_of_range("Subscript out of range");
    return m_rows.at(row - 1).height;
}

// Takes the cursor's highlight off but leaves a mark, so marks set with ToggleMark survive cursor
// moves.
void BrowseList::leaveCurrent()
{
    if (!validCell(m_row, m_col))
        return;
    Cell &c = cell(m_row, m_col);
    if (c.shade != Shade::Mark)
        c.shade = Shade::Plain;
}

void BrowseList::enterCurrent()
{
    if (!validCell(m_row, m_col))
        return;
    Cell &c = cell(m_row, m_col);
    if (c.shade == Shade::Plain || c.shade == Shade::Grid)
        c.shade = Shade::Highlight;
}

void BrowseList::MoveTo(int row, int col)
{
    if (!validCell(row, col))
        return;
    leaveCurrent();
    m_row = row;
    m_col = col;
    enterCurrent();
}

void BrowseList::Start(int defaultCol)
{
    if (m_rows.isEmpty())
        return;
    m_row = 1;
    if (defaultCol >= 0 && defaultCol < m_fields.size())
        m_col = defaultCol;
    enterCurrent();
}

bool BrowseList::IsTypeAheadChar(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.'
        || u == ' ';
}

// Matching rows move to the top and both groups keep their order: A, B, C, D with B and D matched
// becomes B, D, A, C. match needs one entry per row, by position before the move.
void BrowseList::liftRows(const QVector<bool> &match)
{
    QVector<RowData> lifted, rest;
    lifted.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        (match.at(i) ? lifted : rest).append(m_rows.at(i));
    lifted += rest;
    m_rows = lifted;
}

// Returns whether the character was taken; whether a row was found goes to matched. search belongs
// to the caller and grows even when nothing matches. After B and l it is Bl, and rows whose
// current column starts with that are lifted. The whole column is reshaded, so marks in it are
// lost.
bool BrowseList::TypeAhead(QString &search, QChar ch, bool *matched)
{
    if (matched)
        *matched = false;
    if (!IsTypeAheadChar(ch))
        return false;
    search += ch;
    if (m_rows.isEmpty() || m_col >= m_fields.size())
        return true;
    leaveCurrent();
    QVector<bool> match(m_rows.size(), false);
    bool any = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        Cell &c = m_rows[i].cells[m_col];
        if (c.text.startsWith(search, Qt::CaseInsensitive)) {
            c.shade = Shade::Highlight;
            match[i] = any = true;
        } else {
            c.shade = Shade::Plain;
            c.bold = false;
        }
    }
    if (any) {
        liftRows(match);
        m_row = 1;
    }
    enterCurrent();
    if (matched)
        *matched = any;
    return true;
}

// Looks for the text anywhere in the cell, while TypeAhead looks at its start. An empty text is
// found in each cell, so all rows match and their order stays.
bool BrowseList::Find(const QString &text)
{
    if (m_rows.isEmpty() || m_col >= m_fields.size())
        return false;
    leaveCurrent();
    // Old shades and bold are wiped only when the previous search was in this same column.
    if (m_col == m_lastFindCol) {
        for (RowData &r : m_rows) {
            r.cells[m_col].shade = Shade::Plain;
            r.cells[m_col].bold = false;
        }
    }
    QVector<bool> match(m_rows.size(), false);
    bool any = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        Cell &c = m_rows[i].cells[m_col];
        if (c.text.contains(text, Qt::CaseInsensitive)) {
            c.shade = Shade::Highlight;
            c.bold = true;
            match[i] = any = true;
        }
    }
    if (any) {
        liftRows(match);
        m_row = 1;
    }
    m_lastFindCol = m_col;
    enterCurrent();
    return any;
}

void BrowseList::sortRows(int col, bool ascending)
{
    // Whole rows move, so heights and shades go along. Descending tests order > 0 instead of
    // negating the ascending test, because equal cells must compare false both ways; they then
    // keep their order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [col, ascending](const RowData &a, const RowData &b) {
        const int order = CompareCells(a.cells.at(col).text, b.cells.at(col).text);
        return ascending ? order < 0 : order > 0;
    });
}

// The cursor keeps its row number, not its record: at row 3 it shows whatever the sort puts third.
void BrowseList::Sort(bool ascending)
{
    if (m_rows.isEmpty() || m_col >= m_fields.size())
        return;
    leaveCurrent();
    sortRows(m_col, ascending);
    enterCurrent();
}

void BrowseList::ToggleMark()
{
    if (!validCell(m_row, m_col))
        return;
    Cell &c = cell(m_row, m_col);
    c.shade = c.shade == Shade::Mark ? Shade::Plain : Shade::Mark;
}

bool BrowseList::CurrentIsDate() const
{
    return validCell(m_row, m_col) && Values::IsScreenDate(At(m_row, m_col).text);
}

// Keeps the rows whose cell equals a marked text of the current column, or the cursor's text when
// none is marked. The comparison is exact: with Paid marked, paid is hidden. The marks are used
// up, and sorting puts equal values together.
void BrowseList::FilterBySelection()
{
    if (!validCell(m_row, m_col))
        return;
    const int col = m_col;
    const QString cursorText = At(m_row, col).text;
    QStringList chosen;
    for (RowData &r : m_rows) {
        Cell &c = r.cells[col];
        if (c.shade == Shade::Mark) {
            chosen << c.text;
            c.shade = Shade::Plain;
        }
    }
    if (chosen.isEmpty())
        chosen << cursorText;
    leaveCurrent();
    sortRows(col, true);
    for (RowData &r : m_rows) {
        // Rows already at 0 stay hidden, so filters add up until RemoveFilter.
        if (r.height != 0 && !chosen.contains(r.cells.at(col).text, Qt::CaseSensitive))
            r.height = 0;
    }
    m_row = 1;
    m_col = col;
    enterCurrent();
}

// Both ends belong to the range, and a cell that holds no screen date is hidden as well.
void BrowseList::FilterByDates(int col, const QDate &from, const QDate &to)
{
    if (m_rows.isEmpty() || col < 0 || col >= m_fields.size())
        return;
    leaveCurrent();
    for (RowData &r : m_rows) {
        if (r.height == 0)
            continue;
        const auto date = Values::ParseScreenDate(r.cells.at(col).text);
        if (!date || *date < from || *date > to)
            r.height = 0;
    }
    m_row = 1;
    m_col = col;
    enterCurrent();
}

// Gives all rows the same height, replacing those worked out in Load; the order left by a sort or
// search is not undone.
void BrowseList::RemoveFilter(int height)
{
    for (RowData &r : m_rows)
        r.height = height;
}

// Clears marks, highlights and bold in all columns, but leaves filters and row order alone.
void BrowseList::Refresh()
{
    for (RowData &r : m_rows) {
        for (Cell &c : r.cells) {
            c.shade = Shade::Plain;
            c.bold = false;
        }
    }
    if (m_rows.isEmpty() || m_fields.isEmpty())
        return;
    m_row = 1;
    m_col = 0;
    enterCurrent();
}

QStringList BrowseList::CurrentRowTexts() const
{
    QStringList texts;
    if (m_row < 1 || m_row > m_rows.size())
        return texts;
    for (const Cell &c : m_rows.at(m_row - 1).cells)
        texts << c.text;
    return texts;
}

} // namespace Globel

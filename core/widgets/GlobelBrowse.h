#pragma once
// The program-wide pick list: any screen shows the rows of a query in the
// modal window Frm_Browse through PickRow, which returns the chosen row, or
// ShowBrowse, after which the chosen row is in BrowseResult (element 0
// empty when nothing was chosen).
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace Globel {

// The pick list's query with the values of its parameters.
struct BrowseQuery {
    QString sql;
    QVariantList params;
    bool IsEmpty() const { return sql.isEmpty(); }
    void Clear()
    {
        sql.clear();
        params.clear();
    }
};

// Set by ShowBrowse; emptied when the pick list closes.
extern BrowseQuery BrowseSql;

// A fixed array of texts indexed from 0, shared by the pick list (the cells
// of the chosen row) and the windows that return texts the same way.
// Reading an element beyond the end gives an empty text; writing one
// makes room for it.
class TextArray {
public:
    static constexpr int MinimumSize = 32;
    TextArray() : m_items(MinimumSize) {}
    QString operator[](int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : QString(); }
    QString &operator[](int index);
    int Size() const { return m_items.size(); }
    void Clear();

private:
    QVector<QString> m_items;
};

extern TextArray BrowseResult;

// Empties every element of BrowseResult.
void ClearBrowseResult();

// A width (twips) for column col of the next pick list, as a caller sets it
// before ShowBrowse: a width below 101 twips (a hidden key column, usually
// 5) survives the opening; a larger one gives way to the width rule. The
// widths apply to the next opening only.
void SetBrowseColWidth(int col, int twips);

// Shows the pick list modally over the rows of the query with the caption
// (empty: no caption bar) and the cursor in column defaultCol (its low
// eight bits). Returns when the list has closed. A query without rows
// closes it at once; a query that fails shows its description.
void ShowBrowse(const QString &sql, const QString &caption, int defaultCol);
void ShowBrowse(const QString &sql, const QVariantList &params, const QString &caption, int defaultCol);

// The same, returning the cells of the chosen row as the grid shows them
// (dates dd/mm/yyyy); nothing when the user chose none, the query had no
// rows or it failed. BrowseResult is filled as by ShowBrowse.
std::optional<QStringList> PickRow(const QString &sql, const QVariantList &params, const QString &caption,
                                   int defaultCol);

} // namespace Globel

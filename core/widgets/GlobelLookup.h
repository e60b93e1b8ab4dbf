#pragma once
// The F1 look-ups and the F3 searches of the entry screens.
//
// Each entry control may carry a look-up query, read from table Help
// (frmName, Ctlname, Sql) into the control's tag when its screen loads; F1
// runs the query of the focused control with the texts of other controls and
// the company code bound in (see LookupQuery.h) and shows the rows in the
// pick list. F3 lists the rows of the screen's table whose column named like
// the focused control matches the typed text (LikePattern).
#include "core/LookupQuery.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QWidget;

namespace Globel {

// Every control of the window named like a Help row of the window (names
// compared without regard to case) gets that row's query as its tag.
void LoadLookupTags(QWidget *window);

// The control of the window that has the focus (the named control that
// holds the focused widget), or null.
QWidget *FocusedControl(QWidget *window);

// F1 on the window's focused control: runs its look-up query; with rows,
// shows them in the pick list (empty caption, default column 2) and returns
// true; the chosen row is then in BrowseResult. Without a query ("No help
// provide  !!  ") or without rows ("No Record Found/Selected  !!  ") the
// status bar says so and the result is false.
bool ShowLookup(QWidget *window);
// The same, returning the chosen row's cells (nothing when none was
// chosen); *shown tells whether the pick list opened.
std::optional<QStringList> PickLookup(QWidget *window, bool *shown = nullptr);

// The condition of an F3 search: "[Column] Like ?" with the pattern of the
// typed text (SearchLikePattern) as its parameter. Nothing when the
// control's name is not a column of the table (the name is checked against
// the table's own columns before it goes into any statement) or the text is
// empty.
struct SearchCondition {
    QString column;     // the table's own spelling of the column
    QString condition;  // "[Column] Like ?"
    QVariantList params;
};
std::optional<SearchCondition> MakeSearchCondition(const QString &table, const QString &controlName,
                                                   const QString &text);

// The Like pattern of an F3 search text: LikePattern of the text, whose
// "%" the database reads as its any-run wildcard, after every character that
// the database's Like would read as a wildcard or a set (%, _, ?, #, [) has
// been made to stand for itself; only "*" keeps its meaning for the search.
QString SearchLikePattern(const QString &text);

// F3 on the window: when the focused control is named like a column of the
// table and holds text, shows the pick list of selectSql restricted to the
// matching rows (AddSearchCondition: joined to its own Where with And), and
// returns true.
bool ShowSearch(QWidget *window, const QString &table, const QString &selectSql,
                const QString &caption = QString(), int defaultCol = 2);
// The same, returning the chosen row's cells (nothing when none was
// chosen); *shown tells whether the pick list opened.
std::optional<QStringList> PickSearch(QWidget *window, const QString &table, const QString &selectSql,
                                      const QString &caption = QString(), int defaultCol = 2,
                                      bool *shown = nullptr);

} // namespace Globel

/*
 * Turns the focused control of an entry screen into a query and passes that query to the pick
 * list. LoadLookupTags puts query texts into control tags beforehand; PickLookup later reads the
 * focused control's tag, binds its parameters and runs it. PickSearch uses no tag: it builds a
 * Like condition from the control's name and text and adds it to the caller's select. Both find
 * their control through FocusedControl, show a caught exception as a message, and tell through
 * *shown whether they got as far as the pick list.
 */
#include "core/widgets/GlobelLookup.h"

#include "core/widgets/GlobelBrowse.h"
#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/GlobelText.h"
#include "platform/db/DbError.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QWidget>

namespace Globel {

namespace {

QString Upper(const QString &text)
{
    return text.toUpper();
}

} // namespace

void LoadLookupTags(QWidget *window)
{
    if (!window)
        return;
    try {
        // Both sides are in capitals, the column by UCase and the window's name by Upper, so a
        // difference in case does not lose a row.
        Db::Recordset rs = OpenRecordset(QStringLiteral("Select Ctlname, Sql From Help Where UCase(frmName) = ?"),
                                         {Upper(window->objectName())});
        if (!HasRecords(rs))
            return;
        const QList<QWidget *> controls = Forms::Controls(window);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString name = Upper(NullToText(rs.Value(0)));
            const QString sql = NullToText(rs.Value(1));
            // The loop does not stop at a match: controls that share a name each get the query,
            // and of two Help rows for one control the later one is set last.
            for (QWidget *control : controls) {
                if (Upper(control->objectName()) == name)
                    Forms::SetTag(control, sql);
            }
        }
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()), 1);
    }
}

QWidget *FocusedControl(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *focused = QApplication::focusWidget();
    // The application's focus may lie in another window or nowhere; the window's own remembered
    // focus widget then takes its place.
    if (!focused || !window->isAncestorOf(focused))
        focused = window->focusWidget();
    const QList<QWidget *> controls = Forms::Controls(window);
    // The focus can sit on an inner widget, such as a cell editor opened inside a table view, so
    // the walk climbs the parents to the first widget that Forms::Controls lists. Reaching the
    // window itself gives null.
    for (QWidget *w = focused; w && w != window; w = w->parentWidget()) {
        if (controls.contains(w))
            return w;
    }
    return nullptr;
}

bool ShowLookup(QWidget *window)
{
    bool shown = false;
    PickLookup(window, &shown);
    return shown;
}

std::optional<QStringList> PickLookup(QWidget *window, bool *shown)
{
    // Cleared first, so that the returns ahead of the pick list report false whatever the caller's
    // variable held.
    if (shown)
        *shown = false;
    try {
        QWidget *control = FocusedControl(window);
        const QString query = control ? Forms::Tag(control) : QString();
        // No control and a tag of blanks count alike as no query. The browse result is cleared so
        // that a row chosen earlier is not taken for this look-up's answer.
        if (query.trimmed().isEmpty()) {
            ClearBrowseResult();
            ShowMessage(QStringLiteral("No help provide  !!  "));
            return std::nullopt;
        }
        const BoundLookup bound = BindLookupQuery(
            query,
            [window](const QString &name) {
                QWidget *source = Forms::FindControl(window, name);
                if (!source)
                    throw Db::Error(Db::Error::Kind::Usage,
                                    QStringLiteral("Control '") + name + QStringLiteral("' not found on ")
                                        + window->objectName());
                return Forms::ControlText(source);
            },
            Settings.CompanyCode);
        // This run only finds out whether there are rows, so that an empty result gives a message
        // and no list. PickRow gets the same statement and parameters, not this recordset.
        Db::Recordset rs = OpenRecordset(bound.sql, bound.params);
        if (!HasRecords(rs)) {
            ShowMessage(QStringLiteral("No Record Found/Selected  !!  "));
            return std::nullopt;
        }
        rs.Close();
        // Set before PickRow, because its empty return alone could not tell a list closed without
        // a choice from one that was not opened.
        if (shown)
            *shown = true;
        return PickRow(bound.sql, bound.params, QString(), 2);
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()), 1);
        return std::nullopt;
    }
}

QString SearchLikePattern(const QString &text)
{
    // Typed characters that the database's Like would read as wildcards or a
    // set are bracketed, so that they match themselves; "*" is left for
    // LikePattern, which splits the text at it.
    QString literal;
    // A bracketed character grows by two, so the spare 8 covers four of them before the string
    // must grow.
    literal.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '%':
        case '_':
        case '?':
        case '#':
        case '[':
            literal += QLatin1Char('[') + ch + QLatin1Char(']');
            break;
        default:
            literal += ch;
            break;
        }
    }
    // A typed 5%* arrives here as 5[%]*: the percent sign now matches itself and the star is still
    // free to act as a wildcard.
    return LikePattern(literal);
}

std::optional<SearchCondition> MakeSearchCondition(const QString &table, const QString &controlName,
                                                   const QString &text)
{
    if (text.isEmpty() || controlName.isEmpty())
        return std::nullopt;
    // Only the column list of this recordset is used; no row value is read.
    const Db::Recordset rs = SchemaDeredarion().OpenRecordset(QStringLiteral("Select * From ") + table, {},
                                                              Db::Connection::Cursor::ForwardOnly, 0);
    const Db::RecordsetData *data = rs.Data();
    if (!data)
        return std::nullopt;
    for (const Db::ColumnInfo &c : data->columns) {
        if (c.name.compare(controlName, Qt::CaseInsensitive) == 0) {
            SearchCondition condition;
            condition.column = c.name;
            // The statement gets the table's spelling, not the control's: a control named PATIENT
            // on a column Patient gives [Patient] Like ?.
            condition.condition = QLatin1Char('[') + c.name + QStringLiteral("] Like ?");
            condition.params << SearchLikePattern(text);
            return condition;
        }
    }
    return std::nullopt;
}

bool ShowSearch(QWidget *window, const QString &table, const QString &selectSql, const QString &caption,
                int defaultCol)
{
    bool shown = false;
    PickSearch(window, table, selectSql, caption, defaultCol, &shown);
    return shown;
}

std::optional<QStringList> PickSearch(QWidget *window, const QString &table, const QString &selectSql,
                                      const QString &caption, int defaultCol, bool *shown)
{
    if (shown)
        *shown = false;
    try {
        QWidget *control = FocusedControl(window);
        if (!control)
            return std::nullopt;
        const auto condition =
            MakeSearchCondition(table, control->objectName(), Forms::ControlText(control));
        // A control that is not named like a column, or holds no text, ends the search without a
        // message.
        if (!condition)
            return std::nullopt;
        // PickRow gets the condition's parameters alone, so selectSql must not bring parameter
        // marks of its own.
        const QString sql = AddSearchCondition(selectSql, condition->condition);
        if (shown)
            *shown = true;
        return PickRow(sql, condition->params, caption, defaultCol);
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()), 1);
        return std::nullopt;
    }
}

} // namespace Globel

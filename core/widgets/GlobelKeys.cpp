/*
 * Screens typed characters and arranges focus, clearing, centring and filling for entry screens. A
 * keystroke reaches EntryFormKeys::Typed, which asks TypedKey for the resulting code: 0 drops the
 * key, an unchanged code lets the original event go on, and a different code is sent as a new key.
 * TypedKey combines the free functions, capitals first and filter second, with the lists the
 * screen has stored in the object. The tab-order functions build a complete order from the
 * window's present focus chain and apply it in one pass. The remaining helpers keep no state of
 * their own and act directly on the widgets passed to them.
 */
#include "core/widgets/GlobelKeys.h"

#include <exception>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

#include "core/GlobelData.h"
#include "core/widgets/GlobelGrid.h"
#include "core/GlobelMessages.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/values/Dates.h"

namespace Globel {

namespace {

// Both texts serve twice: FilterKey looks the typed character up in them and also prints them in
// the refusal message.
const QString Digits = QStringLiteral("0123456789");
const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

using Forms::ShowFailure;

} // namespace

// ---- key filters ------------------------------------------------------

QString FilterCharacters(const QString &kind)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("VALIDNUM"))
        return Digits + QLatin1Char('.');
    if (k == QLatin1String("NUMWITHOUTDOT"))
        return Digits;
    if (k == QLatin1String("VALIDALPHA"))
        return Letters;
    // Null, not merely empty, is the mark for "no filter": FilterKey tests isNull() and then
    // admits the key. A misspelt or missing kind therefore filters nothing.
    return QString();
}

void FilterKey(const QString &kind, int &keyAscii)
{
    try {
        const QString allowed = FilterCharacters(kind);
        if (allowed.isNull() || keyAscii <= 26)
            return;
        // The space is not part of Letters, so it has to pass before the lookup below. The numeric
        // kinds get no such exception and refuse it.
        if (keyAscii == ' ' && allowed == Letters)
            return;
        if (!allowed.contains(QChar(char16_t(keyAscii)))) {
            // The key is discarded before the message is shown, so a failure while showing it
            // still leaves the key refused.
            keyAscii = 0;
            ShowMessage(QStringLiteral("Please fill only   ") + allowed);
        } else {
            ShowMessage(QString(), QStringLiteral("Ready"));
        }
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

void FilterControlKey(const QWidget *control, int &keyAscii, const QString &list)
{
    try {
        if (!control)
            return;
        const QString name = control->objectName();
        // Names are compared as written, without trimming: in "Rate/validnum, Days/validnum" the
        // second name begins with a blank and does not match a control called Days. The kind after
        // the slash is trimmed later by FilterCharacters.
        for (const QString &entry : list.split(QLatin1Char(','))) {
            const QStringList parts = entry.split(QLatin1Char('/'));
            if (parts.first().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // value(1) gives an empty text when the entry has no slash, which ends up as a kind
            // that admits everything.
            FilterKey(parts.value(1), keyAscii);
            return;
        }
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

void FilterGridKey(const FlexGrid *grid, int &keyAscii, const QString &list)
{
    try {
        if (!grid)
            return;
        for (const QString &entry : list.split(QLatin1Char(','))) {
            const QStringList parts = entry.split(QLatin1Char('/'));
            bool ok = false;
            const int col = parts.first().trimmed().toInt(&ok);
            // Entries are read from the left until one matches, so a bad column number matters
            // only ahead of the match. The key has not been filtered at that point and keeps its
            // code.
            if (!ok)
                throw std::invalid_argument("Type mismatch");
            if (col != grid->Col())
                continue;
            FilterKey(parts.value(1), keyAscii);
            return;
        }
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

void CapitalizeKey(int &keyAscii, const QWidget *control)
{
    if (keyAscii <= 0)
        return;
    const QString typed = QString(QChar(char16_t(keyAscii)));
    const int upper = typed.toUpper().at(0).unicode();
    // A negative position means the control has no caret; word starts can't be judged there, so
    // the character becomes a capital anyway.
    const int caret = Forms::CaretPosition(control);
    if (caret < 0) {
        keyAscii = upper;
        return;
    }
    const QString text = Forms::ControlText(control);
    bool capital = caret == 0 || text.trimmed().isEmpty();
    // The upper bound keeps at() inside the text, and caret is at least 1 here because 0 has
    // already set capital. Example: with "anti-" and the caret at 5, text.at(4) is "-", so a typed
    // "d" becomes "D".
    if (!capital && caret <= text.size()) {
        static const QString wordStarts = QStringLiteral(" (-.");
        capital = wordStarts.contains(text.at(caret - 1));
    }
    if (capital)
        keyAscii = upper;
}

void UpperCaseKey(int &keyAscii)
{
    if (keyAscii > 0)
        keyAscii = QString(QChar(char16_t(keyAscii))).toUpper().at(0).unicode();
}

// ---- tab order ----------------------------------------------------------

namespace {

// A widget that Qt makes inside a control (the line edit of a combo box, the
// viewport of a grid) is not a control of its own.
bool InsideControl(const QWidget *w, const QWidget *window)
{
    // The walk ends at the window itself, so a scroll area that holds the window, such as an MDI
    // area, does not count. One between the window and the widget does.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// The window's controls that take the focus by Tab, in tab order.
QList<QWidget *> TabChain(QWidget *window)
{
    QList<QWidget *> chain;
    // The focus chain is a ring shared by the whole top-level window. The loop ends when it comes
    // round to the start, and isAncestorOf drops the widgets of neighbouring child windows.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || InsideControl(w, window))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !chain.contains(w))
            chain.append(w);
    }
    return chain;
}

// Makes the window's tab order the given one, order[0] first. The window
// takes part in its own chain for a moment, so that the first control can be
// put right behind it.
void ApplyTabOrder(QWidget *window, const QList<QWidget *> &order)
{
    if (order.isEmpty())
        return;
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, order.first());
    // The policy goes back at once, so the window does not remain a tab stop of its own.
    window->setFocusPolicy(policy);
    // Each step places a control behind the one placed just before it, so the pairs must be
    // applied from front to back.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

void SetTabOrder(QWidget *window, QString &list)
{
    try {
        list.remove(QLatin1Char(' '));
        const QStringList names = list.toUpper().split(QLatin1Char(','));
        QList<QWidget *> found;
        for (const QString &name : names) {
            QWidget *control = Forms::FindControl(window, name);
            if (!control) {
                ShowMessage(name + QStringLiteral("Not found"), 64);
                continue;
            }
            // A tab position is one byte: 255 controls at most.
            if (found.size() < 255 && !found.contains(control))
                found.append(control);
        }
        if (found.isEmpty())
            return;
        // The listed controls take positions 1, 2, 3 ...; the control at
        // position 0 stays first unless it is listed, in which case the
        // first one not listed moves up into its place.
        QList<QWidget *> rest = TabChain(window);
        // Example: with the chain A, B, C, D and the list "C,A", found is C, A. B is the first
        // control not listed and goes to the front, then C and A follow, then D, giving B, C, A,
        // D.
        QList<QWidget *> order;
        for (QWidget *w : rest)
            if (!found.contains(w)) {
                order.append(w);
                break;
            }
        order += found;
        for (QWidget *w : rest)
            if (!order.contains(w))
                order.append(w);
        ApplyTabOrder(window, order);
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

void SetTabOrder(QWidget *window, const QString &list)
{
    // The copy takes the removal of blanks in place of the caller's text. Being non-const, it also
    // selects the other overload; passing list itself would call this function again without end.
    QString copy = list;
    SetTabOrder(window, copy);
}

void SetButtonTabOrder(QWidget *window)
{
    static const char *const buttons[] = {"Cmd_Save", "Cmd_Delete", "Cmd_Print",
                                          "Cmd_Search", "Cmd_Cancel", "Cmd_Exit"};
    QList<QWidget *> found;
    for (const char *name : buttons)
        if (QWidget *button = Forms::FindControl(window, QString::fromLatin1(name)))
            if (button->focusPolicy() & Qt::TabFocus)
                found.append(button);
    if (found.isEmpty())
        return;
    // Controls other than these buttons keep their relative order. Example: Cmd_Exit, Rate,
    // Cmd_Save, Days becomes Rate, Days, Cmd_Save, Cmd_Exit.
    QList<QWidget *> order;
    for (QWidget *w : TabChain(window))
        if (!found.contains(w))
            order.append(w);
    ApplyTabOrder(window, order + found);
}

// ---- screens --------------------------------------------------------------

void ClearForm(QWidget *window)
{
    try {
        for (QWidget *control : Forms::Controls(window)) {
            // The static_casts below rely on KindOf: a kind must be reported only for widgets of
            // the class cast to here. A new kind needs its own case, or its controls are left as
            // they are.
            switch (Forms::KindOf(control)) {
            case Forms::ControlKind::Text: {
                auto *box = static_cast<QLineEdit *>(control);
                box->clear();
                box->setReadOnly(false);
                break;
            }
            case Forms::ControlKind::Memo:
                if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
                    plain->clear();
                    plain->setReadOnly(false);
                } else if (auto *edit = qobject_cast<QTextEdit *>(control)) {
                    edit->clear();
                    edit->setReadOnly(false);
                }
                break;
            case Forms::ControlKind::Masked:
                static_cast<MaskedBox *>(control)->Clear();
                break;
            case Forms::ControlKind::Combo: {
                auto *combo = static_cast<QComboBox *>(control);
                if (combo->isEditable())
                    combo->setEditText(QString());
                else
                    combo->setCurrentIndex(-1);
                break;
            }
            case Forms::ControlKind::List:
                if (auto *list = qobject_cast<QListWidget *>(control))
                    list->clear();
                break;
            case Forms::ControlKind::RichText:
                static_cast<QTextEdit *>(control)->clear();
                break;
            case Forms::ControlKind::Check:
            case Forms::ControlKind::Option: {
                auto *box = static_cast<QAbstractButton *>(control);
                if (auto *radio = qobject_cast<QRadioButton *>(box)) {
                    // Option buttons of one group exclude each other; clear
                    // one without checking another.
                    const bool exclusive = radio->autoExclusive();
                    // Qt does not let the checked button of an exclusive group be unchecked by
                    // setChecked(false), so exclusivity is lifted for the call and then restored.
                    radio->setAutoExclusive(false);
                    radio->setChecked(false);
                    radio->setAutoExclusive(exclusive);
                } else if (auto *check = qobject_cast<QCheckBox *>(box)) {
                    check->setCheckState(Qt::Unchecked);
                }
                break;
            }
            case Forms::ControlKind::Button:
                control->setEnabled(true);
                break;
            default:
                break;
            }
        }
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

namespace {

// Returns the MDI area of the first main window that has one as its central widget, or null;
// CenterForm then falls back to the screen.
QMdiArea *MainClientArea()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(top);
        if (!main)
            continue;
        if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
            return area;
    }
    return nullptr;
}

} // namespace

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    // A window shown as an MDI child sits inside a QMdiSubWindow, and that outer frame is what has
    // to be measured and moved.
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    // The frame geometry takes in the title bar and borders, which are not known reliably until a
    // top-level window is shown; before that the plain size is used.
    const QSize size = frame->isWindow() && frame->isVisible() ? frame->frameGeometry().size()
                                                               : frame->size();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        const QSize client = sub->mdiArea() ? sub->mdiArea()->viewport()->size() : QSize();
        // A subwindow is positioned relative to the viewport, so no offset is added. Example: a
        // 400 x 300 frame in a 1000 x 700 area goes to 500 - 200 = 300 and 350 - 150 = 200.
        sub->move(client.width() / 2 - size.width() / 2, client.height() / 2 - size.height() / 2);
        return;
    }
    // From here on the frame is placed in global coordinates, hence mapToGlobal and the added left
    // and top. An area starting at x = 100 would turn the 300 of a subwindow into 400.
    QRect client;
    if (QMdiArea *area = MainClientArea()) {
        client = QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    } else if (QScreen *screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen()) {
        client = screen->availableGeometry();
    }
    frame->move(client.left() + client.width() / 2 - size.width() / 2,
                client.top() + client.height() / 2 - size.height() / 2);
}

void SelectAllText(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setCursorPosition(0);
        box->setSelection(0, box->text().size());
        // A masked box selects its whole shown text.
        if (!box->inputMask().isEmpty())
            box->selectAll();
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // A combo box that is not editable has no line edit and nothing to select.
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->selectAll();
    } else if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        edit->selectAll();
    }
}

void SelectAllFocus(QWidget *control)
{
    if (!control)
        return;
    SelectAllText(control);
    control->setFocus(Qt::OtherFocusReason);
}

bool CheckDate(const QVariant &value)
{
    const int type = value.typeId();
    // An invalid date value does not pass on its type alone; it drops through to the text test
    // like other values.
    if ((type == QMetaType::QDate && value.toDate().isValid())
        || (type == QMetaType::QDateTime && value.toDateTime().isValid()))
        return true;
    const QString text = value.toString();
    if (Values::IsScreenDate(text))
        return true;
    ShowMessage(QStringLiteral("Check your date !!  Your input is  ") + text);
    return false;
}

// ---- combo boxes ----------------------------------------------------------

bool SelectComboItem(QComboBox *combo, QString &text)
{
    // Tested before trimming: a text of blanks is not replaced by the combo's own text but becomes
    // empty and can match a blank item. A text that matches nothing is still rewritten, and of
    // equal items the first is selected.
    if (text.isEmpty())
        text = combo->currentText();
    text = text.trimmed().toUpper();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed().toUpper() == text) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void FillCombo(QWidget *box, const QString &sql, const QVariantList &params)
{
    try {
        auto *combo = qobject_cast<QComboBox *>(box);
        auto *list = qobject_cast<QListWidget *>(box);
        if (!combo && !list)
            return;
        Db::Recordset rs = OpenRecordset(sql, params);
        if (!HasRecords(rs))
            return;
        // The rows are collected before the box is touched, so a failure while reading leaves the
        // old items in place. If there are rows but their first column is Null throughout, the box
        // ends up empty, unlike with a query without rows.
        QStringList items;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QVariant value = rs.Value(0);
            if (value.isValid() && !value.isNull())
                items.append(NullToText(value));
        }
        rs.Close();
        if (combo) {
            combo->clear();
            combo->addItems(items);
        } else {
            list->clear();
            list->addItems(items);
        }
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

// ---- the standard keys of an entry screen ----------------------------------

namespace {

// The control that has the focus: the line edit inside a combo box counts as
// the combo box.
QWidget *OwnerControl(QWidget *w)
{
    // Only the direct parent is looked at, which is enough for a combo box's line edit. Null is
    // passed through.
    if (w && qobject_cast<QComboBox *>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

} // namespace

EntryFormKeys::EntryFormKeys(QWidget *window) : Forms::KeyPreview(window) {}

void EntryFormKeys::SetCodeControls(const QStringList &names)
{
    // Replaces the earlier list. Names are stored in capitals because TypedKey looks them up by
    // the upper-cased object name.
    m_codes.clear();
    for (const QString &name : names)
        m_codes.insert(name.trimmed().toUpper());
}

void EntryFormKeys::SetGridFilterList(const QWidget *editor, const QString &list)
{
    // The pointer serves as a lookup key and is neither owned nor followed. It must be the widget
    // that OwnerControl yields for the focused one; a second call for the same editor replaces its
    // list.
    m_gridFilters.insert(editor, list);
}

int EntryFormKeys::TypedKey(QWidget *focused, int keyAscii)
{
    // Set first, so that an earlier refusal disappears and a refusal of the present key, shown
    // further down, stays visible.
    ShowMessage(QString(), QStringLiteral("Ready"));
    QWidget *control = OwnerControl(focused);
    if (GridEditorKeys *editor = GridEditorKeys::Of(control)) {
        const QString list = m_gridFilters.value(control);
        if (!list.isEmpty() && editor->Grid())
            FilterGridKey(editor->Grid(), keyAscii, list);
        return keyAscii;
    }
    if (control && m_codes.contains(control->objectName().toUpper()))
        UpperCaseKey(keyAscii);
    else
        CapitalizeKey(keyAscii, control);
    // Runs after the capitals, so the filter judges the character that would really be entered.
    // Example: "a" (97) in a code control becomes "A" (65), and a validnum entry then turns it
    // into 0.
    if (!m_filterList.isEmpty())
        FilterControlKey(control, keyAscii, m_filterList);
    return keyAscii;
}

bool EntryFormKeys::Enter(QWidget *focused)
{
    // False leaves the key to the in-cell editor; the base class is not asked, so the focus does
    // not move on.
    if (GridEditorKeys::Of(OwnerControl(focused)))
        return false;
    // Enter on a button presses it.
    if (auto *button = qobject_cast<QPushButton *>(focused)) {
        button->click();
        return true;
    }
    return Forms::KeyPreview::Enter(focused);
}

bool EntryFormKeys::Escape(QWidget *focused)
{
    if (GridEditorKeys::Of(OwnerControl(focused)))
        return false;
    return Forms::KeyPreview::Escape(focused);
}

bool EntryFormKeys::Typed(QWidget *focused, QKeyEvent *event)
{
    const QString text = event->text();
    // Arrow and function keys normally carry no text and are left alone, as is a text of several
    // characters.
    if (text.size() != 1)
        return false;
    const int typed = text.at(0).unicode();
    const int key = TypedKey(focused, typed);
    // An unchanged character goes on as the original event, so ordinary typing is not sent a
    // second time.
    if (key == typed)
        return false;
    // Example: "r" (114) at the start of a box becomes 82, so a key event with the text "R" is
    // sent and the original is reported as handled. It goes to the focused widget itself, not the
    // owning combo box. For 0 nothing is sent and the character is lost.
    if (key != 0)
        SendKeyNow(focused, event->key(), event->modifiers(), QString(QChar(char16_t(key))));
    return true;
}

} // namespace Globel

#include "platform/forms/KeyPreview.h"

#include "platform/prompt/Prompter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace Forms {

namespace {
const char *const kPreviewProperty = "_tarvo_key_preview";
}

KeyPreview::KeyPreview(QWidget *window) : QObject(window), m_window(window)
{
    if (window)
        window->setProperty(kPreviewProperty, true);
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

KeyPreview *KeyPreview::Install(QWidget *window)
{
    return new KeyPreview(window);
}

void KeyPreview::SetExempt(const QStringList &names)
{
    m_exempt.clear();
    for (const QString &n : names)
        m_exempt.insert(n.toUpper());
}

bool KeyPreview::IsExempt(const QWidget *control) const
{
    return control && m_exempt.contains(control->objectName().toUpper());
}

namespace {

// The control that owns the focus: the line edit inside a combo or spin box
// counts as the box itself.
QWidget *Owner(QWidget *w)
{
    if (!w)
        return nullptr;
    QWidget *p = w->parentWidget();
    if (p && (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)))
        return p;
    if (w->objectName().startsWith(QLatin1String("qt_")) && p)
        return Owner(p);  // viewports of text edits and the like
    return w;
}

bool IsMultiLine(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QPlainTextEdit *>(p) || qobject_cast<QTextEdit *>(p))
            return !static_cast<QWidget *>(p)->property("readOnly").toBool();
        if (p->isWindow())
            break;
    }
    return false;
}

void SelectText(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->selectAll();
}

} // namespace

void KeyPreview::FocusNext(QWidget *from, bool forward)
{
    if (!from)
        return;
    QWidget *start = Owner(from);
    QWidget *window = start->window();
    QWidget *w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return;
        if (w->window() != window)
            continue;
        if (Owner(w) == start)
            continue;  // the line edit inside the combo box we leave
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)
            && w != window) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            SelectText(w);
            return;
        }
    }
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        IsTravelling(nullptr, nullptr);  // the key is over
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    // A key the control did not take travels on to its parents: it has been
    // seen already, by the preview of the control's own window.
    if (IsTravelling(event, w))
        return false;
    if (!w->isEnabled())
        return false;
    // The key belongs to the nearest window (or screen) with a preview of
    // its own: a child screen inside the main window keeps its keys.
    QWidget *owner = w;
    while (owner && !owner->property(kPreviewProperty).toBool())
        owner = owner->parentWidget();
    if (owner != m_window)
        return false;
    return Dispatch(w, static_cast<QKeyEvent *>(event));
}

bool KeyPreview::IsTravelling(const QEvent *event, QWidget *receiver)
{
    // Shared by every preview: each of them sees each delivery of a key.
    static const QEvent *lastEvent = nullptr;
    static QPointer<QWidget> lastReceiver;
    static bool travelling = false;
    if (event == lastEvent && receiver == lastReceiver)
        return travelling;  // the same delivery, seen by another preview
    if (event == lastEvent && lastReceiver && receiver == lastReceiver->parentWidget())
        travelling = true;  // passed on to the parent
    else
        travelling = false;
    lastEvent = event;
    lastReceiver = receiver;
    return travelling;
}

bool KeyPreview::Dispatch(QWidget *focused, QKeyEvent *event)
{
    // A hook that fails has used up its key; the window stays as it is.
    bool used = true;
    RunGuarded([&] { used = (onKey && onKey(focused, event)) || KeyPressed(focused, event); });
    return used;
}

bool KeyPreview::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (IsExempt(Owner(focused)))
            return false;
        if (onEnter && onEnter(focused))
            return true;
        return Enter(focused);
    }
    if (key == Qt::Key_Escape) {
        if (IsExempt(Owner(focused)))
            return false;
        if (onEscape && onEscape(focused))
            return true;
        return Escape(focused);
    }
    if (key == Qt::Key_F1) {
        if (onF1 && onF1(focused))
            return true;
        if (F1(focused))
            return true;
    }
    if (key == Qt::Key_F3) {
        if (onF3 && onF3(focused))
            return true;
        if (F3(focused))
            return true;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        if (onFunctionKey && onFunctionKey(focused, key, mods))
            return true;
        return FunctionKey(focused, key, mods);
    }
    if (!event->text().isEmpty()) {
        if (onTyped && onTyped(focused, event))
            return true;
        return Typed(focused, event);
    }
    return false;
}

bool KeyPreview::Enter(QWidget *focused)
{
    if (IsMultiLine(focused))
        return false;
    FocusNext(focused, true);
    return true;
}

bool KeyPreview::Escape(QWidget *focused)
{
    FocusNext(focused, false);
    return true;
}

bool KeyPreview::F1(QWidget *) { return false; }
bool KeyPreview::F3(QWidget *) { return false; }
bool KeyPreview::FunctionKey(QWidget *, int, Qt::KeyboardModifiers) { return false; }
bool KeyPreview::Typed(QWidget *, QKeyEvent *) { return false; }

} // namespace Forms

namespace Globel {

namespace {
QWidget *Target(QWidget *target)
{
    return target ? target : QApplication::focusWidget();
}
} // namespace

void SendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *w = Target(target);
    if (!w)
        return;
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void SendKeyNow(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *w = Target(target);
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace Globel

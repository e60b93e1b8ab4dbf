#pragma once
// The window-level key preview: a window sees the keys typed in any of its
// controls before the control does.
//
// Install one KeyPreview per window (KeyPreview::Install(window) or a
// subclass constructed with the window). It watches key presses sent to the
// window or any widget inside it and calls its hooks; a hook that returns
// true consumes the key. Screens extend it by subclassing (override the
// hooks) or by setting the std::function members.
//
// A hook that throws has consumed its key: the failure's description is
// shown through the current prompter and the window goes on.
//
// Defaults: Enter moves the focus to the next control in the tab order and
// selects its text; Esc moves to the previous one. Multi-line boxes keep
// their Enter, and controls listed in SetExempt keep both keys.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QEvent;
class QKeyEvent;

namespace Forms {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(QWidget *window);
    ~KeyPreview() override;

    // A plain preview on window (owned by the window).
    static KeyPreview *Install(QWidget *window);

    QWidget *Window() const { return m_window; }

    // Controls (by objectName, any case) whose Enter and Esc are left alone.
    void SetExempt(const QStringList &names);
    bool IsExempt(const QWidget *control) const;

    // Hooks as functions, for screens that do not subclass. Each is tried
    // before the virtual hook of the same key; return true to consume.
    std::function<bool(QWidget *focused, QKeyEvent *event)> onKey;  // every key, first
    std::function<bool(QWidget *focused)> onEnter;
    std::function<bool(QWidget *focused)> onEscape;
    std::function<bool(QWidget *focused)> onF1;
    std::function<bool(QWidget *focused)> onF3;
    std::function<bool(QWidget *focused, int key, Qt::KeyboardModifiers mods)> onFunctionKey;
    std::function<bool(QWidget *focused, QKeyEvent *event)> onTyped;  // a key with text

    // Focus moves of the defaults, usable from hooks.
    static void FocusNext(QWidget *from, bool forward = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Virtual hooks; the defaults do what the class comment says.
    virtual bool KeyPressed(QWidget *focused, QKeyEvent *event);
    virtual bool Enter(QWidget *focused);
    virtual bool Escape(QWidget *focused);
    virtual bool F1(QWidget *focused);
    virtual bool F3(QWidget *focused);
    virtual bool FunctionKey(QWidget *focused, int key, Qt::KeyboardModifiers modifiers);
    virtual bool Typed(QWidget *focused, QKeyEvent *event);

private:
    bool Dispatch(QWidget *focused, QKeyEvent *event);
    static bool IsTravelling(const QEvent *event, QWidget *receiver);
    QPointer<QWidget> m_window;
    QSet<QString> m_exempt;
    const QEvent *m_lastEvent = nullptr;  // upper-case names
};

} // namespace Forms

namespace Globel {

// Sends a key to a control (the focused widget when target is null) as the
// user would type it: a real key press and release, posted to the event
// queue. text is the character the key types (empty for Enter, Tab, F-keys
// unless given).
void SendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString());

// The same, delivered at once (the event is sent, not queued).
void SendKeyNow(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString &text = QString());

} // namespace Globel

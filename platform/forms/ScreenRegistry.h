#pragma once
// The screens of the program, each existing once.
//
// A screen is registered once by name with a factory and its placement.
// Show() creates it on first use and afterwards shows and raises the same
// instance; a closed screen is deleted and made anew on the next Show().
// A screen that has a menu entry opens only when the rights check grants
// that entry to the current user, whatever the way in (menu, another
// screen's key, a double-click): the check sits here, not in the menus.
//
// A failure while a screen is made, prepared or run is shown through the
// current prompter and the program goes on; a screen whose construction
// failed is not shown.
#include <functional>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QMdiArea>
class QMdiSubWindow;

namespace Forms {

enum class Placement {
    Child,   // a child window inside the main window's MDI area
    Window,  // a window of its own
    Modal,   // a modal dialog (QDialog::exec)
};

struct ScreenSpec {
    QString name;            // the system's form name, e.g. "Frm_Booking"
    std::function<QWidget *()> factory;
    Placement placement = Placement::Child;
    QString menuEntry;       // object name of the granting menu entry, or empty
};

class ScreenRegistry {
public:
    using RightsCheck = std::function<bool(const QString &menuEntry)>;
    using Refusal = std::function<void(const QString &screen, const QString &menuEntry)>;

    static ScreenRegistry &Instance();

    // Registers (or replaces) a screen by name (names compare without regard
    // to case).
    void Register(const ScreenSpec &screen);
    bool IsRegistered(const QString &name) const;
    ScreenSpec Registration(const QString &name) const;

    // The MDI area child screens open in (the main window's).
    void SetMdiArea(QMdiArea *area);
    QMdiArea *MdiArea() const { return m_area; }

    // Grants a menu entry to the current user. Without a check installed no
    // screen that has a menu entry opens.
    void SetRightsCheck(RightsCheck check) { m_rights = std::move(check); }
    // What happens when a screen is refused (default: an information box
    // through the current prompter).
    void SetRefusal(Refusal refusal) { m_refusal = std::move(refusal); }

    // Whether the current user may open the screen (true for a screen
    // without a menu entry).
    bool Allowed(const QString &name) const;

    // Opens a Child or Window screen: creates it when not open, shows it,
    // and with toFront brings it in front of the other windows. Returns the
    // screen's widget, or null when refused, not registered or not made (a
    // factory that failed). For a Modal screen it runs the dialog and
    // returns null.
    QWidget *Show(const QString &name, bool toFront = true);

    template <class T>
    T *ShowAs(const QString &name, bool toFront = true)
    {
        return qobject_cast<T *>(Show(name, toFront));
    }

    // Runs a Modal screen (a QDialog) and returns its result; -1 when
    // refused or when making or preparing it failed. prepare runs on the dialog before exec (to set its mode tag
    // and boxes); finished runs after exec, before the dialog is deleted.
    int ShowModal(const QString &name,
                  const std::function<void(QWidget *)> &prepare = {},
                  const std::function<void(QWidget *)> &finished = {});

    // The open instance, or null.
    QWidget *Instance(const QString &name) const;
    // The MDI sub-window of an open child screen, or null.
    QMdiSubWindow *SubWindow(const QString &name) const;

    // Forgets every open instance and registration (tests).
    void Reset();

private:
    struct Entry {
        ScreenSpec screen;
        QPointer<QWidget> widget;
    };
    Entry *Find(const QString &name);
    const Entry *Find(const QString &name) const;
    bool Check(const Entry &entry) const;

    QHash<QString, Entry> m_entries;  // keyed by upper-case name
    QPointer<QMdiArea> m_area;
    RightsCheck m_rights;
    Refusal m_refusal;
};

} // namespace Forms

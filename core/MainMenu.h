#pragma once
// The menu entries of the main window, in the window's order. The order is
// also the order in which the login's rights walk visits them.
//
// An entry whose screen or action is not built yet has built = false: the
// rights show or hide it like every other entry, but it stays disabled with
// a tooltip saying it is not available yet. Building a screen enables its
// entry by setting built to true here and registering the screen with
// Forms::ScreenRegistry under the entry's screen name (its menuEntry the
// entry's name); an action entry registers its handler with
// MainMenu::SetAction.
#include <functional>

#include <QString>
#include <QStringList>
#include <QVector>

namespace MainMenu {

enum class Kind {
    Top,        // a top menu ("&Master")
    SubMenu,    // a sub-menu inside a menu ("Backup Option")
    Separator,  // "-"
    Screen,     // opens a screen through the screen registry
    Action,     // runs a handler (reports, the wallpaper, Exit ...)
};

struct Entry {
    const char *name;     // the menu control's object name
    const char *caption;  // as in the menu definition, with its "&" marks
    const char *parent;   // the menu it belongs to (empty for a top menu)
    Kind kind;
    const char *screen;   // Screen entries: the screen's registered name
    bool toFront;         // Screen entries: bring it in front of the others
    bool built;           // whether the entry works in this build
};

// Every menu control, in the window's order.
const QVector<Entry> &Entries();
// Marks an entry built (or not) at run time, for a build that adds its
// screen without changing this table. The main window reads the flags when
// it applies the rights.
void SetBuilt(const QString &name, bool built);
const Entry *Find(const QString &name);  // by object name, any case

// The text of the tooltip on an entry that is not built yet.
inline const char *const NotAvailableText = "Not available yet";

// Handlers of Action entries, by entry name (any case). The main window runs
// the handler when the entry is chosen.
void SetAction(const QString &name, std::function<void()> handler);
std::function<void()> Action(const QString &name);

// The rights walk: which of the captions (in menu order) are shown for the
// granted module names. A caption is shown when some module name equals it
// in capitals and it differs in capitals from the caption shown just before
// it (so never two separators in a row).
QVector<bool> RightsWalk(const QStringList &captions, const QStringList &modules);

} // namespace MainMenu

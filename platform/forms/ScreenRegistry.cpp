#include "platform/forms/ScreenRegistry.h"

#include "platform/prompt/Prompter.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace Forms {

ScreenRegistry &ScreenRegistry::Instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::Register(const ScreenSpec &screen)
{
    Entry &e = m_entries[screen.name.toUpper()];
    e.screen = screen;
}

bool ScreenRegistry::IsRegistered(const QString &name) const
{
    return Find(name) != nullptr;
}

ScreenSpec ScreenRegistry::Registration(const QString &name) const
{
    const Entry *e = Find(name);
    return e ? e->screen : ScreenSpec{};
}

void ScreenRegistry::SetMdiArea(QMdiArea *area)
{
    m_area = area;
}

ScreenRegistry::Entry *ScreenRegistry::Find(const QString &name)
{
    auto it = m_entries.find(name.toUpper());
    return it == m_entries.end() ? nullptr : &it.value();
}

const ScreenRegistry::Entry *ScreenRegistry::Find(const QString &name) const
{
    auto it = m_entries.constFind(name.toUpper());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

bool ScreenRegistry::Check(const Entry &entry) const
{
    if (entry.screen.menuEntry.isEmpty())
        return true;
    return m_rights && m_rights(entry.screen.menuEntry);
}

bool ScreenRegistry::Allowed(const QString &name) const
{
    const Entry *e = Find(name);
    return e && Check(*e);
}

namespace {

void Refuse(const ScreenRegistry::Refusal &refusal, const ScreenSpec &screen)
{
    if (refusal) {
        refusal(screen.name, screen.menuEntry);
        return;
    }
    CurrentPrompter().Inform(QStringLiteral("This User has no right to open this screen."));
}

// Makes a screen by its factory: null when the factory made none or failed
// (its failure shown), so that a screen whose construction failed is never
// shown. The registration is the caller's copy: a factory may register screens and
// so move the registry's entries.
QWidget *Create(const ScreenSpec &screen)
{
    QWidget *w = nullptr;
    if (!RunGuarded([&] { w = screen.factory(); }))
        return nullptr;
    if (w && w->objectName().isEmpty())
        w->setObjectName(screen.name);
    return w;
}

} // namespace

QWidget *ScreenRegistry::Show(const QString &name, bool toFront)
{
    const Entry *found = Find(name);
    if (!found || !found->screen.factory)
        return nullptr;
    const ScreenSpec screen = found->screen;
    if (!Check(*found)) {
        Refuse(m_refusal, screen);
        return nullptr;
    }
    if (screen.placement == Placement::Modal) {
        ShowModal(name);
        return nullptr;
    }
    QPointer<QWidget> w = Instance(name);
    if (!w) {
        w = Create(screen);
        Entry *e = Find(name);
        if (!w || !e) {  // no screen, or its registration went while it was made
            delete w.data();
            return nullptr;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        e->widget = w;
        if (screen.placement == Placement::Child && m_area) {
            QMdiSubWindow *sub = m_area->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            w->setParent(nullptr, Qt::Window);
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    // Showing runs the screen's show handlers; one that fails leaves the
    // screen as far as it got, open, with the failure shown.
    RunGuarded([&] {
        if (QMdiSubWindow *sub = SubWindow(name)) {
            sub->show();
            if (w)
                w->show();
            if (toFront && m_area)
                m_area->setActiveSubWindow(sub);
            if (toFront)
                sub->raise();
        } else if (w) {
            w->show();
            if (toFront) {
                w->raise();
                w->activateWindow();
            }
        }
    });
    return w;
}

int ScreenRegistry::ShowModal(const QString &name, const std::function<void(QWidget *)> &prepare,
                              const std::function<void(QWidget *)> &finished)
{
    const Entry *found = Find(name);
    if (!found || !found->screen.factory)
        return -1;
    const ScreenSpec screen = found->screen;
    if (!Check(*found)) {
        Refuse(m_refusal, screen);
        return -1;
    }
    if (QWidget *running = found->widget) {  // already running (a nested way in): bring it up
        running->raise();
        running->activateWindow();
        return -1;
    }
    // The guard is taken before anything runs on the window: a dialog that
    // deletes itself on close is gone when exec() returns.
    QPointer<QWidget> w = Create(screen);
    Entry *e = Find(name);
    if (!w || !e) {
        delete w.data();
        return -1;
    }
    e->widget = w;
    if (prepare && !RunGuarded([&] { prepare(w); })) {
        delete w.data();  // prepared half: not shown
        return -1;
    }
    int result = 0;
    const bool ran = RunGuarded([&] {
        if (auto *dialog = qobject_cast<QDialog *>(w.data())) {
            result = dialog->exec();
        } else {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
        }
    });
    if (!ran)
        result = -1;
    if (finished && w)
        RunGuarded([&] { finished(w); });
    if (w && (qobject_cast<QDialog *>(w.data()) || !ran))
        delete w.data();
    return result;
}

QWidget *ScreenRegistry::Instance(const QString &name) const
{
    const Entry *e = Find(name);
    return e ? e->widget.data() : nullptr;
}

QMdiSubWindow *ScreenRegistry::SubWindow(const QString &name) const
{
    QWidget *w = Instance(name);
    if (!w)
        return nullptr;
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

void ScreenRegistry::Reset()
{
    for (Entry &e : m_entries) {
        if (e.widget) {
            QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(e.widget->parentWidget());
            if (sub)
                delete sub;
            else
                delete e.widget.data();
        }
    }
    m_entries.clear();
    m_area = nullptr;
    m_rights = nullptr;
    m_refusal = nullptr;
}

} // namespace Forms

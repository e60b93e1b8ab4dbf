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
} // namespace

QWidget *ScreenRegistry::Show(const QString &name, bool toFront)
{
    Entry *e = Find(name);
    if (!e || !e->screen.factory)
        return nullptr;
    if (!Check(*e)) {
        Refuse(m_refusal, e->screen);
        return nullptr;
    }
    if (e->screen.placement == Placement::Modal) {
        ShowModal(name);
        return nullptr;
    }
    if (!e->widget) {
        QWidget *w = e->screen.factory();
        if (!w)
            return nullptr;
        if (w->objectName().isEmpty())
            w->setObjectName(e->screen.name);
        w->setAttribute(Qt::WA_DeleteOnClose);
        e->widget = w;
        if (e->screen.placement == Placement::Child && m_area) {
            QMdiSubWindow *sub = m_area->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            w->setParent(nullptr, Qt::Window);
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    QWidget *w = e->widget;
    if (QMdiSubWindow *sub = SubWindow(name)) {
        sub->show();
        w->show();
        if (toFront && m_area)
            m_area->setActiveSubWindow(sub);
        if (toFront)
            sub->raise();
    } else {
        w->show();
        if (toFront) {
            w->raise();
            w->activateWindow();
        }
    }
    return w;
}

int ScreenRegistry::ShowModal(const QString &name, const std::function<void(QWidget *)> &prepare,
                              const std::function<void(QWidget *)> &finished)
{
    Entry *e = Find(name);
    if (!e || !e->screen.factory)
        return -1;
    if (!Check(*e)) {
        Refuse(m_refusal, e->screen);
        return -1;
    }
    if (e->widget) {  // already running (a nested way in): bring it up
        e->widget->raise();
        e->widget->activateWindow();
        return -1;
    }
    QWidget *w = e->screen.factory();
    if (!w)
        return -1;
    if (w->objectName().isEmpty())
        w->setObjectName(e->screen.name);
    e->widget = w;
    if (prepare)
        prepare(w);
    int result = 0;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        result = dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    QPointer<QWidget> guard(w);
    if (finished && guard)
        finished(w);
    if (guard && qobject_cast<QDialog *>(guard.data()))
        delete guard.data();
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

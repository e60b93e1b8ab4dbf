/*
 * Fills a check-box tree with menu entries, ticks those granted to the chosen user and hands the
 * ticked ones to the logic. The tree has a root, groups under it and entries under the groups, and
 * the code tells these levels apart by depth alone. A tick made by hand goes through Ticked(),
 * which spreads it up or down; bulk changes block the tree's signals so that they do not spread.
 * ReadExtra() turns the ticks into m_logic.Ticked, which the inherited save then works from.
 */
#include "core/widgets/Frm_Authority.h"

#include "ui_Frm_Authority.h"

#include "core/GlobelStartup.h"
#include "core/MainMenu.h"
#include "core/widgets/GlobelKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

#include <stdexcept>

namespace {
constexpr int KeyRole = Qt::UserRole;
const char *const RootKey = "ALL";

QString KeyOf(const QTreeWidgetItem *node)
{
    return node->data(0, KeyRole).toString();
}
} // namespace

Frm_Authority::Frm_Authority(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Authority)
{
    ui->setupUi(this);
    Setup(m_logic, {QStringLiteral("UserCode,tvw_Authority,Cmd_Save,Cmd_Clear,Cmd_Exit"),
                    QStringLiteral("Access Authority")});
    connect(ui->Cmd_Clear, &QPushButton::clicked, this, &Frm_Authority::Cmd_Clear_Click);
    // Ticked() sets check states itself, and each change emits itemChanged again; m_ticking drops
    // these echoes, which would otherwise start a new round of spreading.
    connect(ui->tvw_Authority, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int) {
        if (!m_ticking)
            Run([this, node] { Ticked(node); });
    });
    Run([this] {
        Globel::CenterForm(this);
        Globel::FillCombo(ui->UserCode, QStringLiteral("Select Distinct UserCode From Userinfo order by Usercode"));
        if (ui->UserCode->count() > 0)
            ui->UserCode->setCurrentIndex(0);
        FillTvw(QStringLiteral("Select * From Authority Where UCase(UserCode) = UCase(?) "
                               "And UCase(FirmName) = UCase(?) Order By SNo"),
                {Globel::Settings.UserCode, Globel::Settings.FirmName});
    });
    // Connected only after the first fill, so that loading the combo box and setting its index
    // above do not start ChooseUser() during construction.
    connect(ui->UserCode, &QComboBox::currentIndexChanged, this, [this] { Run([this] { ChooseUser(); }); });
}

// Defined here because deleting the unique_ptr's form needs the complete Ui::Frm_Authority, which
// the header only declares.
Frm_Authority::~Frm_Authority() = default;

QTreeWidget *Frm_Authority::Tree() const
{
    return ui->tvw_Authority;
}

QTreeWidgetItem *Frm_Authority::Node(const QString &key) const
{
    for (QTreeWidgetItemIterator it(ui->tvw_Authority); *it; ++it)
        if (KeyOf(*it) == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem *Frm_Authority::AddNode(QTreeWidgetItem *parent, const QString &key, const QString &text)
{
    // Tested before the node is made, so a clash adds nothing. The keys are compared with case.
    if (Node(key))
        throw std::runtime_error("Key is not unique in collection: " + key.toStdString());
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->tvw_Authority);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the unticked state has to
    // be set as well as the flag.
    node->setCheckState(0, Qt::Unchecked);
    node->setExpanded(true);
    if (parent)
        parent->setExpanded(true);
    return node;
}

void Frm_Authority::Finish()
{
    QTreeWidgetItemIterator it(ui->tvw_Authority);
    QTreeWidgetItem *last = nullptr;
    for (; *it; ++it)
        last = *it;
    if (last)
        ui->tvw_Authority->scrollToItem(last);
    ui->tvw_Authority->setCurrentItem(ui->tvw_Authority->topLevelItem(0));
}

// The tree is emptied before the query runs, so a query that throws or finds no rows leaves it
// without even a root.
void Frm_Authority::FillTvw(const QString &sql, const QVariantList &params)
{
    const QSignalBlocker quiet(ui->tvw_Authority);
    ui->tvw_Authority->clear();
    const QVector<Admin::RightsRow> rows = Admin::ReadRightsRows(sql, params);
    if (!rows.isEmpty())
        FillRows(rows);
}

QTreeWidgetItem *Frm_Authority::ClearToRoot()
{
    ui->tvw_Authority->clear();
    return AddNode(nullptr, QLatin1String(RootKey), QStringLiteral("ALL OPTION"));
}

void Frm_Authority::FillRows(const QVector<Admin::RightsRow> &rows)
{
    QTreeWidgetItem *root = ClearToRoot();
    QTreeWidgetItem *group = nullptr;
    // Rows X (entry), A (group), B (entry), C (group) give X, A and C under the root and B under
    // A.
    for (const Admin::RightsRow &row : rows) {
        QTreeWidgetItem *node = AddNode(row.group || !group ? root : group, row.key, row.text);
        if (row.group)
            group = node;
    }
    Finish();
}

void Frm_Authority::BuildCompleteTree()
{
    const QSignalBlocker quiet(ui->tvw_Authority);
    try {
        const QVector<Admin::RightsRow> rows = Admin::AdminRightsRows();
        if (!rows.isEmpty()) {
            FillRows(rows);
            return;
        }
        QTreeWidgetItem *root = ClearToRoot();
        // Starting at the root gives entries listed before the first MNU_ name a parent.
        QTreeWidgetItem *group = root;
        for (const MainMenu::Entry &e : MainMenu::Entries()) {
            const QString name = QLatin1String(e.name);
            if (name.startsWith(QLatin1String("MNU_"), Qt::CaseInsensitive))
                group = AddNode(root, name, QLatin1String(e.caption));
            else
                AddNode(group, name, QLatin1String(e.caption));
        }
        Finish();
        ui->tvw_Authority->setFocus();
    } catch (...) {
        // Unlike FillTvw(), a failure part-way leaves no partial tree; the exception goes on to
        // the caller's Run(), which shows it.
        ui->tvw_Authority->clear();
        throw;
    }
}

void Frm_Authority::ChooseUser()
{
    // Read before the tree is touched, so a failing query leaves the ticks as they were.
    const QStringList modules = Admin::UserModules(ui->UserCode->currentText());
    const QSignalBlocker quiet(ui->tvw_Authority);
    for (QTreeWidgetItemIterator it(ui->tvw_Authority); *it; ++it) {
        // Rights are matched by caption, not by key and without regard to case, so nodes that
        // share a caption are ticked together.
        const bool granted = modules.contains((*it)->text(0), Qt::CaseInsensitive);
        (*it)->setCheckState(0, granted ? Qt::Checked : Qt::Unchecked);
    }
}

void Frm_Authority::SetAll(Qt::CheckState state)
{
    for (QTreeWidgetItemIterator it(ui->tvw_Authority); *it; ++it)
        (*it)->setCheckState(0, state);
}

// Spreads a change by depth: the root sets the whole tree, a ticked group ticks its children, and
// a ticked entry ticks its group. Unticking a group with three entries clears those four nodes and
// leaves the root as it is.
void Frm_Authority::Ticked(QTreeWidgetItem *node)
{
    m_ticking = true;
    const bool on = node->checkState(0) == Qt::Checked;
    QTreeWidgetItem *parent = node->parent();
    if (!parent) {
        SetAll(on ? Qt::Checked : Qt::Unchecked);
    } else if (on && !parent->parent()) {
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, Qt::Checked);
    } else if (on) {
        parent->setCheckState(0, Qt::Checked);
    } else {
        // The node and what lies below it, nothing else.
        for (QTreeWidgetItemIterator it(node); *it; ++it) {
            QTreeWidgetItem *n = *it;
            bool below = false;
            for (QTreeWidgetItem *p = n; p; p = p->parent())
                below = below || p == node;
            // The iterator runs on past the subtree into the groups that follow; the subtree comes
            // first and in one run, so the first node outside it ends the work.
            if (!below)
                break;
            n->setCheckState(0, Qt::Unchecked);
        }
    }
    m_ticking = false;
}

void Frm_Authority::Cmd_Clear_Click()
{
    const QSignalBlocker quiet(ui->tvw_Authority);
    SetAll(Qt::Unchecked);
}

void Frm_Authority::ReadExtra()
{
    m_logic.Ticked.clear();
    // Counts every node, the root and unticked ones too, so a place is the node's position in the
    // tree. With root, ticked group, unticked entry, ticked entry, the places handed on are 2 and
    // 4.
    int place = 0;
    for (QTreeWidgetItemIterator it(ui->tvw_Authority); *it; ++it) {
        ++place;
        QTreeWidgetItem *node = *it;
        if (!node->parent() || node->checkState(0) != Qt::Checked)
            continue;
        m_logic.Ticked.append({{node->text(0), !node->parent()->parent()}, place});
    }
}

void Frm_Authority::Cmd_Save_Click()
{
    // Override cursors stack in Qt, so this one must be matched by the restore below or the wait
    // cursor would stay.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Screen::Cmd_Save_Click();
    QGuiApplication::restoreOverrideCursor();
}

bool Frm_Authority::KeyPressed(QWidget *, QKeyEvent *event)
{
    // Masked so that other modifiers, such as the keypad's, do not spoil the comparison.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_A && held == (Qt::ShiftModifier | Qt::ControlModifier)) {
        Run([this] { BuildCompleteTree(); });
        return true;
    }
    // Taken here before the standard keys, so Esc closes this screen instead of moving to another
    // control.
    if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
        Cmd_Exit_Click();
        return true;
    }
    return false;
}

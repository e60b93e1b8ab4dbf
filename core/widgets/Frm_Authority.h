#pragma once
// "Access Authority": the rights of a user, a tree of the main window's
// menu entries with a check box each.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class Frm_Authority;
}

class Frm_Authority : public Entry::Screen {
    Q_OBJECT
public:
    static constexpr const char *ScreenName = "Frm_Authority";

    explicit Frm_Authority(QWidget *parent = nullptr);
    ~Frm_Authority() override;

    // Rebuilds the tree from the rows of a query over Authority (groups
    // under the root, entries under the group before them; an entry before
    // any group under the root). A clash of keys stops it with the nodes
    // added so far kept.
    void FillTvw(const QString &sql, const QVariantList &params = {});
    // Ctrl+Shift+A: every entry, from ADMIN's rows or else from the menus.
    void BuildCompleteTree();

    QTreeWidget *Tree() const;
    // The node of a key ("ALL", "K3", a menu control's name), or null.
    QTreeWidgetItem *Node(const QString &key) const;

public slots:
    void Cmd_Save_Click() override;
    void Cmd_Clear_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ReadExtra() override;

private:
    void ChooseUser();
    void Ticked(QTreeWidgetItem *node);
    void SetAll(Qt::CheckState state);
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &key, const QString &text);
    void Finish();
    // Empties the tree and adds its root, "ALL OPTION".
    QTreeWidgetItem *ClearToRoot();
    // The tree of rights rows under a new root (see FillTvw).
    void FillRows(const QVector<Admin::RightsRow> &rows);

    std::unique_ptr<Ui::Frm_Authority> ui;
    Admin::RightsLogic m_logic;
    bool m_ticking = false;
};

#pragma once
// The backup windows: "Create Backup" (Frm_Backup), "Use Backup"
// (Frm_Restore) and "Replace Existing Data Record File" (Frm_CopyBackup).
// Their copies go through core/BackupLogic.h; the connections stay open.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class Frm_Backup;
class Frm_Restore;
class Frm_CopyBackup;
}

class Frm_Backup : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Backup(QWidget *parent = nullptr);
    ~Frm_Backup() override;

public slots:
    void Cmd_Ok_Click();
    void Cmd_Cancle_Click();
    void Cmd_Dest_Click();

private:
    std::unique_ptr<Ui::Frm_Backup> ui;
    Admin::ViewLogic m_logic{QStringLiteral("Booking")};
};

class Frm_Restore : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Restore(QWidget *parent = nullptr);
    ~Frm_Restore() override;

public slots:
    void Cmd_Restore_Click();
    void Cmd_Default_Click();
    // Hides the window: it keeps its labels for the next showing.
    void Cmd_Exit_Click() override;

private:
    std::unique_ptr<Ui::Frm_Restore> ui;
    Admin::ViewLogic m_logic{QStringLiteral("Booking")};
};

class Frm_CopyBackup : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_CopyBackup(QWidget *parent = nullptr);
    ~Frm_CopyBackup() override;

public slots:
    void Cmd_Ok_Click();
    void Cmd_Cancle_Click();
    void Cmd_Restore_Click();
    void Cmd_Dest_Click();

private:
    std::unique_ptr<Ui::Frm_CopyBackup> ui;
    Admin::ViewLogic m_logic{QStringLiteral("Booking")};
    QString m_chosen;
};

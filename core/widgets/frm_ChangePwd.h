#pragma once
// "User Login / Password": adds a user, changes a password or deletes a
// user, in the mode its tag sets ("ADDUSER", "EDITUSER", "DELETEUSER").
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class frm_ChangePwd;
}

class frm_ChangePwd : public Entry::Screen {
    Q_OBJECT
public:
    static constexpr const char *ScreenName = "frm_ChangePwd";

    explicit frm_ChangePwd(QWidget *parent = nullptr);
    ~frm_ChangePwd() override;

    void SetTag(const QString &tag);
    QString Tag() const { return m_logic.Tag; }

public slots:
    void Cmd_OK_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillUsers();
    std::unique_ptr<Ui::frm_ChangePwd> ui;
    Admin::UsersLogic m_logic;
};

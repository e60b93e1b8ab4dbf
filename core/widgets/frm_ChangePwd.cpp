/*
 * Runs one form in several modes: SetTag stores the mode in m_logic and fits the label and the
 * second password box to it, and KeyPressed reads the same tag to choose where Enter leads. OK
 * hands over to m_logic.Save, and the user list is reloaded only after a save that reports Done.
 * The user box also takes typed codes, which eventFilter matches to a list entry as focus leaves.
 */
#include "core/widgets/frm_ChangePwd.h"

#include "ui_frm_ChangePwd.h"

#include "core/widgets/GlobelKeys.h"

#include <QKeyEvent>

frm_ChangePwd::frm_ChangePwd(QWidget *parent) : Screen(parent), ui(new Ui::frm_ChangePwd)
{
    ui->setupUi(this);
    Setup(m_logic, {QStringLiteral("Cmb_UserCode,Txt_Password,txt_newPwd,Cmd_OK,Cmd_Cancel"),
                    QStringLiteral("User Login / Password")});
    ui->Cmb_UserCode->setInsertPolicy(QComboBox::InsertAlphabetically);
    ui->Cmb_UserCode->installEventFilter(this);
    connect(ui->Cmd_OK, &QPushButton::clicked, this, &frm_ChangePwd::Cmd_OK_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &frm_ChangePwd::Cmd_Exit_Click);
    Run([this] {
        Globel::CenterForm(this);
        FillUsers();
    });
}

frm_ChangePwd::~frm_ChangePwd() = default;

void frm_ChangePwd::FillUsers()
{
    // Clearing the box also empties its edit text, and adding items to an empty box selects the
    // first one; so the typed code is saved, the selection dropped and the code put back.
    const QString typed = ui->Cmb_UserCode->currentText();
    ui->Cmb_UserCode->clear();
    ui->Cmb_UserCode->addItems(m_logic.Users());
    ui->Cmb_UserCode->setCurrentIndex(-1);
    ui->Cmb_UserCode->setEditText(typed);
}

void frm_ChangePwd::SetTag(const QString &tag)
{
    m_logic.Tag = tag;
    setWindowTitle(Admin::UserModeTitle(tag));
    const bool second = tag != QLatin1String(Admin::DeleteUserTag);
    ui->txt_newPwd->setVisible(second);
    ui->Lbl_ConfirmPWD->setVisible(second);
    ui->Lbl_ConfirmPWD->setText(tag == QLatin1String(Admin::EditUserTag) ? QStringLiteral("New Password")
                                                                         : QStringLiteral("Confirm  :"));
}

void frm_ChangePwd::Cmd_OK_Click()
{
    Run([this] {
        if (m_logic.Save().Done())
            FillUsers();
    });
}

bool frm_ChangePwd::KeyPressed(QWidget *control, QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    QWidget *next = nullptr;
    // Deleting skips txt_newPwd, which SetTag hides in that mode. On any other control next stays
    // null and the key is reported as unhandled.
    if (control == ui->Cmb_UserCode)
        next = ui->Txt_Password;
    else if (control == ui->Txt_Password)
        next = m_logic.Tag == QLatin1String(Admin::DeleteUserTag) ? static_cast<QWidget *>(ui->Cmd_OK)
                                                                  : ui->txt_newPwd;
    else if (control == ui->txt_newPwd)
        next = ui->Cmd_OK;
    if (!next)
        return false;
    next->setFocus();
    return true;
}

bool frm_ChangePwd::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the user box picks the entry of the typed code.
    if (watched == ui->Cmb_UserCode && event->type() == QEvent::FocusOut) {
        // MatchFixedString ignores case, so a typed " adm " picks the entry "ADM". Without a match
        // the typed text stays, as a new user's code needs.
        const int found = ui->Cmb_UserCode->findText(ui->Cmb_UserCode->currentText().trimmed(), Qt::MatchFixedString);
        if (found >= 0)
            ui->Cmb_UserCode->setCurrentIndex(found);
    }
    return Entry::Screen::eventFilter(watched, event);
}

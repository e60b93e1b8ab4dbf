/*
 * Three windows let the user save a copy of the data, work on another data file, or overwrite the
 * main data file with a copy. Each click handler asks its questions through the current prompter
 * and leaves the file work to the Backup functions. Most of them do so inside Screen::Run, which
 * shows a thrown failure and lets the window live on. Frm_Backup and Frm_CopyBackup start with
 * their working buttons disabled until the right access code is entered.
 */
#include "core/widgets/BackupScreens.h"

#include "ui_Frm_Backup.h"
#include "ui_Frm_CopyBackup.h"
#include "ui_Frm_Restore.h"

#include "core/BackupLogic.h"
#include "platform/prompt/Prompter.h"
#include "platform/system/Paths.h"

namespace {
const char *const DataFilter = "Data.mdb (Data.mdb data.mdb DATA.MDB);;All files (*)";

// The access code box shows "#" for every typed character.
void HideCode(QLineEdit *box)
{
    // 35 is the character code of "#". Qt uses this property only while the box has a password
    // echo mode, which is not set here.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

// A file question of the current prompter: the chosen path, or empty.
QString AskFile(bool save, const QString &title, const QString &filter, const QString &name = QString())
{
    // The prompter's answer decides, not the path: a cancelled question gives an empty string
    // whatever was written to path, so callers test for empty.
    Forms::FileRequest request;
    request.title = title;
    request.folder = Paths::ProgramFolder();
    request.filter = filter;
    request.suggestedName = name;
    QString path;
    Forms::Prompter &prompter = Forms::CurrentPrompter();
    const bool chosen = save ? prompter.SaveFile(request, &path) : prompter.OpenFile(request, &path);
    return chosen ? path : QString();
}
} // namespace

// ------------------------------------------------------------ Frm_Backup

Frm_Backup::Frm_Backup(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Backup)
{
    // The controls must exist before Setup, which finds them by object name and keeps a pointer to
    // m_logic. Setup connects the standard buttons such as Cmd_Exit; the window's own buttons are
    // connected here.
    ui->setupUi(this);
    Setup(m_logic, {});
    HideCode(ui->Txt_Checking);
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_Backup::Cmd_Ok_Click);
    connect(ui->Cmd_Cancle, &QPushButton::clicked, this, &Frm_Backup::Cmd_Cancle_Click);
    connect(ui->Cmd_Dest, &QPushButton::clicked, this, &Frm_Backup::Cmd_Dest_Click);
    // The handler of the cancel button also gives the starting state, so the window opens locked.
    Cmd_Cancle_Click();
}

Frm_Backup::~Frm_Backup() = default;

void Frm_Backup::Cmd_Cancle_Click()
{
    ui->Txt_Backup->setEnabled(false);
    ui->Cmd_Dest->setEnabled(false);
}

void Frm_Backup::Cmd_Ok_Click()
{
    // A wrong code changes nothing: the window stays open for another try, and an earlier
    // unlocking stays in force.
    if (!Backup::Unlocks(ui->Txt_Checking->text(), Backup::BackupCode()))
        return;
    ui->Txt_Backup->setEnabled(true);
    ui->Cmd_Dest->setEnabled(true);
    ui->Cmd_Dest->setFocus();
}

void Frm_Backup::Cmd_Dest_Click()
{
    Run([this] {
        // The text typed into Txt_Backup shapes the file name suggested in the save question.
        const QString folder =
            AskFile(true, QStringLiteral("Data Backup "), QString(), Backup::ProposedName(ui->Txt_Backup->text()));
        if (folder.isEmpty())
            return;
        // A failure thrown here leaves the lambda at once, so neither the success message nor the
        // label appears for a copy that was not made.
        Backup::CreateBackup(folder);
        Forms::CurrentPrompter().Inform(QStringLiteral("Data Backup Saved"));
        ui->Lbl_Dest->setText(folder);
    });
}

// ------------------------------------------------------------ Frm_Restore

Frm_Restore::Frm_Restore(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Restore)
{
    ui->setupUi(this);
    Setup(m_logic, {});
    // Must follow Setup, which turns delete-on-close on. This window is kept and shown again with
    // its labels.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral(" "));
    connect(ui->Cmd_Restore, &QPushButton::clicked, this, &Frm_Restore::Cmd_Restore_Click);
    connect(ui->Cmd_Default, &QPushButton::clicked, this, &Frm_Restore::Cmd_Default_Click);
}

Frm_Restore::~Frm_Restore() = default;

void Frm_Restore::Cmd_Restore_Click()
{
    Run([this] {
        const QString chosen = AskFile(false, QStringLiteral("Select  Data file to use "), QLatin1String(DataFilter));
        // A file that IsDataFile refuses does not end the action: the code below connects the
        // standard data instead and reports its location.
        if (Backup::IsDataFile(chosen)) {
            Backup::SwitchMainDatabase(chosen);
            Forms::CurrentPrompter().Inform(QStringLiteral("Data connected\r") + chosen);
            ui->lbl_Apppath->setText(chosen);
            ui->Lbl_Successfully->setText(QStringLiteral("Successfully Deredared"));
            return;
        }
        const QString standard = Backup::StandardDataName();
        Backup::SwitchToStandardData();
        Forms::CurrentPrompter().Inform(QStringLiteral("Default Data connected\rLocation :") + standard);
        ui->lbl_Apppath->setText(standard);
    });
}

void Frm_Restore::Cmd_Default_Click()
{
    // Handled here and not through Run, so that a failure of any type gives the one fixed message
    // in place of the exception's own text. Lbl_Main then keeps its old text.
    try {
        Backup::SwitchToStandardData();
        ui->Lbl_Main->setText(QStringLiteral("Main Data connected"));
    } catch (...) {
        Forms::CurrentPrompter().Plain(QStringLiteral("Fail to Deredar Please Re open Application "));
    }
}

void Frm_Restore::Cmd_Exit_Click()
{
    hide();
}

// ------------------------------------------------------------ Frm_CopyBackup

Frm_CopyBackup::Frm_CopyBackup(QWidget *parent) : Screen(parent), ui(new Ui::Frm_CopyBackup)
{
    ui->setupUi(this);
    Setup(m_logic, {});
    HideCode(ui->Txt_Checking);
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_CopyBackup::Cmd_Ok_Click);
    connect(ui->Cmd_Cancle, &QPushButton::clicked, this, &Frm_CopyBackup::Cmd_Cancle_Click);
    connect(ui->Cmd_Restore, &QPushButton::clicked, this, &Frm_CopyBackup::Cmd_Restore_Click);
    connect(ui->Cmd_Dest, &QPushButton::clicked, this, &Frm_CopyBackup::Cmd_Dest_Click);
    Cmd_Cancle_Click();
}

Frm_CopyBackup::~Frm_CopyBackup() = default;

void Frm_CopyBackup::Cmd_Cancle_Click()
{
    ui->Cmd_Dest->setEnabled(false);
    ui->Cmd_Restore->setEnabled(false);
}

void Frm_CopyBackup::Cmd_Ok_Click()
{
    if (!Backup::Unlocks(ui->Txt_Checking->text(), Backup::CopyCode())) {
        // Unlike Frm_Backup, a wrong code closes this window. Closing may delete the screen, so
        // nothing touches it afterwards.
        Cmd_Exit_Click();
        return;
    }
    ui->Cmd_Dest->setEnabled(true);
    ui->Cmd_Restore->setEnabled(true);
    ui->Cmd_Dest->setFocus();
}

void Frm_CopyBackup::Cmd_Restore_Click()
{
    Run([this] {
        // Only remembers the file; the copying waits for Cmd_Dest. Cancelling the question empties
        // m_chosen, so an earlier choice is forgotten too.
        m_chosen = AskFile(false, QStringLiteral("Select Data file to use "), QLatin1String(DataFilter));
        ui->lbl_Apppath->setText(m_chosen);
    });
}

void Frm_CopyBackup::Cmd_Dest_Click()
{
    Run([this] {
        // The confirmation comes first, even when no file has been chosen. A confirmed replacement
        // without a file then ends silently.
        if (!Forms::CurrentPrompter().Confirm(QStringLiteral("Are you Soure to Replace existing data file "),
                                              QString(), Forms::Icon::Critical)) {
            Forms::CurrentPrompter().Plain(QStringLiteral("Restore Canceled! Now using existing data file"));
            return;
        }
        if (m_chosen.isEmpty())
            return;
        Backup::ReplaceMainData(m_chosen);
        Forms::CurrentPrompter().Inform(QStringLiteral("Data Backup Restore"));
        ui->Lbl_Successfully->setText(QStringLiteral("Successfully Copy"));
    });
}

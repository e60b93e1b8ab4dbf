/*
 * Collects a user code and password, checks them against the database and, when they match, builds
 * and shows the main window. The constructor wires the buttons and the key handler and then runs
 * Load(), which fills and places the dialog. OK and Cancel each record an Outcome before they call
 * done(), so whoever waits on the dialog can read Result() afterwards. The OK path first writes
 * the entered code and password to Globel::Settings, because the later steps read them from there.
 * ApplyMenuRights() needs both a checked user and an existing m_main, so it comes last but for the
 * analyser rules.
 */
#include "core/widgets/Frm_Login.h"

#include "ui_Frm_Login.h"

#include "core/widgets/Frm_Main.h"
#include "core/GlobelAnalyserRules.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelTheme.h"
#include "core/GlobelUserSettings.h"
#include "core/LoginLogic.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/ScreenRegistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

Frm_Login::Frm_Login(Db::Connection *db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Frm_Login>()), m_db(db)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    ui->Txt_UserName->setFont(bold);

    // The hidden firm box lies over the password box.
    m_firm = new QLineEdit(this);
    m_firm->setObjectName(QStringLiteral("Txt_Firm"));
    m_firm->setEchoMode(QLineEdit::Password);
    // A grid cell may hold two widgets, and the stacking order decides which one is seen.
    // ShowFirmBox() and FirmEntered() therefore call raise() on the box that is to be used next.
    ui->qt_grid->addWidget(m_firm, 1, 1);
    m_firm->hide();

    ui->Txt_UserName->installEventFilter(this);
    ui->Txt_Password->installEventFilter(this);
    connect(ui->Cmd_OK, &QPushButton::clicked, this, &Frm_Login::Cmd_Ok_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_Login::Cmd_Cancel_Click);

    auto *keys = Forms::KeyPreview::Install(this);
    // Returns true for keys dealt with here. Enter walks from the user name to the password and
    // from there logs in; in the firm box it stores the firm instead.
    keys->onKey = [this](QWidget *focused, QKeyEvent *event) {
        const int key = event->key();
        if (key == Qt::Key_Escape) {
            Cmd_Cancel_Click();
            return true;
        }
        if (key == Qt::Key_F2) {
            ShowFirmBox();
            return true;
        }
        // Key_Return is the main Enter key and Key_Enter the one on the number pad, so both are
        // tested.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (focused == ui->Txt_UserName) {
            ui->Txt_Password->setFocus(Qt::TabFocusReason);
        } else if (focused == ui->Txt_Password || focused == ui->Cmd_OK) {
            Cmd_Ok_Click();
        } else if (focused == m_firm) {
            FirmEntered();
        } else if (focused == ui->Cmd_Cancel) {
            Cmd_Cancel_Click();
        }
        // Enter is used up even when the focus is on none of the widgets above.
        return true;
    };

    // An exception leaving the constructor would leave no dialog at all, so a failure in Load() is
    // only shown and the login can still be used.
    try {
        Load();
    } catch (const std::exception &e) {
        Forms::CurrentPrompter().Plain(QString::fromUtf8(e.what()), Forms::ApplicationTitle());
    }
}

Frm_Login::~Frm_Login() = default;

QLineEdit *Frm_Login::Txt_UserName() const
{
    return ui->Txt_UserName;
}

QLineEdit *Frm_Login::Txt_Password() const
{
    return ui->Txt_Password;
}

void Frm_Login::InitializeShade()
{
    Globel::InitializeShade(Globel::ColourCount(this));
}

// Gives no, one or two boxes. The colour limit is inclusive and the width limit is not: 256
// colours with 8999 twips gives both boxes, 257 colours with 9000 twips gives none.
QStringList Frm_Login::ScreenWarnings(double colourCount, double widthTwips)
{
    QStringList boxes;
    if (colourCount <= 256)
        boxes << QStringList({QStringLiteral("Software needs "), QStringLiteral("High Color [16 Bit]"),
                              QStringLiteral("Or True Color [26 Bit] "), QStringLiteral("And 800 by 600 Screen "),
                              QStringLiteral("Less Resolution May Impact on Software Visibility"),
                              QStringLiteral("Please Check Color Settings")})
                     .join(QStringLiteral("\r\n"));
    if (widthTwips < 9000)
        boxes << QStringList({QStringLiteral("Software needs 800 by 600 Screen "),
                              QStringLiteral("Less screen area may impact on software visibility"),
                              QStringLiteral("Please Check Color Settings")})
                     .join(QStringLiteral("\r\n"));
    return boxes;
}

void Frm_Login::Load()
{
    InitializeShade();
    Globel::ApplyTheme(this, QStringLiteral("Login Form"));

    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    // The offsets count from the screen's own corner, so the dialog stays on its screen when there
    // are several. At 96 dpi a pixel is 15 twips, which makes 5700 twips 380 pixels.
    move(area.left() + Forms::TwipsToPixels(5700, this), area.top() + Forms::TwipsToPixels(4600, this));

    ui->Txt_UserName->setText(QStringLiteral("Admin"));
    ui->Txt_Password->clear();
    setTabOrder(ui->Txt_UserName, ui->Txt_Password);
    setTabOrder(ui->Txt_Password, ui->Cmd_OK);
    setTabOrder(ui->Cmd_OK, ui->Cmd_Cancel);
    ui->Txt_UserName->setFocus();

    // Without a screen the width counts as 0, which is below 9000, so the width box is shown.
    const double width = screen ? Forms::PixelsToTwips(screen->geometry().width(), this) : 0;
    for (const QString &box : ScreenWarnings(Globel::ColourCount(this), width))
        Forms::CurrentPrompter().Inform(box, Forms::ApplicationTitle());
}

bool Frm_Login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for the event loop because a mouse click that gives the focus also
        // sets the cursor just afterwards, which would undo it. With the box as context the call
        // is dropped if the box is destroyed first.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Login::keyPressEvent(QKeyEvent *event)
{
    // Keys are handled by the window's key preview; the dialog's own Enter
    // and Esc handling must not run.
    event->ignore();
}

void Frm_Login::reject()
{
    // QDialog also comes here when the window is asked to close, so that counts as Cancel too.
    // Cmd_Cancel_Click() must end with done() and not reject(), or the two would call each other
    // without end.
    Cmd_Cancel_Click();
}

void Frm_Login::ShowFirmBox()
{
    m_firm->show();
    m_firm->raise();
    m_firm->setFocus();
}

void Frm_Login::FirmEntered()
{
    const QString firm = m_firm->text();
    // An empty entry keeps the firm already set. A typed one is both stored for later runs and
    // used at once, and it then takes precedence over the default firm in Cmd_Ok_Click().
    if (!firm.isEmpty()) {
        Globel::SaveUserSetting(QStringLiteral("Firm"), firm);
        Globel::Settings.FirmName = firm;
    }
    m_firm->hide();
    ui->Txt_Password->raise();
    ui->Txt_Password->setFocus();
}

void Frm_Login::Cmd_Cancel_Click()
{
    m_outcome = Outcome::Cancelled;
    // m_main is set only after a login. Hiding it raises no close event, so the exit question is
    // not asked, and with the flag off a later close does not end the program.
    if (m_main) {
        m_main->SetQuitOnClose(false);
        m_main->hide();
    }
    done(QDialog::Rejected);  // start-up ends the program
}

void Frm_Login::Cmd_Ok_Click()
{
    // One dialog serves one attempt: once an outcome is recorded, further clicks on OK do nothing.
    if (m_outcome != Outcome::Pending)
        return;
    // The computer's short-date format is not changed: the program keeps
    // its own date formats whatever the locale says.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Globel::Settings.UserCode = ui->Txt_UserName->text();
    Globel::Settings.Password = ui->Txt_Password->text();
    Globel::Settings.CompanyCode = QStringLiteral("C01");

    // A database that cannot answer is told as what it is, not as a wrong
    // password; either way no one is logged in and the program ends.
    bool ok = false;
    QString failure;
    try {
        // A missing connection is thrown as an error so that it takes the same path as a failing
        // query.
        if (!m_db)
            throw Db::Error(Db::Error::Kind::Closed, QStringLiteral("The database connection is not open."));
        ok = LoginLogic::CheckUser(*m_db, Globel::Settings.UserCode, Globel::Settings.Password);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!ok) {
        // Override cursors stack, so the wait cursor needs one restore on each way out. Here it
        // goes before the message is shown.
        QApplication::restoreOverrideCursor();
        Globel::Settings.Password.clear();
        // An empty failure text is what tells a wrong login from a database that did not answer.
        if (failure.isEmpty()) {
            Forms::CurrentPrompter().Inform(
                QStringLiteral("Log Administrator can not detect valid Logon User Name or Password."),
                Forms::ApplicationTitle());
            m_outcome = Outcome::Refused;
        } else {
            Forms::ShowFailure(failure);
            m_outcome = Outcome::Failed;
        }
        done(QDialog::Rejected);  // start-up ends the program
        return;
    }

    m_outcome = Outcome::LoggedIn;
    if (Globel::Settings.FirmName.isEmpty())
        Globel::Settings.FirmName = LoginLogic::DefaultFirmName();
    // An exec() caller resumes only after this method returns, when the main window exists. Slots
    // connected directly to accepted() or finished() run inside done(), while m_main is still
    // null.
    done(QDialog::Accepted);

    // It has no parent, so it outlives the dialog.
    m_main = new Frm_Main;
    m_main->Load();
    m_main->showMaximized();
    ApplyMenuRights();
    LoadAnalyserParameterRules();
    QApplication::restoreOverrideCursor();
}

void Frm_Login::ApplyMenuRights()
{
    QStringList modules;
    // m_db is not null here, since CheckUser() could not have succeeded without it.
    try {
        modules = LoginLogic::GrantedModules(*m_db, Globel::Settings.UserCode, Globel::Settings.FirmName);
    } catch (const std::exception &e) {
        // Rights that cannot be read are no rights: every entry stays
        // hidden, and the failure is told as it is.
        m_main->ApplyRights({});
        Forms::ShowFailure(e);
        return;
    }
    // Applied even when the list is empty, so that the menus are already cut down when the message
    // appears.
    m_main->ApplyRights(modules);
    if (!modules.isEmpty())
        return;
    Forms::CurrentPrompter().Plain(QStringLiteral("No modules assign for this User"), Forms::ApplicationTitle());
    Forms::ScreenRegistry::Instance().Show(QStringLiteral("Frm_Authority"));
}

void Frm_Login::LoadAnalyserParameterRules()
{
    // Without an open connection the rules stay as they are.
    if (m_db && m_db->IsOpen())
        Globel::LoadAnalyserParameterRules(*m_db);
}

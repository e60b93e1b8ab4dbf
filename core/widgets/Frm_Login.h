#pragma once
// The login window: the first window of TarvoLab. It checks the user code
// and password against UserInfo, opens the main window and shows in it the
// menu entries Authority grants the user for the firm. A wrong login,
// Cancel and Esc end the program.
#include <QDialog>
#include <memory>

class QLineEdit;
class Frm_Main;

namespace Db {
class Connection;
}
namespace Ui {
class Frm_Login;
}

class Frm_Login : public QDialog {
    Q_OBJECT
public:
    // Refused: no user of the code and password. Failed: the database could
    // not answer; its failure was shown. Both end the program.
    enum class Outcome { Pending, LoggedIn, Refused, Failed, Cancelled };

    // db: the main database connection (may be closed: every login then
    // fails with the database's failure).
    explicit Frm_Login(Db::Connection *db, QWidget *parent = nullptr);
    ~Frm_Login() override;

    Outcome Result() const { return m_outcome; }
    // The main window the login opened, or null.
    Frm_Main *MainWindow() const { return m_main; }

    // Chooses the program-wide theme by the screen's colour count.
    void InitializeShade();
    // The rounding rules of the analyser parameters, after a login.
    void LoadAnalyserParameterRules();

    // The boxes the login shows for a screen of colourCount colours and
    // widthTwips width (in twips).
    static QStringList ScreenWarnings(double colourCount, double widthTwips);

    void Cmd_Ok_Click();
    void Cmd_Cancel_Click();

    QLineEdit *Txt_UserName() const;
    QLineEdit *Txt_Password() const;
    QLineEdit *Txt_Firm() const { return m_firm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void Load();
    void ShowFirmBox();
    void FirmEntered();
    void ApplyMenuRights();

    std::unique_ptr<Ui::Frm_Login> ui;
    QLineEdit *m_firm = nullptr;
    Db::Connection *m_db;
    Frm_Main *m_main = nullptr;
    Outcome m_outcome = Outcome::Pending;
};

#pragma once
// The main window: a maximised MDI frame with the menus, the status bar
// (panel "PNLINFO" for messages with its status picture, panel "PNLDATE"
// with the date) and the caption that scrolls the firm name.
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

class Frm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_Main(QWidget *parent = nullptr);
    ~Frm_Main() override;

    // The one main window while it exists, else null.
    static Frm_Main *Instance();

    // The window's load: colour scheme, wallpaper of the day, fonts,
    // machine type, then the load hooks.
    void Load(const QDate &today = QDate::currentDate());

    // What a folder adds to the window's load (run after the machine type
    // is set) and to the confirmed exit, kept under the folder's name (a
    // second call replaces the first). Either may be empty.
    static void SetHooks(const QString &owner, std::function<void()> load, std::function<void()> exit);

    // Shows exactly the menu controls the granted module names give (the
    // rights walk); hidden and unbuilt entries are disabled.
    void ApplyRights(const QStringList &modules);
    // Whether the current user was granted the menu entry (object name).
    bool IsGranted(const QString &entryName) const;

    // The menu control (a QAction; top menus and the sub-menu by their menu
    // action) of an entry, by object name in any case.
    QAction *MenuControl(const QString &entryName) const;

    // Runs a menu entry as its click does.
    void Choose(const QString &entryName);

    // Result entry, which the bill and booking screens open for their F2.
    void Testresult_Click() { Choose(QStringLiteral("TestResult")); }

    QMdiArea *MdiArea() const { return m_area; }

    // The message panel.
    void SetStatus(const QString &text, const QString &imageKey);
    QString StatusText() const;
    QString StatusImageKey() const { return m_statusImage; }
    static QPixmap StatusImage(const QString &key);  // ImageList1: "YES", "NO"

    // One tick of the caption timer.
    void Timer1_Timer();

    // The background picture (the day's wallpaper or the chosen one); null
    // when the built-in background is shown.
    QPixmap Wallpaper() const { return m_wallpaper; }
    bool LoadWallpaper(const QString &path);

    // The "&Exit" menu: empties NetReport, then closes the window.
    void Mnu_Exit_Click();
    // Whether closing ends the program (QCoreApplication::exit); tests
    // turn it off.
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    void WallPaper_Click();
    void MDIForm_DblClick();
    void PanelDate_Click();
    void ShowBackground();

    QMdiArea *m_area = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_infoImage = nullptr;
    QLabel *m_date = nullptr;
    QTimer *m_timer = nullptr;
    QString m_caption;  // the scrolling caption
    QString m_statusImage;
    QPixmap m_wallpaper;
    QColor m_background;
    QHash<QString, QAction *> m_controls;  // upper-case entry name -> control
    QSet<QString> m_granted;                // upper-case entry names
    bool m_quitOnClose = true;
};

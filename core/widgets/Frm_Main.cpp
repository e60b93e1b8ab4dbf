/*
 * Builds the program's MDI frame and steers what the user may open from it. The constructor makes
 * the menus from the MainMenu table, adds the status bar, hands its MDI area, rights check and
 * status sink to the shared registry and prompter, and starts the timer; the destructor takes
 * these links back. Load() is a separate call that brings in the user's settings and the wallpaper
 * and runs the load hooks. Until ApplyRights() fills m_granted, Choose() ignores every entry, so
 * menu clicks have no effect before the rights are known. Closing always passes through
 * closeEvent(), which asks first and runs the exit hooks only after a yes.
 */
#include "core/widgets/Frm_Main.h"

#include "core/widgets/Frm_Calendar.h"

#include "core/widgets/GlobelMain.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelTheme.h"
#include "core/GlobelUserSettings.h"
#include "core/MainMenu.h"
#include "core/MainWindowLogic.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/QtPrompter.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/system/Paths.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

namespace {
// Set by the constructor, so the window made last is the one Instance() returns.
Frm_Main *g_main = nullptr;

// Each function is tested before its call, because calling an empty std::function throws.
struct Hooks {
    std::function<void()> load;
    std::function<void()> exit;
};
QMap<QString, Hooks> &AllHooks()
{
    // Being local, the map is made on first use, so SetHooks() works even while other static
    // objects are still being set up. A QMap is walked in key order: hooks of owner "A" run before
    // those of "B", whichever was registered first.
    static QMap<QString, Hooks> hooks;
    return hooks;
}
} // namespace

void Frm_Main::SetHooks(const QString &owner, std::function<void()> load, std::function<void()> exit)
{
    AllHooks().insert(owner, {std::move(load), std::move(exit)});
}

Frm_Main *Frm_Main::Instance()
{
    return g_main;
}

Frm_Main::Frm_Main(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("Frm_Main"));
    // Closing only hides the window. The object stays, so pointers to it, such as the one the
    // login keeps, remain valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_background = palette().color(QPalette::Dark);  // the dark 3-D shadow colour
    m_area->setBackground(m_background);
    setCentralWidget(m_area);
    // Mouse events over the empty area go to the viewport, not to the QMdiArea itself. Both are
    // watched for a change of size.
    m_area->viewport()->installEventFilter(this);
    m_area->installEventFilter(this);
    BuildMenus();
    BuildStatusBar();

    auto &registry = Forms::ScreenRegistry::Instance();
    registry.SetMdiArea(m_area);
    // This check and the status sink below hold a pointer to this window, which is why the
    // destructor has to remove them.
    registry.SetRightsCheck([this](const QString &entry) { return IsGranted(entry); });
    Forms::DefaultQtPrompter().SetStatusSink(
        [this](const QString &text, const QString &image) { SetStatus(text, image); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Frm_Main::Timer1_Timer);
    // Started last, because a tick reads m_date, which BuildStatusBar() creates.
    m_timer->start();
}

Frm_Main::~Frm_Main()
{
    // Child widgets are destroyed after this body, so the sink is gone before the labels it writes
    // to.
    Forms::DefaultQtPrompter().SetStatusSink({});
    auto &registry = Forms::ScreenRegistry::Instance();
    // Compared first, so that the area of another main window registered since then is left in
    // place.
    if (registry.MdiArea() == m_area)
        registry.SetMdiArea(nullptr);
    registry.SetRightsCheck({});
    if (g_main == this)
        g_main = nullptr;
}

// ------------------------------------------------------------------ menus

void Frm_Main::BuildMenus()
{
    // The table is read once from top to bottom, so a menu must be listed before its entries. An
    // entry or menu whose parent is not found goes on the menu bar; a separator must have a
    // parent.
    QHash<QString, QMenu *> menus;  // upper-case name -> menu
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        const QString name = QLatin1String(e.name);
        const QString caption = QLatin1String(e.caption);
        QMenu *parentMenu = menus.value(QString::fromLatin1(e.parent).toUpper());
        QAction *control = nullptr;
        if (e.kind == MainMenu::Kind::Top || e.kind == MainMenu::Kind::SubMenu) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            // A QMenu shows no tool tips by default; without this the text set below for unbuilt
            // entries would not be seen.
            menu->setToolTipsVisible(true);
            menus.insert(name.toUpper(), menu);
            // The menu's own action stands for it in m_controls, so ApplyRights() can hide a whole
            // menu in the same way as a single entry.
            control = menu->menuAction();
        } else if (e.kind == MainMenu::Kind::Separator) {
            control = parentMenu->addSeparator();
        } else {
            control = parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
            // The name is captured by value because it ends with this pass of the loop. The click
            // goes through Choose(), which checks the rights again.
            connect(control, &QAction::triggered, this, [this, name] { Choose(name); });
        }
        control->setObjectName(name);
        if (!e.built)
            control->setToolTip(QLatin1String(MainMenu::NotAvailableText));
        m_controls.insert(name.toUpper(), control);
    }
}

QAction *Frm_Main::MenuControl(const QString &entryName) const
{
    // An unknown name gives null.
    return m_controls.value(entryName.toUpper());
}

void Frm_Main::ApplyRights(const QStringList &modules)
{
    QStringList captions;
    for (const MainMenu::Entry &e : MainMenu::Entries())
        captions << QLatin1String(e.caption);
    // The result is matched to the table by position, so the captions must be passed in table
    // order and without gaps.
    const QVector<bool> shown = MainMenu::RightsWalk(captions, modules);
    // Emptied first, so a second call replaces the earlier rights and does not add to them.
    m_granted.clear();
    const auto &entries = MainMenu::Entries();
    for (int i = 0; i < entries.size(); ++i) {
        const MainMenu::Entry &e = entries[i];
        QAction *control = MenuControl(QLatin1String(e.name));
        control->setVisible(shown[i]);
        // An entry that is granted but not built is visible, greyed out and still counted as
        // granted; a direct call to Choose() then answers with the not-available message.
        control->setEnabled(shown[i] && e.built);
        if (shown[i])
            m_granted.insert(QString::fromLatin1(e.name).toUpper());
    }
}

bool Frm_Main::IsGranted(const QString &entryName) const
{
    return m_granted.contains(entryName.toUpper());
}

void Frm_Main::Choose(const QString &entryName)
{
    const MainMenu::Entry *e = MainMenu::Find(entryName);
    // Unknown and ungranted entries are passed over in silence.
    if (!e || !IsGranted(entryName))
        return;
    const QString name = QLatin1String(e->name);
    // These three names are handled before the test of e->built, so what the table says there does
    // not matter for them.
    if (name == QLatin1String("WallPaper"))
        return WallPaper_Click();
    if (name == QLatin1String("RestoreBackup"))
        return;  // does nothing
    if (name == QLatin1String("Mnu_Exit"))
        return Mnu_Exit_Click();
    if (!e->built) {
        // The ampersand only marks the shortcut letter, so "&Exit" is shown as "Exit".
        Globel::ShowMessage(QString::fromLatin1(e->caption).remove(QLatin1Char('&')) + QStringLiteral(": ")
                            + QLatin1String(MainMenu::NotAvailableText));
        return;
    }
    if (e->kind == MainMenu::Kind::Action) {
        // An action without a registered handler does nothing.
        if (auto handler = MainMenu::Action(name))
            handler();
        return;
    }
    if (e->kind == MainMenu::Kind::Screen) {
        auto &registry = Forms::ScreenRegistry::Instance();
        // An entry can be marked as built while its screen is not registered; the user gets the
        // same message as for an unbuilt one.
        if (!registry.IsRegistered(QLatin1String(e->screen))) {
            Globel::ShowMessage(QString::fromLatin1(e->caption).remove(QLatin1Char('&')) + QStringLiteral(": ")
                                + QLatin1String(MainMenu::NotAvailableText));
            return;
        }
        registry.Show(QLatin1String(e->screen), e->toFront);
        if (name == QLatin1String("OwnerProfile")) {
            raise();
            activateWindow();
        }
    }
}

// ------------------------------------------------------------- status bar

namespace {

// A label that can be clicked. QLabel has no such signal, and a plain function member does the job
// without Q_OBJECT.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget where the button was pressed also gets the release, even outside its edges.
        // The rect() test lets the user drag off the label to call the click off.
        if (event->button() == Qt::LeftButton && clicked && rect().contains(event->position().toPoint()))
            clicked();
        // The label is used again after the callback, so the callback must not delete it.
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace

void Frm_Main::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("qt_pnlinfo_panel"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    m_infoImage = new QLabel(panel);
    m_infoImage->setObjectName(QStringLiteral("qt_pnlinfo_image"));
    // The fixed size keeps the text from moving when there is no picture.
    m_infoImage->setFixedSize(16, 16);
    m_info = new QLabel(QStringLiteral("Ready to  use"), panel);
    m_info->setObjectName(QStringLiteral("PNLINFO"));
    layout->addWidget(m_infoImage);
    layout->addWidget(m_info, 1);
    // Stretch 1 gives this panel the width that the date panel leaves over.
    bar->addWidget(panel, 1);

    auto *date = new ClickLabel(bar);
    date->setObjectName(QStringLiteral("PNLDATE"));
    date->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    date->setCursor(Qt::PointingHandCursor);
    date->clicked = [this] { PanelDate_Click(); };
    m_date = date;
    bar->addPermanentWidget(date);
}

// Draws the picture in code. Keys are compared with case, and a key other than "YES" or "NO" gives
// a null pixmap, which empties the picture label.
QPixmap Frm_Main::StatusImage(const QString &key)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("YES")) {
        p.setBrush(QColor(0, 150, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
    } else if (key == QLatin1String("NO")) {
        p.setBrush(QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
    } else {
        return QPixmap();
    }
    return pix;
}

void Frm_Main::SetStatus(const QString &text, const QString &imageKey)
{
    // The panel shows one line: the carriage return the messages append is
    // not shown.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    m_info->setText(shown);
    m_statusImage = imageKey;
    m_infoImage->setPixmap(StatusImage(imageKey));
}

QString Frm_Main::StatusText() const
{
    return m_info->text();
}

void Frm_Main::PanelDate_Click()
{
    // The calendar sets the computer's date when it closes; the date panel
    // then shows the new day at once.
    Globel::ShowCalendar(m_area, [this] {
        if (m_date)
            m_date->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
}

// ------------------------------------------------------------------- load

void Frm_Main::Load(const QDate &today)
{
    QString scheme = Globel::GetUserSetting(QStringLiteral("Color"));
    Globel::ApplyColorScheme(this, scheme);
    // Read again because the scheme may have changed it, and before the wallpaper is drawn: after
    // that the area's brush is a picture and no longer gives the colour.
    m_background = m_area->background().color();

    // From here on a failing step is skipped.
    const QString file = Paths::Resolve(MainWindowLogic::WallpaperName(today));
    LoadWallpaper(file);

    Globel::Settings.FontName = Globel::GetUserSetting(QStringLiteral("Font"));
    Globel::Settings.FontSize = Globel::GetUserSetting(QStringLiteral("FontSize"));
    Globel::MachineType = QStringLiteral("M60");
    for (const Hooks &h : AllHooks())
        if (h.load)
            h.load();
}

bool Frm_Main::LoadWallpaper(const QString &path)
{
    // m_wallpaper is replaced only after the new file has loaded, so a missing or unreadable file
    // leaves the current picture.
    if (!QFileInfo(path).isFile())
        return false;
    QPixmap pix;
    if (!pix.load(path))
        return false;
    m_wallpaper = pix;
    ShowBackground();
    return true;
}

void Frm_Main::ShowBackground()
{
    if (m_wallpaper.isNull())
        return;
    // Before the first layout the viewport may have no size; then the area's size is taken, and
    // failing that the picture's own.
    const QSize size = m_area->viewport()->size().isEmpty() ? m_area->size() : m_area->viewport()->size();
    QPixmap canvas(size.isEmpty() ? m_wallpaper.size() : size);
    // The colour shows through where the picture is transparent.
    canvas.fill(m_background);
    QPainter p(&canvas);
    // A picture brush is repeated as tiles, so the picture is stretched to fill the area exactly
    // once: 1024 by 768 in a viewport of 1600 by 900 becomes 1600 by 900, without keeping its
    // proportions. Each redraw starts from the untouched m_wallpaper, so repeated resizing does
    // not blur it further.
    p.drawPixmap(canvas.rect(), m_wallpaper);
    m_area->setBackground(canvas);
}

void Frm_Main::WallPaper_Click()
{
    const QString folder = Paths::Resolve(QStringLiteral("Wallpaper"));
    // Only the patterns in the brackets filter the files; the text before them is the label.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select WallPaper for your Screen"),
                                                      folder, QStringLiteral("*.Bmp;*.Jpg (*.bmp *.jpg *.jpeg)"));
    if (!file.isEmpty())
        LoadWallpaper(file);
    hide();
    show();
}

void Frm_Main::Timer1_Timer()
{
    // The caption scrolls on from its own text, never from the window's
    // title: while a child window is maximised the title also names it.
    m_caption = MainWindowLogic::NextCaption(m_caption, Globel::Settings.FirmName);
    setWindowTitle(m_caption);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Compared on each tick, so the panel follows midnight within about half a second.
    if (m_date->text() != today)
        m_date->setText(today);
}

bool Frm_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        MDIForm_DblClick();
        return true;
    }
    // The redraw waits until the event loop is reached again, when the new sizes are in place.
    if ((watched == m_area || watched == m_area->viewport()) && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { ShowBackground(); });
    return QMainWindow::eventFilter(watched, event);
}

void Frm_Main::MDIForm_DblClick()
{
    // The cell-counter data screen, only for a user granted "Cell Data".
    auto &registry = Forms::ScreenRegistry::Instance();
    // Choose() would ignore a missing right without a word; here the user is told.
    if (!IsGranted(QStringLiteral("CellData"))) {
        Globel::ShowMessage(QStringLiteral("Cell Data is not granted to this User"));
        return;
    }
    if (!registry.IsRegistered(QStringLiteral("Frm_CellData"))) {
        Globel::ShowMessage(QStringLiteral("Cell Data: ") + QLatin1String(MainMenu::NotAvailableText));
        return;
    }
    registry.Show(QStringLiteral("Frm_CellData"));
}

// ------------------------------------------------------------------- exit

void Frm_Main::Mnu_Exit_Click()
{
    // A file that cannot be deleted stops the emptying; the window still
    // asks whether to close.
    Globel::EmptyNetReport();
    close();
}

void Frm_Main::closeEvent(QCloseEvent *event)
{
    const Forms::Answer answer = Forms::CurrentPrompter().Message(
        {QStringLiteral("Are you sure to Exit "), QStringLiteral("Exit from VudozIrez"), Forms::Buttons::OkCancel,
         Forms::Icon::Information, Forms::Answer::Ok});
    // Any other answer keeps the window open, and no exit hook runs.
    if (answer != Forms::Answer::Ok) {
        event->ignore();
        return;
    }
    event->accept();
    for (const Hooks &h : AllHooks())
        if (h.exit)
            h.exit();
    // exit() only tells the event loop to stop, so this handler still finishes normally.
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}

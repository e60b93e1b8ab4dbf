/*
 * Shows a finished report one page at a time as rich text and offers paging, export and printing.
 * The paging keys and buttons meet in Press, which hands the page box to the logic and shows the
 * page it answers with. OpenReport remembers the Generation number of the report it opened; the
 * show and activation handlers compare it with the current one and reopen when another report has
 * been run. Closing the window also clears the print job.
 */
#include "reports/frm_Preview.h"

#include "core/GlobelStartup.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/Desig.h"
#include "reports/frm_PrintDialog.h"
#include "ui_frm_Preview.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextCursor>

namespace {

// Runs a button's action; a failure is shown in a plain box and the window
// goes on.
template <class F>
void guarded(F action)
{
    try {
        action();
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

bool isPageBoxKey(const QString &text)
{
    // Keys that produce no text, such as the arrows, pass. Codes up to 26 cover Backspace, Tab,
    // Enter and Ctrl+A to Ctrl+Z, so copying and pasting work: "7" and Backspace (8) pass, "x"
    // (120) does not.
    if (text.isEmpty())
        return true;
    const QChar ch = text.at(0);
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch.unicode() <= 26;
}

} // namespace

frm_Preview::frm_Preview(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frm_Preview>())
{
    ui->setupUi(this);
    // CustomizeWindowHint drops the default buttons, so the window has a title and a close button
    // but none to minimise or restore it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    Desig::Page.PrintFileBuilt = false;
    ui->Txt_PageNo->setText(QStringLiteral("1"));
    Globel::SetTabOrder(this, QStringLiteral("Cmd_print,Txt_PageNo,Cmd_Close,Rch_View"));

    connect(ui->Cmd_Export, &QPushButton::clicked, this, &frm_Preview::Cmd_Export_Click);
    connect(ui->Cmd_Previous, &QPushButton::clicked, this, &frm_Preview::Cmd_Previous_Click);
    connect(ui->Cmd_Next, &QPushButton::clicked, this, &frm_Preview::Cmd_Next_Click);
    connect(ui->Cmd_print, &QPushButton::clicked, this, &frm_Preview::Cmd_print_Click);
    connect(ui->Cmd_Close, &QPushButton::clicked, this, &frm_Preview::Cmd_Close_Click);

    auto *keys = Forms::KeyPreview::Install(this);
    keys->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };
    // True means that the key is swallowed, which is why the test is negated.
    keys->onTyped = [this](QWidget *focused, QKeyEvent *event) {
        // The page box takes digits and the control keys only.
        return focused == ui->Txt_PageNo && !isPageBoxKey(event->text());
    };
}

frm_Preview::~frm_Preview() = default;

RichTextBox *frm_Preview::Rch_View() const { return ui->Rch_View; }
QLineEdit *frm_Preview::Txt_PageNo() const { return ui->Txt_PageNo; }
QLabel *frm_Preview::lbl_TotalPages() const { return ui->lbl_TotalPages; }
QPushButton *frm_Preview::Cmd_print() const { return ui->Cmd_print; }
QPushButton *frm_Preview::Cmd_Export() const { return ui->Cmd_Export; }

frm_Preview *frm_Preview::ShowPreview(bool modal, bool withPrint)
{
    auto &registry = Forms::ScreenRegistry::Instance();
    // A QPointer becomes null by itself when the window is destroyed, which a plain pointer would
    // not show.
    QPointer<frm_Preview> preview = qobject_cast<frm_Preview *>(registry.Instance(QLatin1String(ScreenName)));
    if (!preview)
        preview = qobject_cast<frm_Preview *>(registry.Show(QLatin1String(ScreenName), false));
    if (!preview)
        return nullptr;
    // The print button and the modality are set before the Show call with true below, so the
    // window appears with both already right.
    preview->ui->Cmd_print->setVisible(withPrint);
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (preview->windowModality() != modality) {
        preview->hide();  // a window's modality changes while it is hidden
        preview->setWindowModality(modality);
    }
    registry.Show(QLatin1String(ScreenName), true);
    // A preview that is already visible gets no new show event, so the report is opened here
    // explicitly.
    preview->OpenReport();
    if (!modal)
        return preview;
    // Holds the caller until the window is destroyed. Hiding it does not end the loop, so a modal
    // preview has to be deleted when it closes. The result is then null because no window is left
    // to hand out.
    QEventLoop loop;
    connect(preview.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return nullptr;
}

void frm_Preview::OpenReport()
{
    // Both marks are set before the page is shown, so later show and activation events find this
    // report current and do not go back to page 1.
    m_generation = Desig::Page.Generation;
    m_opened = true;
    Desig::Page.PrintFileBuilt = false;
    m_logic.Open();
    ui->Txt_PageNo->setText(m_logic.PageBox);
    ui->lbl_TotalPages->setText(QString::number(Desig::Page.PageNo));
    Show(1, true);
}

void frm_Preview::Show(int page, bool quiet)
{
    ShowPageText(Reports::PreviewLogic::PageText(page, quiet));
}

void frm_Preview::OpenPageNumber(const QString &path)
{
    ShowPageText(Desig::ReadTextFile(path));
}

// The page as rich text, every paragraph after the first character
// indented as printed, the caret after the first character.
void frm_Preview::ShowPageText(const QString &rtf)
{
    RichTextBox *view = ui->Rch_View;
    view->SetTextRTF(rtf);
    view->SetSelStart(1);
    // The count includes the closing paragraph mark and the selection skips the first character,
    // hence 2 less: "abcd" counts 5, and 3 characters from position 1 are selected. An empty page
    // counts 1, and qMax turns the -1 into 0.
    view->SetSelLength(qMax(0, view->document()->characterCount() - 2));
    view->SetSelIndent(Desig::LaserIndentTwips);
    view->SetSelStart(1);
    view->SetSelLength(0);
}

void frm_Preview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Covers a preview shown through the registry without ShowPreview, and one shown again after
    // another report was run.
    if (!m_opened || m_generation != Desig::Page.Generation)
        OpenReport();
}

void frm_Preview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A report run since the preview was last shown opens on its page 1.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_opened
        && m_generation != Desig::Page.Generation)
        OpenReport();
}

bool frm_Preview::Press(Reports::PreviewLogic::Key key)
{
    m_logic.PageBox = ui->Txt_PageNo->text();
    // When the logic names no page, the view and the typed text stay, and the box is selected for
    // retyping only if the logic asks for it. The key counts as handled either way.
    if (const auto page = m_logic.Press(key)) {
        ui->Txt_PageNo->setText(m_logic.PageBox);
        Show(*page, false);
    } else if (m_logic.TakeSelectBox()) {
        Globel::SelectAllFocus(ui->Txt_PageNo);
    }
    return true;
}

bool frm_Preview::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    // Combinations such as Ctrl+Home or Shift+End are left to the focused control, where they move
    // or select within the text.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    using Key = Reports::PreviewLogic::Key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a button presses it.
        if (auto *button = qobject_cast<QAbstractButton *>(focused)) {
            button->click();
            return true;
        }
        return Press(Key::Enter);
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        return Press(Key::PageUp);
    case Qt::Key_PageDown:
        return Press(Key::PageDown);
    case Qt::Key_Home:
        return Press(Key::Home);
    case Qt::Key_End:
        return Press(Key::End);
    default:
        return false;
    }
}

void frm_Preview::Cmd_Export_Click()
{
    guarded([this] {
        // The box is copied in before the export and back after it, since the logic may change it.
        // If the export throws, the typed text stays.
        m_logic.PageBox = ui->Txt_PageNo->text();
        m_logic.Export();
        ui->Txt_PageNo->setText(m_logic.PageBox);
    });
}

void frm_Preview::Cmd_Previous_Click()
{
    guarded([this] { Press(Reports::PreviewLogic::Key::PageUp); });
}

void frm_Preview::Cmd_Next_Click()
{
    guarded([this] { Press(Reports::PreviewLogic::Key::PageDown); });
}

void frm_Preview::Cmd_print_Click()
{
    bool closes = false;
    // The first callback hands this page number to the dialog, and the second reads the dialog's
    // answer. The answer is only noted there; the preview closes once ShowModal has returned.
    const int current = m_logic.Current();
    Forms::ScreenRegistry::Instance().ShowModal(
        QLatin1String(PrintDialogName),
        [current](QWidget *w) {
            if (auto *dialog = qobject_cast<frm_PrintDialog *>(w))
                dialog->State().CurrentPage = current;
        },
        [&closes](QWidget *w) {
            if (auto *dialog = qobject_cast<frm_PrintDialog *>(w))
                closes = dialog->ClosesPreview();
        });
    if (closes)
        close();
}

void frm_Preview::Cmd_Close_Click()
{
    close();
}

// Escape, the Close button, the print dialog's answer and the title bar all end here, so the
// clean-up is done however the window is closed.
void frm_Preview::closeEvent(QCloseEvent *event)
{
    auto &registry = Forms::ScreenRegistry::Instance();
    if (QWidget *range = registry.Instance(QLatin1String(RangeName)))
        range->close();
    // Emptied so that the booking and tests of this preview are not carried over into a later
    // print job.
    Globel::PrintJob.BookingID.clear();
    Globel::PrintJob.TestIDs.clear();
    // Brings the main window's active child back to the front. Without an MDI area or an open
    // child there is nothing to raise.
    if (QMdiArea *area = registry.MdiArea())
        if (QMdiSubWindow *sub = area->activeSubWindow()) {
            sub->raise();
            sub->activateWindow();
        }
    event->accept();
}

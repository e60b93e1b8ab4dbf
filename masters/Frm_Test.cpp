/*
 * Connects the test master's controls to TestMaster::Logic, which holds the state and the rules.
 * An action typically puts its input into a box or captures it, then calls the logic inside Run;
 * the base class moves fields and grid lines between state and screen, while ReadExtra, ShowExtra
 * and LineShown add the age captions and the help mark. Key presses pass through KeyPressed and
 * typed characters through Typed, where true means the key is used up. Picked tests all go through
 * LoadPicked, and the help window reaches the current grid line through HelpHost.
 */
#include "masters/Frm_Test.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include "analyser/Frm_InputLsr.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "masters/Frm_TestHelp.h"
#include "masters/TestMasterPrint.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/rtf/RichTextBox.h"
#include "ui_Frm_Test.h"

using namespace TestMaster;

Frm_Test::Frm_Test(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_Test>())
{
    ui->setupUi(this);

    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->TestID, ui->GroupID, ui->DeptID, ui->ResultFail,
                                                            ui->Lbl_ResultFail})
        hidden->hide();
    // The captions of the male and female columns have boxes of their own
    // that are never shown: they carry a loaded test's captions back.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->Lbl_Caption6, ui->Txt_Caption6, ui->Cmb_Unit6,
                                                            ui->Lbl_Caption7, ui->Txt_Caption7, ui->Cmb_Unit7})
        hidden->hide();
    // The boxes are found by name, numbered from 1, so the form must hold Txt_Caption1 up to
    // Txt_Caption followed by AgeCaptionRows. The mask is two digits, a dash and two digits, which
    // gives the length of 5.
    for (int i = 1; i <= AgeCaptionRows; ++i) {
        auto *box = Forms::FindControlAs<MaskedBox>(this, QStringLiteral("Txt_Caption%1").arg(i));
        box->SetMask(QStringLiteral("##-##"));
        box->setMaxLength(5);
    }
    ui->Fra_Caption->hide();
    ui->Fra_Caption->adjustSize();

    QFont note(QStringLiteral("Courier New"));
    note.setPointSizeF(9.75);
    ui->ResultPass->setFont(note);
    ui->ResultPass->setTabChangesFocus(true);

    ui->GroupName->addItems(Logic::GroupNames());
    // Filling an empty combo box selects its first item; -1 takes that back, so no group appears
    // chosen before a test is loaded.
    ui->GroupName->setCurrentIndex(-1);

    // This screen does not capitalise typed words: only the code is typed
    // in capitals and only the number boxes are filtered (Typed).
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral(
        "TestCode,TestName,TestInitial,GroupName,Rate,ReportDays,Txt_GrdTest,PrintRefValue,PrintSeprate,ResultPass");
    setup.codeControls = {QStringLiteral("TestCode")};
    setup.filterList = QStringLiteral("Rate/validnum,ReportDays/validnum");
    Setup(m_logic, setup);

    // This is set before the first refresh at the end of the constructor, so that the refresh
    // already works with the right kind of captions.
    m_logic.UseAgeCaptions = Globel::Settings.TestAgeCaption != 0;
    ui->Cmd_SetRange->setVisible(m_logic.UseAgeCaptions);

    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_Test::Cmd_Print_Click);
    connect(ui->Cmd_SetRange, &QPushButton::clicked, this, &Frm_Test::Cmd_SetRange_Click);
    connect(ui->Cmd_CaptionOk, &QPushButton::clicked, this, &Frm_Test::Cmd_CaptionOk_Click);
    connect(ui->Cmd_CaptionCancel, &QPushButton::clicked, this, &Frm_Test::Cmd_CaptionCancel_Click);
    connect(ui->Cmd_CreateHelp, &QPushButton::clicked, this, &Frm_Test::Cmd_CreateHelp_Click);
    // Qt sends activated for a choice by the user and not when code sets the index, so showing a
    // loaded test does not run GroupChosen.
    connect(ui->GroupName, &QComboBox::activated, this, [this](int index) {
        const QString name = ui->GroupName->itemText(index);
        Run([this, name] { m_logic.GroupChosen(name); });
    });
    // Both filters feed eventFilter below: leaving TestCode runs a check, and a resize of the
    // grid's panel places the caption frame again.
    ui->TestCode->installEventFilter(this);
    ui->Pnl_Grid->installEventFilter(this);

    Cmd_Refresh_Click();
}

// Defined here because the unique_ptr must see the full Ui::Frm_Test to delete it, and the header
// only declares that class.
Frm_Test::~Frm_Test() = default;

QLineEdit *Frm_Test::TestCode() const { return ui->TestCode; }
QLineEdit *Frm_Test::TestName() const { return ui->TestName; }
QLineEdit *Frm_Test::TestID() const { return ui->TestID; }
QComboBox *Frm_Test::GroupName() const { return ui->GroupName; }
FlexGrid *Frm_Test::Grd_Test() const { return ui->Grd_Test; }
QLineEdit *Frm_Test::Txt_GrdTest() const { return ui->Txt_GrdTest; }
RichTextBox *Frm_Test::ResultPass() const { return ui->ResultPass; }
QPushButton *Frm_Test::Cmd_Save() const { return ui->Cmd_Save; }
QWidget *Frm_Test::Fra_Caption() const { return ui->Fra_Caption; }

// ------------------------------------------------------- public routines

void Frm_Test::GetTest()
{
    Run([this] { m_logic.LoadTest(); });
}

bool Frm_Test::ValidSave()
{
    // Starts as false, so a check that does not finish counts as not valid.
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_Test::SetAddMode()
{
    Run([this] { m_logic.SetAddMode(); });
}

void Frm_Test::SetEditMode()
{
    Run([this] { m_logic.SetEditMode(); });
}

void Frm_Test::GetGroupNamefromID()
{
    Run([this] { m_logic.GetGroupNamefromID(); });
}

// --------------------------------------------------------------- buttons

void Frm_Test::Cmd_Search_Click()
{
    // The code stands in column 1 of this list, unlike the F1 and F3 lists, which have it in
    // column 0.
    LoadPicked(Pick(SearchBrowseSql(), {}, QStringLiteral("Test List"), 2, 0), 1);
}

// Shows (does not print) the report "Test" of the code in the box.
void Frm_Test::Cmd_Print_Click()
{
    const QString code = ui->TestCode->text();
    Run([code] { Masters::ShowTestReport(code); });
}

void Frm_Test::Cmd_SetRange_Click()
{
    Run([this] { m_logic.ShowCaptionFrame(); });
}

void Frm_Test::Cmd_CaptionOk_Click()
{
    Run([this] { m_logic.ConfirmCaptions(); });
}

void Frm_Test::Cmd_CaptionCancel_Click()
{
    Run([this] { m_logic.CancelCaptions(); });
}

// What the help-text window sees of this screen: the test and the grid's
// current line.
class Frm_Test::HelpHost : public TestHelp::Host {
public:
    // The row is fixed when the window opens, so the help code goes back to the line it was opened
    // for. The screen is held by reference and must outlive this object.
    HelpHost(Frm_Test &screen, int row) : m_screen(screen), m_row(row) {}
    QString TestID() const override { return m_screen.ui->TestID->text(); }
    QString TestName() const override { return m_screen.ui->TestName->text(); }
    QString ItemOrder() const override { return m_screen.ui->Grd_Test->TextMatrix(m_row, 0); }
    QString HelpCode() const override { return m_screen.ui->Grd_Test->TextMatrix(m_row, HelpCodeColumn); }
    void SetHelpCode(const QString &code) override
    {
        FlexGrid *grid = m_screen.ui->Grd_Test;
        // Guards against a grid that has become shorter than the remembered row.
        if (m_row >= grid->Rows())
            return;
        grid->SetTextMatrix(m_row, HelpCodeColumn, code);
        // LineShown looks at no cell but the help code's, so a blank line carrying just that code
        // is enough to recolour the row number.
        Line line = BlankLine();
        line[HelpCodeColumn] = code;
        m_screen.LineShown(m_row, line);
    }

private:
    // Must stay equal to the index that LineShown reads, or the green mark would follow another
    // column.
    static constexpr int HelpCodeColumn = 13;
    Frm_Test &m_screen;
    int m_row;
};

// The help texts of the grid's current line; the header and the entry row
// have none.
void Frm_Test::Cmd_CreateHelp_Click()
{
    FlexGrid *grid = ui->Grd_Test;
    const int row = grid->Row();
    const int col = grid->Col();
    // Row 0 is the header and the last row is the entry row. With Rows() at 5, rows 1 to 3 go on.
    if (row < 1 || row >= grid->Rows() - 1)
        return;
    HelpHost host(*this, row);
    Frm_TestHelp::Run(host, this);
    // Row and column were read before the window opened, so the editor first returns to that cell.
    // The Down key is then played to the grid as if the user had pressed it.
    PlaceEditor(row, col);
    Globel::GridEditKeyDown(grid, ui->Txt_GrdTest, Qt::Key_Down, QString::fromLatin1(EditableColumns));
}

// ------------------------------------------------ the caption frame and lines

void Frm_Test::ReadExtra()
{
    // Captions counts from 0 and the control names from 1: Captions[0] is read from Txt_Caption1
    // and Cmb_Unit1. ShowCaptions uses the same pairing in the other direction, so the two loops
    // must change together.
    for (int i = 0; i < AgeCaptionRows; ++i) {
        auto *box = Forms::FindControlAs<MaskedBox>(this, QStringLiteral("Txt_Caption%1").arg(i + 1));
        auto *unit = Forms::FindControlAs<QComboBox>(this, QStringLiteral("Cmb_Unit%1").arg(i + 1));
        m_logic.Captions[i] = {box->Text(), unit->currentText()};
    }
}

void Frm_Test::ShowExtra()
{
    // Without a reported change the boxes are left alone, which spares what is being typed in
    // them.
    if (m_logic.TakeCaptionsChanged())
        ShowCaptions();
}

void Frm_Test::LineShown(int row, const Line &line)
{
    // A line with a help text has its number on green.
    FlexGrid *grid = ui->Grd_Test;
    // Without a help code the number cell takes the colour of column 1 in the same row, which also
    // clears an earlier green.
    grid->SetCellBackColor(row, 0, line.value(13).isEmpty() ? grid->CellBackColor(row, 1) : QColor(0, 255, 0));
}

void Frm_Test::ShowCaptions()
{
    for (int i = 0; i < AgeCaptionRows; ++i) {
        auto *box = Forms::FindControlAs<MaskedBox>(this, QStringLiteral("Txt_Caption%1").arg(i + 1));
        auto *unit = Forms::FindControlAs<QComboBox>(this, QStringLiteral("Cmb_Unit%1").arg(i + 1));
        box->SetText(m_logic.Captions[i].box);
        // findText gives -1 for a unit missing from the list. The setCurrentText below can still
        // show such a unit in an editable box; a fixed list keeps its present item.
        const int item = unit->findText(m_logic.Captions[i].unit);
        if (item >= 0)
            unit->setCurrentIndex(item);
        unit->setCurrentText(m_logic.Captions[i].unit);
    }
    // The grid's column titles depend on the captions too, so they are rebuilt whether the frame
    // is open or not.
    ui->Grd_Test->SetFormatString(m_logic.GridHeader());
    if (m_logic.CaptionFrameShown) {
        QWidget *frame = ui->Fra_Caption;
        frame->adjustSize();
        // Centres the frame over the grid: a grid 800 wide and a frame 300 wide leave 250 on the
        // left. If the frame is larger, qMax holds the offset at 0 so that its top left corner
        // stays at the grid's.
        const QRect area = ui->Grd_Test->geometry();
        frame->move(area.left() + qMax(0, (area.width() - frame->width()) / 2),
                    area.top() + qMax(0, (area.height() - frame->height()) / 2));
        frame->show();
        frame->raise();
    } else {
        ui->Fra_Caption->hide();
    }
}

// -------------------------------------------------------------- the keys

bool Frm_Test::Typed(QWidget *focused, QKeyEvent *event)
{
    // Arrows, function keys and others that carry no single character are not typing and pass on
    // untouched.
    if (event->text().size() != 1)
        return false;
    QWidget *control = ControlOf(focused);
    if (control == ui->Txt_GrdTest) {
        // Typing stops at the limit of the name and default-result cells.
        const int length = ui->Txt_GrdTest->text().size() - ui->Txt_GrdTest->selectedText().size();
        if (!AcceptsTypedKey(ui->Grd_Test->Col(), length, event->key() == Qt::Key_Backspace))
            return true;
        return StandardTyped(focused, event);
    }
    if (Forms::IsNamed(control, "TestCode") || Forms::IsNamed(control, "Rate")
        || Forms::IsNamed(control, "ReportDays"))
        return StandardTyped(focused, event);
    // Typing in any other control bypasses the standard filter and just sets the message back.
    Globel::ShowMessage(QString(), QStringLiteral("Ready"));
    return false;
}

bool Frm_Test::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // Shift, Ctrl and Alt alone are looked at. The keypad flag is masked out, so Enter on the
    // number pad works like the main one.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier)
        return false;
    const int key = event->key();
    const bool inEditor = control == ui->Txt_GrdTest;
    // True for controls inside the caption frame, where Enter and Escape walk along the boxes
    // instead of doing their usual work.
    const bool inFrame = control && ui->Fra_Caption->isAncestorOf(control);

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inFrame)
            return CaptionChain(control, true);
        if (inEditor && ui->Grd_Test->Col() == 1) {
            // The logic answers with the row to go to after copying a line. Below zero means that
            // nothing was copied, and Enter is handed back to the standard grid handling.
            int next = -1;
            const int row = ui->Grd_Test->Row();
            const QString text = ui->Txt_GrdTest->text();
            Run([&] { next = m_logic.OfferLineCopy(row, text); });
            if (next < 0)
                return false;  // an ordinary Enter
            PlaceEditor(next, 1);
            return true;
        }
        if (control == ui->TestCode)
            return Run([this] { m_logic.LoadTest(); });
        return false;
    case Qt::Key_Escape:
        return inFrame && CaptionChain(control, false);
    case Qt::Key_Insert:
        if (inEditor || control == ui->ResultPass) {
            EditText(control);
            return true;
        }
        return false;
    case Qt::Key_F1:
        if (control == ui->TestCode || control == ui->TestName || control == ui->Cmd_Search) {
            LoadPicked(Pick(AllTestsBrowseSql(), {}, QString(), 2, 1), 0);
            return true;
        }
        if (inEditor) {
            // Column 1 alone has a pick list in the grid. Elsewhere F1 is used up without effect,
            // so the base does not act on it either.
            if (ui->Grd_Test->Col() != 1)
                return true;
            if (const auto row = Pick(AllTestsBrowseSql(), {}, QString(), 2, 1); row && !row->value(0).isEmpty()) {
                // The picked code is placed in the editor but not entered; the user still confirms
                // it with Enter.
                ui->Txt_GrdTest->setText(row->value(0));
                ui->Txt_GrdTest->setFocus();
            }
            return true;
        }
        return false;  // the control's look-up
    case Qt::Key_F3:
        if (control == ui->GroupName && !ui->GroupName->currentText().isEmpty()) {
            Run([] {});  // the group box into the state
            // The group's id comes from the hidden GroupID box, so it must be current before this
            // line. An empty or unreadable id turns into 0 in toLongLong.
            LoadPicked(Pick(GroupTestsBrowseSql(), {ui->GroupID->text().toLongLong()}, QString(), 2, 0), 0);
        }
        return true;
    default:
        return false;
    }
}

bool Frm_Test::CaptionChain(QWidget *focused, bool forward)
{
    // Builds the walking order: caption 1, unit 1, caption 2, unit 2 and so on, then OK and
    // Cancel. It stops at ShownAgeCaptionRows so that focus does not go to hidden boxes. With 2
    // shown rows there are 6 entries, 0 to 5.
    QStringList chain;
    for (int i = 1; i <= ShownAgeCaptionRows; ++i)
        chain << QStringLiteral("Txt_Caption%1").arg(i) << QStringLiteral("Cmb_Unit%1").arg(i);
    chain << QStringLiteral("Cmd_CaptionOk") << QStringLiteral("Cmd_CaptionCancel");
    int at = -1;
    for (int i = 0; i < chain.size(); ++i) {
        if (Forms::IsNamed(focused, chain[i].toLatin1().constData()))
            at = i;
    }
    // There is no wrap at either end, and a control outside the chain keeps at as -1 and moves
    // nothing. The key counts as handled in each case.
    const int next = forward ? at + 1 : at - 1;
    if (at >= 0 && next >= 0 && next < chain.size())
        Globel::SelectAllFocus(Forms::FindControl(this, chain[next]));
    return true;
}

void Frm_Test::LoadPicked(const std::optional<QStringList> &row, int codeColumn)
{
    // A cancelled list or a row without a code leaves the screen as it was.
    if (!row || row->value(codeColumn).isEmpty())
        return;
    // LoadTest takes no argument, so the code must be in the box before Run starts. Edit mode is
    // set ahead of the load.
    ui->TestCode->setText(row->value(codeColumn));
    Run([this] {
        m_logic.SetEditMode();
        m_logic.LoadTest();
    });
}

void Frm_Test::EditText(QWidget *box)
{
    QString rich;
    if (box == ui->Txt_GrdTest) {
        // A non-empty rich text handed back becomes the cell's text as if
        // typed and entered; it is not cut to the typing limit.
        if (Frm_InputLsr::Edit(this, ui->Txt_GrdTest->text(), &rich) && !rich.isEmpty()) {
            // The editor's text must be set before Return is played, since that key enters
            // whatever the editor holds.
            ui->Txt_GrdTest->setText(rich);
            Globel::GridEditKeyDown(ui->Grd_Test, ui->Txt_GrdTest, Qt::Key_Return,
                                    QString::fromLatin1(EditableColumns));
        }
        ui->Txt_GrdTest->setFocus();
    } else if (box == ui->ResultPass) {
        // An empty note is passed as an empty string, because RTF made from an empty box could
        // still hold formatting codes.
        const QString note = ui->ResultPass->Text().isEmpty() ? QString() : ui->ResultPass->TextRTF();
        if (Frm_InputLsr::Edit(this, note, &rich) && !rich.isEmpty()) {
            ui->ResultPass->SetTextRTF(rich);
            // Marks a note brought back from the value editor as changed, as typing in the box
            // would.
            ui->ResultPass->document()->setModified(true);
        }
        ui->ResultPass->setFocus();
    }
}

bool Frm_Test::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == ui->TestCode) {
        // Switching to another window or opening a popup also takes the focus, but the user has
        // not left the code box then, so LeaveTestCode is not run. It is also held back outside
        // Edit mode.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && m_logic.EntryMode == Entry::Mode::Edit)
            Run([this] { m_logic.LeaveTestCode(); });
    } else if (event->type() == QEvent::Resize && watched == ui->Pnl_Grid && ui->Fra_Caption->isVisible()) {
        ShowCaptions();
    }
    // The base sees the event in either case, so its own filtering goes on working.
    return Entry::Screen::eventFilter(watched, event);
}

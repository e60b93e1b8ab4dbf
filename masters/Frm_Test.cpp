#include "masters/Frm_Test.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextDocument>

#include "analyser/Frm_InputLsr.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelLookup.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelSave.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/db/DbError.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "platform/rtf/RichTextBox.h"
#include "ui_Frm_Test.h"


using namespace TestMaster;

namespace {

const char *const kTabOrder =
    "TestCode,TestName,TestInitial,GroupName,Rate,ReportDays,Txt_GrdTest,PrintRefValue,PrintSeprate,ResultPass";

// The named control that holds a focused widget (a combo box for its line
// edit, the form's control for anything Qt made inside it).
QWidget *OwnerOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return w;
    }
    return widget;
}

Qt::KeyboardModifiers Held(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool Is(const QWidget *control, const char *name)
{
    return control && control->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The standard keys of an entry screen, except that this screen does not
// capitalise typed words: only the code is typed in capitals and only the
// number boxes are filtered. In the grid's editor typing stops at the
// limit of the name and default-result cells.
class TestFormKeys : public Globel::EntryFormKeys {
public:
    TestFormKeys(QWidget *window, QLineEdit *editor, FlexGrid *grid)
        : Globel::EntryFormKeys(window), m_editor(editor), m_grid(grid)
    {
        SetCodeControls({QStringLiteral("TestCode")});
        SetFilterList(QStringLiteral("Rate/validnum,ReportDays/validnum"));
    }

protected:
    bool Typed(QWidget *focused, QKeyEvent *event) override
    {
        if (event->text().size() != 1)
            return false;
        QWidget *control = OwnerOf(focused);
        if (control == m_editor) {
            const int length = m_editor->text().size() - m_editor->selectedText().size();
            if (!AcceptsTypedKey(m_grid->Col(), length, event->key() == Qt::Key_Backspace))
                return true;
            return Globel::EntryFormKeys::Typed(focused, event);
        }
        if (Is(control, "TestCode") || Is(control, "Rate") || Is(control, "ReportDays"))
            return Globel::EntryFormKeys::Typed(focused, event);
        Globel::ShowMessage(QString(), QStringLiteral("Ready"));
        return false;
    }

private:
    QLineEdit *m_editor;
    FlexGrid *m_grid;
};

} // namespace

Frm_Test::Frm_Test(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Frm_Test>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->TestID, ui->GroupID, ui->DeptID, ui->ResultFail,
                                                            ui->Lbl_ResultFail})
        hidden->hide();
    // The captions of the male and female columns have boxes of their own
    // that are never shown: they carry a loaded test's captions back.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->Lbl_Caption6, ui->Txt_Caption6, ui->Cmb_Unit6,
                                                            ui->Lbl_Caption7, ui->Txt_Caption7, ui->Cmb_Unit7})
        hidden->hide();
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
    ui->GroupName->setCurrentIndex(-1);

    int startRow = 1;
    int startCol = 1;
    Globel::SetupGrid(ui->Grd_Test, GridCols, QString::fromLatin1(DefaultGridHeader), startCol, startRow);
    ui->Grd_Test->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Globel::AttachGridEditor(ui->Txt_GrdTest, ui->Grd_Test, QString::fromLatin1(EditableColumns));

    auto *keys = new TestFormKeys(this, ui->Txt_GrdTest, ui->Grd_Test);
    keys->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };

    Globel::SetTabOrder(this, QString::fromLatin1(kTabOrder));
    Globel::SetButtonTabOrder(this);
    Globel::SetMaxLengths(this, QStringLiteral("Test"));
    Globel::LoadLookupTags(this);
    Globel::ApplyTheme(this, QString());

    m_logic.UseAgeCaptions = Globel::Settings.TestAgeCaption != 0;
    ui->Cmd_SetRange->setVisible(m_logic.UseAgeCaptions);
    // Printing waits for the report engine, help texts for their editor.
    ui->Cmd_Print->setEnabled(false);
    ui->Cmd_CreateHelp->setEnabled(false);

    connect(ui->Cmd_Save, &QPushButton::clicked, this, &Frm_Test::Cmd_Save_Click);
    connect(ui->Cmd_Delete, &QPushButton::clicked, this, &Frm_Test::Cmd_Delete_Click);
    connect(ui->Cmd_Search, &QPushButton::clicked, this, &Frm_Test::Cmd_Search_Click);
    connect(ui->Cmd_Refresh, &QPushButton::clicked, this, &Frm_Test::Cmd_Refresh_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_Test::Cmd_Exit_Click);
    connect(ui->Cmd_InsertRow, &QPushButton::clicked, this, &Frm_Test::Cmd_InsertRow_Click);
    connect(ui->Cmd_DeleteRow, &QPushButton::clicked, this, &Frm_Test::Cmd_DeleteRow_Click);
    connect(ui->Cmd_SetRange, &QPushButton::clicked, this, &Frm_Test::Cmd_SetRange_Click);
    connect(ui->Cmd_CaptionOk, &QPushButton::clicked, this, &Frm_Test::Cmd_CaptionOk_Click);
    connect(ui->Cmd_CaptionCancel, &QPushButton::clicked, this, &Frm_Test::Cmd_CaptionCancel_Click);
    connect(ui->GroupName, &QComboBox::activated, this, [this](int index) {
        const QString name = ui->GroupName->itemText(index);
        Run([this, name] { m_logic.GroupChosen(name); });
    });
    connect(ui->Grd_Test, &QTableWidget::cellClicked, this, [this](int tableRow, int col) {
        PlaceEditor(tableRow + 1, qMax(col, 1));
    });
    ui->TestCode->installEventFilter(this);
    ui->Txt_GrdTest->installEventFilter(this);
    ui->Grd_Test->installEventFilter(this);
    ui->Pnl_Grid->installEventFilter(this);

    Cmd_Refresh_Click();
}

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

void Frm_Test::Cmd_Save_Click()
{
    Run([this] { m_logic.Save(); });
}

void Frm_Test::Cmd_Delete_Click()
{
    Run([this] { m_logic.Delete(); });
}

void Frm_Test::Cmd_Search_Click()
{
    if (PickTest(SearchBrowseSql(), {}, QStringLiteral("Test List"), 1, 0))
        LoadPicked(Globel::BrowseResult[1]);
}

void Frm_Test::Cmd_Refresh_Click()
{
    Run([this] { m_logic.Refresh(); });
}

void Frm_Test::Cmd_Exit_Click()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void Frm_Test::Cmd_InsertRow_Click()
{
    Globel::GridInsertDeleteRow(Globel::KeyInsert, ui->Grd_Test, ui->Grd_Test->Row());
    RenumberGrid();
    PlaceEditor(ui->Grd_Test->Row(), ui->Grd_Test->Col());
}

void Frm_Test::Cmd_DeleteRow_Click()
{
    Globel::GridInsertDeleteRow(Globel::KeyDelete, ui->Grd_Test, ui->Grd_Test->Row());
    RenumberGrid();
    PlaceEditor(qMin(ui->Grd_Test->Row(), ui->Grd_Test->Rows() - 1), ui->Grd_Test->Col());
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

// ---------------------------------------------------- state and controls

bool Frm_Test::Run(const std::function<void()> &action)
{
    ReadControls();
    try {
        action();
    } catch (const Db::Error &e) {
        Forms::CurrentPrompter().Plain(e.Description());
    } catch (const std::exception &e) {
        Forms::CurrentPrompter().Plain(QString::fromUtf8(e.what()));
    }
    ShowState();
    return ApplyFocus();
}

void Frm_Test::ReadControls()
{
    for (const HeaderField &field : HeaderFields()) {
        QWidget *control = Forms::FindControl(this, QString::fromLatin1(field.name));
        if (control == ui->ResultPass) {
            if (ui->ResultPass->document()->isModified())
                m_shownResultPass = ui->ResultPass->Text().isEmpty() ? QString() : ui->ResultPass->TextRTF();
            m_logic.Fields.ResultPass = m_shownResultPass;
            continue;
        }
        m_logic.Fields.*field.member = Forms::ControlText(control);
    }
    ReadGrid();
    for (int i = 0; i < AgeCaptionRows; ++i) {
        auto *box = Forms::FindControlAs<MaskedBox>(this, QStringLiteral("Txt_Caption%1").arg(i + 1));
        auto *unit = Forms::FindControlAs<QComboBox>(this, QStringLiteral("Cmb_Unit%1").arg(i + 1));
        m_logic.Captions[i] = {box->Text(), unit->currentText()};
    }
}

void Frm_Test::ShowState()
{
    for (const HeaderField &field : HeaderFields()) {
        QWidget *control = Forms::FindControl(this, QString::fromLatin1(field.name));
        const QString &text = m_logic.Fields.*field.member;
        if (control == ui->ResultPass) {
            if (text != m_shownResultPass || text.isEmpty()) {
                if (text.isEmpty())
                    ui->ResultPass->clear();
                else
                    ui->ResultPass->SetTextRTF(text);
                m_shownResultPass = text;
            }
            ui->ResultPass->document()->setModified(false);
            continue;
        }
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // The list's entry when there is one, so that the arrow keys go
            // on from it; a typed text beside the list otherwise.
            const int item = combo->findText(text, Qt::MatchFixedString);
            if (item != combo->currentIndex() || combo->currentText() != text) {
                combo->setCurrentIndex(item);
                combo->setCurrentText(text);
            }
            continue;
        }
        if (Forms::ControlText(control) != text)
            Forms::SetControlText(control, text);
    }
    ui->Cmd_Save->setText(m_logic.SaveCaption());
    if (m_logic.TakeGridChanged()) {
        WriteGrid();
        PlaceEditor(1, 1);
    }
    if (m_logic.TakeCaptionsChanged())
        ShowCaptions();
}

bool Frm_Test::ApplyFocus()
{
    const QString name = m_logic.TakeFocus();
    if (name.isEmpty())
        return false;
    QWidget *control = Forms::FindControl(this, name);
    if (!control)
        return false;
    Globel::SelectAllFocus(control);
    return true;
}

void Frm_Test::ReadGrid()
{
    FlexGrid *grid = ui->Grd_Test;
    m_logic.Rows.clear();
    for (int r = 1; r < grid->Rows(); ++r) {
        Line line;
        for (int c = 0; c < GridCols; ++c)
            line << grid->TextMatrix(r, c);
        m_logic.Rows.append(line);
    }
    if (m_logic.Rows.isEmpty())
        m_logic.Rows.append(BlankLine());
}

void Frm_Test::WriteGrid()
{
    FlexGrid *grid = ui->Grd_Test;
    Globel::ClearGrid(grid, true);
    grid->SetRows(int(m_logic.Rows.size()) + 1);
    const QColor green(0, 255, 0);
    for (int r = 0; r < m_logic.Rows.size(); ++r) {
        const Line &line = m_logic.Rows[r];
        for (int c = 0; c < GridCols; ++c)
            grid->SetTextMatrix(r + 1, c, line.value(c));
        grid->SetCellBackColor(r + 1, 0, line.value(13).isEmpty() ? grid->CellBackColor(r + 1, 1) : green);
    }
}

void Frm_Test::PlaceEditor(int row, int col)
{
    FlexGrid *grid = ui->Grd_Test;
    if (row < 1 || row >= grid->Rows())
        return;
    grid->SetRow(row);
    grid->SetCol(qBound(1, col, GridCols - 1));
    Globel::ShowGridEditor(ui->Txt_GrdTest, grid);
}

void Frm_Test::RenumberGrid()
{
    FlexGrid *grid = ui->Grd_Test;
    for (int r = 1; r < grid->Rows() - 1; ++r)
        grid->SetTextMatrix(r, 0, QString::number(r));
}

void Frm_Test::ShowCaptions()
{
    for (int i = 0; i < AgeCaptionRows; ++i) {
        auto *box = Forms::FindControlAs<MaskedBox>(this, QStringLiteral("Txt_Caption%1").arg(i + 1));
        auto *unit = Forms::FindControlAs<QComboBox>(this, QStringLiteral("Cmb_Unit%1").arg(i + 1));
        box->SetText(m_logic.Captions[i].box);
        const int item = unit->findText(m_logic.Captions[i].unit);
        if (item >= 0)
            unit->setCurrentIndex(item);
        unit->setCurrentText(m_logic.Captions[i].unit);
    }
    ui->Grd_Test->SetFormatString(m_logic.GridHeader());
    if (m_logic.CaptionFrameShown) {
        QWidget *frame = ui->Fra_Caption;
        frame->adjustSize();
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

bool Frm_Test::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    QWidget *control = OwnerOf(focused);
    const Qt::KeyboardModifiers held = Held(event);
    const int key = event->key();
    const bool inEditor = control == ui->Txt_GrdTest;
    const bool inFrame = control && ui->Fra_Caption->isAncestorOf(control);

    if (inEditor && held == (Qt::ShiftModifier | Qt::ControlModifier)
        && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        Globel::GridInsertDeleteRow(key == Qt::Key_Insert ? Globel::KeyInsert : Globel::KeyDelete, ui->Grd_Test,
                                    ui->Grd_Test->Row());
        RenumberGrid();
        PlaceEditor(qMin(ui->Grd_Test->Row(), ui->Grd_Test->Rows() - 1), ui->Grd_Test->Col());
        return true;
    }
    if (held != Qt::NoModifier)
        return false;

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inFrame)
            return CaptionChain(control, true);
        if (inEditor && ui->Grd_Test->Col() == 1) {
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
        if (inFrame)
            return CaptionChain(control, false);
        return false;
    case Qt::Key_Insert:
        if (inEditor || control == ui->ResultPass) {
            EditText(control);
            return true;
        }
        return false;
    case Qt::Key_F1:
        if (control == ui->TestCode || control == ui->TestName || control == ui->Cmd_Search) {
            if (PickTest(AllTestsBrowseSql(), {}, QString(), 0, 1))
                LoadPicked(Globel::BrowseResult[0]);
            return true;
        }
        if (inEditor) {
            if (ui->Grd_Test->Col() == 1 && PickTest(AllTestsBrowseSql(), {}, QString(), 0, 1)) {
                ui->Txt_GrdTest->setText(Globel::BrowseResult[0]);
                ui->Txt_GrdTest->setFocus();
            }
            return true;
        }
        if (Globel::ShowLookup(this)) {
            const QString first = Globel::BrowseResult[0];
            if (auto *box = qobject_cast<QLineEdit *>(control); box && !first.isEmpty())
                box->setText(first);
        }
        return true;
    case Qt::Key_F3:
        if (control == ui->GroupName && !ui->GroupName->currentText().isEmpty()) {
            ReadControls();
            if (PickTest(GroupTestsBrowseSql(), {m_logic.Fields.GroupID.toLongLong()}, QString(), 0, 0))
                LoadPicked(Globel::BrowseResult[0]);
        }
        return true;
    default:
        return false;
    }
}

bool Frm_Test::CaptionChain(QWidget *focused, bool forward)
{
    QStringList chain;
    for (int i = 1; i <= ShownAgeCaptionRows; ++i)
        chain << QStringLiteral("Txt_Caption%1").arg(i) << QStringLiteral("Cmb_Unit%1").arg(i);
    chain << QStringLiteral("Cmd_CaptionOk") << QStringLiteral("Cmd_CaptionCancel");
    int at = -1;
    for (int i = 0; i < chain.size(); ++i) {
        if (Is(focused, chain[i].toLatin1().constData()))
            at = i;
    }
    const int next = forward ? at + 1 : at - 1;
    if (at >= 0 && next >= 0 && next < chain.size())
        Globel::SelectAllFocus(Forms::FindControl(this, chain[next]));
    return true;
}

bool Frm_Test::PickTest(const QString &sql, const QVariantList &params, const QString &caption, int codeColumn,
                        int narrowColumn)
{
    Globel::SetBrowseColWidth(narrowColumn, 5);
    Globel::ShowBrowse(sql, params, caption, 2);
    return !Globel::BrowseResult[codeColumn].isEmpty();
}

void Frm_Test::LoadPicked(const QString &code)
{
    ui->TestCode->setText(code);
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
            ui->Txt_GrdTest->setText(rich);
            Globel::GridEditKeyDown(ui->Grd_Test, ui->Txt_GrdTest, Qt::Key_Return,
                                    QString::fromLatin1(EditableColumns));
        }
        ui->Txt_GrdTest->setFocus();
    } else if (box == ui->ResultPass) {
        const QString note = ui->ResultPass->Text().isEmpty() ? QString() : ui->ResultPass->TextRTF();
        if (Frm_InputLsr::Edit(this, note, &rich) && !rich.isEmpty()) {
            ui->ResultPass->SetTextRTF(rich);
            ui->ResultPass->document()->setModified(true);
        }
        ui->ResultPass->setFocus();
    }
}

bool Frm_Test::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (watched == ui->TestCode && left && m_logic.EntryMode == QLatin1String("Edit"))
            Run([this] { m_logic.LeaveTestCode(); });
        else if (watched == ui->Txt_GrdTest && left)
            RenumberGrid();
    } else if (event->type() == QEvent::FocusIn && watched == ui->Grd_Test) {
        PlaceEditor(qMax(1, ui->Grd_Test->Row()), qMax(1, ui->Grd_Test->Col()));
    } else if (event->type() == QEvent::Resize && watched == ui->Pnl_Grid && ui->Fra_Caption->isVisible()) {
        ShowCaptions();
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_Test::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    // A child window is centred in the main window's client area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        Globel::CenterForm(sub);
}

// ------------------------------------------------------------ the screens

namespace Masters {

void RegisterScreens()
{
    Forms::ScreenRegistry::Instance().Register(
        {QStringLiteral("Frm_Test"), [] { return new Frm_Test(); }, Forms::Placement::Child, QStringLiteral("Test")});
}

} // namespace Masters

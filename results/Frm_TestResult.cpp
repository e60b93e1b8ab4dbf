/*
 * Enters, loads, saves and prints the test results of one booking. The screen ties together
 * m_logic (fields, mode and booking lists), m_result (the result sheet and its loaders) and
 * m_saving (saving, printing and histograms), which call back into the screen through the host
 * functions set in the constructor. A booking is loaded in one way: the number is put into RegNo
 * and RegNo_KeyDown() is called with Enter, whether it was typed, picked from a list or handed
 * over by the analyser. Cmd_Cancel_Click() is the common way back to an empty sheet, used at
 * start, on refresh and after a delete.
 */
#include "results/Frm_TestResult.h"

#include "ui_Frm_TestResult.h"

#include "analyser/Frm_CellData.h"
#include "core/Clock.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/MainMenu.h"
#include "core/widgets/Frm_Date.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "results/ResultPart.h"
#include "results/ResultSheet.h"
#include "results/SheetLoader.h"
#include "results/WorkFlow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

using Results::BookingList;
using Results::TestResultLogic;

namespace {

// The loaders and the sheet get 13 for Enter; KeyPressed() turns both of Qt's Enter keys into it.
constexpr int KeyEnter = 13;

const char *const TabOrder = "RegNo,Txt_GrdTestResult,Txt_input,Patient,Doctor,Dated";
const char *const Filters = "RegNo/numwithoutdot,BookingCode/numwithoutdot";

// Controls the screen never shows.
const char *const Hidden[] = {"BookingID", "Remark", "RtfRefValues", "Frame1", "Frame2", "Pic_Btn",
                              "Img_Diagnose2", "DiagnoseCode2"};

// The system's shift state of a key: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(const QKeyEvent *event)
{
    // The bits add up: Ctrl and Alt held together give 2 | 4 = 6.
    const Qt::KeyboardModifiers mods = event->modifiers();
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0)
           | (mods & Qt::AltModifier ? 4 : 0);
}

} // namespace

Frm_TestResult::Frm_TestResult(QWidget *parent) : Entry::Screen(parent), ui(new Ui::Frm_TestResult)
{
    ui->setupUi(this);
    // A twip is 1/1440 inch, so at 96 pixels per inch 15 twips make a pixel and the window is 745
    // by 476 pixels.
    setFixedSize(Forms::TwipsToPixels(11175, this), Forms::TwipsToPixels(7140, this));
    for (const char *name : Hidden) {
        if (QWidget *w = Forms::FindControl(this, QString::fromLatin1(name)))
            w->hide();
    }
    QPalette black = ui->Pic_Base->palette();
    black.setColor(QPalette::Window, Qt::black);
    ui->Pic_Base->setPalette(black);

    // The result sheet and its two loaders.
    m_result = new ResultPart(this, Sheet::Screen::ResultEntry);
    // The sheet's code reaches the screen only through these callbacks. They capture this, so they
    // must not be called after the screen is gone.
    m_result->Host().refresh = [this] { Cmd_Cancel_Click(); };
    m_result->Host().setEditMode = [this] { SetEditMode(); };
    m_result->Host().validSave = [this] { return ValidSave(); };
    // A save started in the sheet takes the same path as the button.
    Sheet()->save = [this] { Cmd_Save_Click(); };

    // Saving, readiness and printing.
    Results::Host host;
    // A pointer into m_result, which therefore has to be created before this and must live as long
    // as the saving code uses it.
    host.sheet = &m_result->Host();
    host.mode = [this] { return m_logic.EntryModeText(); };
    // An empty remark is handed over as an empty string, not as the rich text codes of an empty
    // document.
    host.remark = [this] { return ui->Txt_input->Text().isEmpty() ? QString() : ui->Txt_input->TextRTF(); };
    host.pictures = [this]() -> std::optional<Results::HistogramPictures> {
        // The graphs are given out only when the kept analyser values belong to the booking on the
        // screen; for another booking the answer is nullopt, so one patient's curves are not put
        // with another's results.
        const AnalyserHandOver *values = m_logic.HandedOverFor(ui->BookingID->text());
        if (!values)
            return std::nullopt;
        return Results::HistogramPictures{values->Graph(1), values->Graph(2), values->Graph(3)};
    };
    host.getNewRegNo = [this](const QString &regNo) { GetNewRegNo(regNo); };
    host.showBooking = [this] {
        Forms::ScreenRegistry::Instance().Show(QStringLiteral("Frm_Booking"));
        Entry::CloseScreen(this);
    };
    m_saving = std::make_unique<Results::ResultSaving>(host);

    Entry::ScreenSetup setup;
    setup.tabOrder = QString::fromLatin1(TabOrder);
    setup.themeCaption = QString::fromLatin1(Results::Text::Caption);
    setup.filterList = QString::fromLatin1(Filters);
    // The cell editor keeps its Enter and Esc (the sheet's keys).
    setup.ownEnterEscape = {QStringLiteral("Txt_GrdTestResult")};
    Setup(m_logic, setup);

    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, [this] { Cmd_Cancel_Click(); });
    connect(ui->Cmd_Print, &QPushButton::clicked, this, [this] { Cmd_Print_Click(); });
    connect(ui->Cmd_Histogram, &QPushButton::clicked, this, [this] { Cmd_Histogram_Click(); });
    connect(ui->Help, &QPushButton::clicked, this, [this] { Help_Click(); });
    connect(ui->Cmd_CellData, &QPushButton::clicked, this, [this] { Cmd_CellData_Click(); });
    // This signal reports focus changes in the whole application, which is why FocusMoved() first
    // checks that both widgets belong to this screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) { FocusMoved(from, to); });

    const bool cellData = Forms::ScreenRegistry::Instance().IsRegistered(QStringLiteral("Frm_CellData"));
    ui->Cmd_CellData->setEnabled(cellData);
    if (!cellData)
        ui->Cmd_CellData->setToolTip(QString::fromUtf8(MainMenu::NotAvailableText));

    // Today's date, an empty sheet, add mode.
    Run([this] { m_logic.Fields["Dated"] = Values::ScreenDateText(Globel::Today()); });
    // Needs the sheet, m_saving and the bound controls, so it stands after all of them are set up.
    Cmd_Cancel_Click();
}

Frm_TestResult::~Frm_TestResult() = default;

ResultSheet *Frm_TestResult::Sheet() const
{
    return m_result->Sheet();
}

QPushButton *Frm_TestResult::SaveButton() const
{
    return ui->Cmd_Save;
}

// ------------------------------------------------------- public routines

void Frm_TestResult::Cmd_Cancel_Click()
{
    Run([this] {
        ui->Pic_Base->show();
        Globel::ClearForm(this);
        // Repeats the constructor's check after the form is cleared, so the button stays disabled
        // when there is no such screen to open.
        if (!Forms::ScreenRegistry::Instance().IsRegistered(QStringLiteral("Frm_CellData")))
            ui->Cmd_CellData->setEnabled(false);
        Sheet()->Clear();
        FlexGrid *grid = Sheet()->Grid();
        // The cell is chosen before the editor is shown, because ShowGridEditor() is given only
        // the grid and not a position. Row 1 is also where Viewdoc() starts reading.
        grid->SetRow(1);
        grid->SetCol(Sheet::ColTestId);
        Globel::ShowGridEditor(Sheet()->Editor(), grid);
        m_logic.Refresh();
        // The histogram mode belongs to the booking just cleared and must not carry over to the
        // next one.
        m_saving->ClearHistogramMode();
    });
}

void Frm_TestResult::Cmd_Refresh_Click()
{
    Cmd_Cancel_Click();
}

bool Frm_TestResult::ValidSave()
{
    return Sheet::ValidSave(m_result->Host());
}

void Frm_TestResult::GetNewRegNo(const QString &regNo)
{
    Run([this, regNo] { m_logic.GetNewRegNo(regNo); });
}

QString Frm_TestResult::GetBookingCode(const QString &bookingId)
{
    QString code;
    // The answer comes out through the captured variable; it stays empty unless the lookup assigns
    // it.
    Run([&code, &bookingId] { code = Sheet::GetBookingCode(bookingId); });
    return code;
}

void Frm_TestResult::SetAddMode()
{
    Run([this] { m_logic.SetAddMode(); });
}

void Frm_TestResult::SetEditMode()
{
    Run([this] { m_logic.SetEditMode(); });
}

void Frm_TestResult::RegNo_KeyDown(int keyCode, int shift)
{
    m_result->RegNo_KeyDown(keyCode, shift);
}

void Frm_TestResult::BookingCode_KeyDown(int keyCode, int shift)
{
    m_result->BookingCode_KeyDown(keyCode, shift);
}

void Frm_TestResult::Viewdoc(const AnalyserHandOver &values, const QString &regNo)
{
    Run([this, &values, &regNo] {
        // Kept beyond this call, because the histogram pictures are asked for later, when the
        // results are saved or printed.
        m_logic.KeepValues(values);
        m_logic.Fields["RegNo"] = regNo;
    });
    // A booking that is not loaded (a date that is no date, no booking of
    // that number: the screen is refreshed) takes no values.
    if (!ValidSave())
        return;
    // Loads the booking as if Enter had been pressed in RegNo. The 1 is the shift state for Shift,
    // as ShiftState() builds it; PickBooking() passes 0.
    RegNo_KeyDown(KeyEnter, 1);
    // The hidden BookingID tells whether a booking was loaded; without one there is no row to
    // fill.
    if (ui->BookingID->text().trimmed().isEmpty())
        return;
    Run([this, &values] {
        // Ties the kept values to the booking just loaded; the pictures callback later asks for
        // them by the same id.
        m_logic.EnteredInto(m_logic.Fields["BookingID"]);
        FlexGrid *grid = Sheet()->Grid();
        QLineEdit *editor = Sheet()->Editor();
        QStringList formulas;
        // The list starts at index 0 but the grid at row 1, so the formula of row 3 is at index 2.
        // The rows in the placements are used as grid rows without a further shift.
        for (int row = 1; row < grid->Rows(); ++row)
            formulas << grid->TextMatrix(row, Sheet::ColFormula);
        for (const TestResultLogic::Placement &place : TestResultLogic::Placements(formulas, values)) {
            grid->SetRow(place.row);
            grid->SetCol(Sheet::ColResult);
            // The editor has to stand on the target cell before its text is set, or the value
            // would go with the cell it was on before.
            Globel::ShowGridEditor(editor, grid);
            // A value the program puts in: the caret at its start, nothing selected.
            editor->setText(place.text);
            editor->setCursorPosition(0);
            // Each value goes through the sheet's own Enter handling, like one typed by hand,
            // instead of being written straight into the grid.
            Sheet()->Txt_GrdTestResult_KeyDown(KeyEnter, 1);
        }
    });
}

void Frm_TestResult::Help_Click()
{
    // Has to come before PickRow(), which opens the list. Column 2 holds the rich text of the
    // note, which is read from the chosen row below.
    Globel::SetBrowseColWidth(2, 5);
    const auto row = Globel::PickRow(QString::fromLatin1(Results::Text::RemarksSql), {},
                                     QString::fromLatin1(Results::Text::RemarksCaption), 2);
    if (!row)
        return;
    Run([this, &row] {
        // The note goes in after the remark's last character, as rich text.
        ui->Txt_input->SetSelStart(int(ui->Txt_input->Text().size()));
        ui->Txt_input->SetSelLength(0);
        ui->Txt_input->SetSelRTF(row->value(2));
    });
}

// --------------------------------------------------------------- buttons

void Frm_TestResult::Cmd_Save_Click()
{
    m_saving->Cmd_Save_Click();
}

void Frm_TestResult::Cmd_Print_Click()
{
    m_saving->Cmd_Print_Click();
}

void Frm_TestResult::Cmd_Histogram_Click()
{
    m_saving->Cmd_Histogram_Click();
}

void Frm_TestResult::Cmd_Delete_Click()
{
    bool deleted = false;
    Run([this, &deleted] {
        // Trimmed, so an id of blanks counts as no booking. The message is then shown and the
        // focus goes to BookingCode without asking for confirmation.
        const QString bookingId = m_logic.Fields["BookingID"].trimmed();
        if (bookingId.isEmpty()) {
            Forms::CurrentPrompter().Plain(QString::fromLatin1(Results::Text::NoBooking));
            m_logic.Focus(QStringLiteral("BookingCode"));
            return;
        }
        if (Globel::ShowMessage(QStringLiteral(""), "Delete"))
            deleted = WorkFlow::DeleteResults(bookingId, Globel::Settings.UserCode);
    });
    // The sheet is cleared only when DeleteResults() returned true; a refused confirmation or a
    // delete that did not happen leaves the results on the screen.
    if (deleted)
        Cmd_Cancel_Click();
}

void Frm_TestResult::Cmd_Search_Click()
{
    PickBooking([this] { return m_logic.DayList(); });
}

void Frm_TestResult::Cmd_CellData_Click()
{
    // The number is copied only if the other screen opened and has a RegNo box.
    if (QWidget *cellData = ShowCellData())
        if (QWidget *regNo = Forms::FindControl(cellData, QStringLiteral("RegNo")))
            Forms::SetControlText(regNo, ui->RegNo->text());
}

Frm_CellData *Frm_TestResult::ShowCellData()
{
    return Forms::ScreenRegistry::Instance().ShowAs<Frm_CellData>(QStringLiteral("Frm_CellData"));
}

// ------------------------------------------------------------ the lists

bool Frm_TestResult::PickBooking(const std::function<std::optional<BookingList>()> &listing)
{
    // Runs a list from query to loaded booking and returns true only if a row was chosen. No list
    // and no choice both return false and leave the fields as they were.
    std::optional<BookingList> list;
    Run([&list, &listing] { list = listing(); });
    if (!list)
        return false;
    // The widths are set before the list opens, so the columns named in hiddenCols are narrowed
    // when it is drawn.
    for (int col : list->hiddenCols)
        Globel::SetBrowseColWidth(col, 5);
    const auto row = Globel::PickRow(list->sql, list->params, list->caption, list->defaultCol);
    if (!row)
        return false;
    Run([this, &list, &row] { m_logic.Choose(*list, *row); });
    // Choose() only fills the fields; the results are loaded by the same Enter path as a typed
    // number.
    RegNo_KeyDown(KeyEnter, 0);
    return true;
}

void Frm_TestResult::F3(QWidget *control)
{
    auto *box = qobject_cast<QLineEdit *>(control);
    // The search needs a filled, searchable line edit. The sheet's editor is ruled out because its
    // text is a result and not a search word.
    if (!box || box == Sheet()->Editor() || box->text().trimmed().isEmpty()
        || !TestResultLogic::Searchable(control->objectName()))
        return;
    const auto period = Frm_Date::AskPeriod(this, 7);
    if (!period)
        return;
    // The lambda captures by reference, which holds because PickBooking() runs it before
    // returning.
    const bool chosen = PickBooking([&] {
        return m_logic.FilterList(control->objectName(), box->text(), period->from, period->to,
                                  Globel::RangeFromDate, Globel::RangeToDate);
    });
    // Without a choice the focus is not moved, so the search word can be changed and tried again.
    if (chosen)
        ui->RegNo->setFocus(Qt::OtherFocusReason);
}

void Frm_TestResult::F12()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    if (!registry.IsRegistered(QStringLiteral("Frm_Booking")))
        return;
    const QString regNo = ui->RegNo->text();
    QWidget *booking = registry.Show(QStringLiteral("Frm_Booking"));
    if (!booking)
        return;
    // Without a number there is nothing to carry over: the booking screen starts at CentreCode and
    // this screen closes. With a number the three boxes are copied and this screen stays open.
    if (regNo.trimmed().isEmpty()) {
        if (QWidget *centre = Forms::FindControl(booking, QStringLiteral("CentreCode")))
            centre->setFocus(Qt::OtherFocusReason);
        Entry::CloseScreen(this);
        return;
    }
    // Each box is matched by its object name, so renaming one of them in either screen ends the
    // copying of that box without an error.
    for (QLineEdit *box : {ui->BookingID, ui->BookingCode, ui->RegNo})
        if (QWidget *target = Forms::FindControl(booking, box->objectName()))
            Forms::SetControlText(target, box->text());
    if (QWidget *target = Forms::FindControl(booking, QStringLiteral("RegNo")))
        target->setFocus(Qt::OtherFocusReason);
}

// -------------------------------------------------------------- the keys

bool Frm_TestResult::FunctionKey(QWidget *control, int key)
{
    // True means the key is used up, even when nothing came of it: F11 with the histogram button
    // disabled goes no further.
    switch (key) {
    case Qt::Key_F1:
        PickBooking([this] { return m_logic.IncompleteList(); });
        return true;
    case Qt::Key_F2:
        PickBooking([this] { return m_logic.CompletedList(); });
        return true;
    case Qt::Key_F3:
        F3(control);
        return true;
    case Qt::Key_F4:
        PickBooking([this] { return m_logic.DueTodayList(); });
        return true;
    case Qt::Key_F10:
        if (Frm_CellData *cellData = ShowCellData())
            cellData->OpenForRegNo(ui->RegNo->text());
        return true;
    case Qt::Key_F11:
        if (ui->Cmd_Histogram->isEnabled())
            ui->Cmd_Histogram->click();
        return true;
    case Qt::Key_F12:
        F12();
        return true;
    default:
        return false;
    }
}

bool Frm_TestResult::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // Only these three count. The Enter key of the number pad carries Qt's keypad modifier, which
    // would otherwise make it look like a key with a modifier held.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Function keys work only without a modifier, so Shift+F3 falls through to the checks below.
    if (held == Qt::NoModifier && FunctionKey(control, key))
        return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (Forms::IsNamed(control, "RegNo")) {
        // The loader's check runs on every key; Enter loads.
        RegNo_KeyDown(enter ? KeyEnter : key, ShiftState(event));
        // Only Enter is used up. A digit has been seen by the loader's check and still goes on
        // into the box.
        return enter;
    }
    // Enter loads by booking code with or without a modifier; the loader gets the shift state and
    // decides.
    if (enter && Forms::IsNamed(control, "BookingCode")) {
        BookingCode_KeyDown(KeyEnter, ShiftState(event));
        return true;
    }
    // Without this, Enter would reach the rich text box and start a new line. With a modifier held
    // it is left to the box.
    if (enter && held == Qt::NoModifier && Forms::IsNamed(control, "Txt_input")) {
        // The remark is left with Enter like any other box.
        Forms::KeyPreview::FocusNext(control);
        Globel::SelectAllText(QApplication::focusWidget());
        return true;
    }
    return false;
}

bool Frm_TestResult::Typed(QWidget *focused, QKeyEvent *event)
{
    // Every typed key resets the message, so an old notice does not stay while work goes on.
    Globel::ShowMessage(QString(), "Ready");
    QWidget *control = ControlOf(focused);
    // The cell editor's characters are not filtered here; the Filters list names only RegNo and
    // BookingCode.
    if (control == Sheet()->Editor())
        return false;
    int code = event->text().isEmpty() ? 0 : int(event->text().at(0).unicode());
    // Keys without a character, such as the arrows, have nothing to filter and pass on.
    if (code == 0)
        return false;
    // The filter changes code in place, and a 0 afterwards means the character is refused. With a
    // "numwithoutdot" box the answer is true and the key is dropped.
    Globel::FilterControlKey(control, code, QString::fromLatin1(Filters));
    return code == 0;
}

void Frm_TestResult::FocusMoved(QWidget *from, QWidget *to)
{
    // Leaving the date box for another control of this screen.
    if (!from || !to || !isAncestorOf(to) || !isAncestorOf(from))
        return;
    // The focused widget may be an inner part of the date box, so it is first traced back to its
    // control.
    if (ControlOf(from) == ui->Dated)
        Globel::CheckDate(ui->Dated->text());
}

// ---------------------------------------------------------- activation

void Frm_TestResult::Activate()
{
    FlexGrid *grid = Sheet()->Grid();
    // With two rows or fewer there is only row 1 below row 0, as in an empty sheet, so the work
    // starts at RegNo. From three rows on, the cell editor gets the focus.
    if (grid->Rows() <= 2)
        ui->RegNo->setFocus(Qt::OtherFocusReason);
    else
        Sheet()->Editor()->setFocus(Qt::OtherFocusReason);
}

void Frm_TestResult::showEvent(QShowEvent *event)
{
    Entry::Screen::showEvent(event);
    // A screen can be shown many times; the flag keeps the signal from being connected again,
    // which would run Activate() several times per activation. The connection is made here because
    // the constructor may run before the screen sits in its child window.
    if (!m_activationHooked) {
        m_activationHooked = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            if (QMdiArea *area = sub->mdiArea())
                connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
                    // The area reports every child window that is activated, and null when none
                    // is, so only this screen's own window counts.
                    if (active == sub)
                        Activate();
                });
    }
    // Delayed until control returns to the event loop, so the focus is set after the showing has
    // finished.
    QTimer::singleShot(0, this, [this] { Activate(); });
}

// ------------------------------------------------------------ the screen

namespace Results {

void RegisterScreens()
{
    // Only the factory is stored here; a screen is built when the registry calls it.
    Forms::ScreenRegistry::Instance().Register({QStringLiteral("Frm_TestResult"), [] { return new Frm_TestResult(); },
                                                Forms::Placement::Child, QStringLiteral("TestResult")});
}

} // namespace Results

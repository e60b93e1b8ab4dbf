/*
 * Connects the widgets of the booking form to the booking logic in m_logic, which keeps the header
 * in Fields, the lines in Grid and the lock flags. Buttons, keys and focus changes are turned into
 * logic steps, which go through Run; ShowExtra then copies the ticks, lines and locks back to the
 * widgets. The result sheet works on the same header, because the constructor points its host
 * callbacks at the logic. Two flags keep this from running in circles: m_showing mutes the tick
 * boxes while they are filled, and m_doctorDone stops the doctor step from running twice for one
 * entry.
 */
#include "booking/Frm_Booking.h"

#include "ui_Frm_Booking.h"

#include "core/Clock.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/MainMenu.h"
#include "core/widgets/Frm_Date.h"
#include "core/widgets/GlobelBrowse.h"
#include "results/ResultPart.h"
#include "results/ResultSheet.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelLookup.h"
#include "masters/Frm_Doctor.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

using Booking::Mode;

namespace {

// The header's tab order; Sample, beyond the visible edge, comes last.
const char *const TabOrder =
    "Dated,RegNo,Careof,Prefix,Patient,Sex,AgeYear,AgeMonth,AgeDay,SampleBy,Diagnose,DoctorCode,Doctor,Sample";

// Boxes the screen never shows.
const char *const Hidden[] = {"BookingID", "DoctorID", "CollCharges", "BookingType", "CentreCode",
                              "BookingCode", "Remark", "Lbl_CRNo", "CRNo", "Cmd_Existing", "Grd_Booking",
                              "Txt_GrdBooking", "Cmd_Save", "Cmd_SaveCell", "Cmd_Delete", "Cmd_Print",
                              "Cmd_Search", "Cmd_Refresh", "Cmd_Exit"};

// The result bar's buttons that wait on the result part.
const char *const ResultButtons[] = {"Cmd_ResultSave", "Cmd_ResultDelete", "Cmd_ResultPrint", "Cmd_ResultSearch",
                                     "Cmd_Histogram"};

} // namespace

// The order of the steps matters. The result part and its hooks must exist before the first
// Refresh, because Refresh empties the result sheet through clearSheet. The signals are connected
// last, so filling the boxes for the first time does not come back to the logic as user input.
Frm_Booking::Frm_Booking(QWidget *parent) : Entry::Screen(parent), ui(new Ui::Frm_Booking)
{
    ui->setupUi(this);
    // Must follow setupUi, which gives the form its designed size; before that, size() would
    // freeze a default size.
    setFixedSize(size());
    for (const char *name : Hidden) {
        if (QWidget *w = Forms::FindControl(this, QString::fromLatin1(name)))
            w->hide();
    }
    for (const char *name : ResultButtons) {
        if (QWidget *w = Forms::FindControl(this, QString::fromLatin1(name))) {
            w->setEnabled(false);
            w->setToolTip(QString::fromUtf8(MainMenu::NotAvailableText));
        }
    }
    ui->BookingType->addItems({QStringLiteral("-"), QStringLiteral("Ward"), QStringLiteral("Bed"),
                               QStringLiteral("OPD"), QStringLiteral("IPD")});
    // Adding items to an empty combo box selects the first one, so the choice is taken back to
    // leave the box blank.
    ui->BookingType->setCurrentIndex(-1);
    // The result sheet and its two loaders. They run inside the screen's
    // actions (a save, a loading), where the logic holds the header as it
    // stands and the boxes are shown only afterwards: the header boxes are
    // the logic's, and Refresh, edit mode and the checks are the logic's
    // own steps.
    m_result = new ResultPart(this, Sheet::Screen::Booking);
    // A reference, not a copy: the callbacks assigned below have to land in the result part's own
    // host.
    Sheet::SheetHost &host = m_result->Host();
    // The capture copies the old callback before the assignment replaces it, so a name that is no
    // header field still reaches the original reader. Calling host.box inside the lambda instead
    // would make it call itself without end.
    host.box = [this, box = host.box](const QString &name) {
        return m_logic.Fields.Has(name) ? m_logic.Fields[name] : box(name);
    };
    // Writes follow the same split as reads: a header name changes only the logic's field, whose
    // box is shown later, while another name goes to the original setter. Both callbacks must
    // agree on this, or the sheet would read back a value other than the one it wrote.
    host.setBox = [this, setBox = host.setBox](const QString &name, const QString &text) {
        if (m_logic.Fields.Has(name))
            m_logic.Fields[name] = text;
        else
            setBox(name, text);
    };
    host.refresh = [this] { m_logic.Cmd_Cancel_Click(); };
    host.setEditMode = [this] { m_logic.SetEditMode(); };
    host.validSave = [this] { return m_logic.ValidSave(); };
    // Calls the result part directly instead of RegNoResult_KeyDown, because the logic fires this
    // hook from within an action already started by Run. The receipt and outsource hooks are left
    // unset here, so those two come from InstalledHooks().
    m_logic.Hook.resultSheet = [this] { m_result->RegNo_KeyDown(13, 0); };
    m_logic.Hook.clearSheet = [this] { m_result->Sheet()->Clear(); };
    ui->Chk_Moveinall->setEnabled(false);
    Globel::SetGridHeaders(ui->Grd_Booking, Booking::GridHeaders());
    Globel::BoldGridHeader(ui->Grd_Booking);

    Entry::ScreenSetup setup;
    setup.tabOrder = QString::fromLatin1(TabOrder);
    setup.themeCaption = QStringLiteral("Booking Form");
    setup.codeControls = {QStringLiteral("BookingCode"), QStringLiteral("DoctorCode")};
    setup.ownEnterEscape = {QStringLiteral("Txt_GrdTestResult")};
    setup.filterList = QStringLiteral("BookingCode/validnum,BookingID/validnum,AgeDay/validnum,AgeMonth/validnum,"
                                      "AgeYear/validnum,CollCharges/validnum,RegNo/numwithoutdot");
    Setup(m_logic, setup);

    // The prefix list (read by the first Refresh), then a fresh booking.
    m_logic.Cmd_Cancel_Click();
    ui->Prefix->addItems(m_logic.Prefixes);
    // The first call changed only the logic. This one goes through Run so that the boxes take its
    // values, and the first prefix can be selected only now that the combo box has items.
    Cmd_Cancel_Click();

    // The activated signal comes from a choice by the user, not from setting the index in code, so
    // showing a loaded booking does not overwrite its Sex from the prefix.
    connect(ui->Prefix, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { Run([this] { m_logic.PrefixChosen(); }); });
    for (int i = 0; i < Booking::QuickTests; ++i) {
        connect(QuickTest(i), &QCheckBox::toggled, this, [this, i](bool ticked) {
            // ShowExtra sets these boxes from the logic, which also raises toggled. Without this
            // test, showing a stored tick would be handled as a new click and would start another
            // Run from inside the showing.
            if (!m_showing)
                Run([this, i, ticked] { m_logic.Chk_Test_Click(i, ticked); });
        });
    }
    connect(ui->Cmd_Book, &QPushButton::clicked, this, [this] {
        // With no quick test ticked the click does nothing: neither the checks nor a message of
        // the save are reached.
        if (std::any_of(m_logic.Grid.Quick.begin(), m_logic.Grid.Quick.end(), [](bool t) { return t; }))
            Cmd_Save_Click();
    });
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, [this] { Cmd_Cancel_Click(); });
    connect(ui->Cmd_ResultExit, &QPushButton::clicked, this, [this] { Cmd_Exit_Click(); });
    // textEdited is raised by typing but not by setText. With textChanged, showing a stored
    // doctor's name would count as typing and cut its link to the doctor's code.
    connect(ui->Doctor, &QLineEdit::textEdited, this, [this] { Run([this] { m_logic.DoctorTyped(); }); });
    // The signal covers the whole application, so FocusMoved has to sort out the moves that
    // concern this screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) { FocusMoved(from, to); });
}

// Defined here and not in the header because the unique_ptr needs the complete Ui::Frm_Booking to
// delete it, and only this file includes that.
Frm_Booking::~Frm_Booking() = default;

QPushButton *Frm_Booking::SaveButton() const
{
    return ui->Cmd_Save;
}

// The index must be 0 to 3 and is not tested. The loops over Booking::QuickTests rely on that
// constant being no greater than the number of boxes listed here.
QCheckBox *Frm_Booking::QuickTest(int index) const
{
    QCheckBox *const boxes[] = {ui->Chk_Test_0, ui->Chk_Test_1, ui->Chk_Test_2, ui->Chk_Test_3};
    return boxes[index];
}

// ------------------------------------------------------- public routines

void Frm_Booking::GetBooking()
{
    Run([this] { m_logic.GetBooking(); });
}

void Frm_Booking::Cmd_Save_Click()
{
    Run([this] { m_logic.Cmd_Save_Click(); });
}

// The answer is carried out of the lambda by reference, which works because Run finishes the step
// before it returns. valid stays false if the step sets nothing.
bool Frm_Booking::ValidSave()
{
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_Booking::RegNo_KeyDown()
{
    Run([this] { m_logic.RegNo_KeyDown(); });
}

void Frm_Booking::BookingCode_KeyDown()
{
    Run([this] { m_logic.BookingCode_KeyDown(); });
}

void Frm_Booking::Cmd_Cancel_Click()
{
    Run([this] { m_logic.Cmd_Cancel_Click(); });
}

void Frm_Booking::Cmd_Refresh_Click()
{
    Cmd_Cancel_Click();
}

QString Frm_Booking::GetDoctorName(const QString &code)
{
    QString name;
    Run([this, &name, &code] { name = m_logic.GetDoctorName(code); });
    return name;
}

void Frm_Booking::ShowOutSource()
{
    Run([this] { m_logic.ShowOutSource(); });
}

void Frm_Booking::SetAddMode()
{
    Run([this] { m_logic.SetAddMode(); });
}

void Frm_Booking::SetEditMode()
{
    Run([this] { m_logic.SetEditMode(); });
}

// ------------------------------------------------------------ the state

void Frm_Booking::ShowExtra()
{
    // Mutes the toggled handlers while the ticks are set; it must be cleared again at the end, or
    // later clicks by the user would be ignored.
    m_showing = true;
    for (int i = 0; i < Booking::QuickTests; ++i)
        QuickTest(i)->setChecked(m_logic.Grid.Quick[i]);
    // The hidden grid holds the booking's lines as the save reads them.
    FlexGrid *grid = ui->Grd_Booking;
    Globel::ClearGrid(grid, true);
    // Row 0 holds the headings, so logic row r is shown in grid row r + 1: two booking lines need
    // three grid rows.
    grid->SetRows(int(m_logic.Grid.Rows.size()) + 1);
    for (int r = 0; r < m_logic.Grid.Rows.size(); ++r) {
        // value(c) gives an empty text where a line has fewer cells than GridColumns, so short
        // lines are shown with blanks.
        for (int c = 0; c < Booking::GridColumns; ++c)
            grid->SetTextMatrix(r + 1, c, m_logic.Grid.Rows[r].value(c));
    }
    // The edit part inside a combo box is a QLineEdit whose parent is the combo box; those are
    // passed over. The others get the flag in both directions, so the Refresh that ends a lock
    // also makes them writable again.
    for (QLineEdit *box : findChildren<QLineEdit *>()) {
        if (!qobject_cast<QComboBox *>(box->parentWidget()))
            box->setReadOnly(m_logic.Locked);
    }
    ui->Cmd_Save->setEnabled(m_logic.SaveEnabled);
    ui->Cmd_Insert->setEnabled(!m_logic.LockRows);
    ui->Cmd_DeleteRow->setEnabled(!m_logic.LockRows);
    ui->CRNo->setEnabled(m_logic.CrNoEnabled);
    m_showing = false;
}

void Frm_Booking::showEvent(QShowEvent *event)
{
    Entry::Screen::showEvent(event);
    // The zero timer puts the focus move off until the event loop runs again, after the showing
    // has been dealt with. It happens at every showing, not just the first.
    QTimer::singleShot(0, this, [this] { ui->RegNo->setFocus(Qt::OtherFocusReason); });
}

void Frm_Booking::FocusMoved(QWidget *from, QWidget *to)
{
    // Leaving a box for another control of this screen (a message box or
    // another window taking the focus is no leaving).
    if (!from || !to || !isAncestorOf(to) || !isAncestorOf(from))
        return;
    QWidget *left = ControlOf(from);
    if (Forms::IsNamed(left, "Dated")) {
        Run([this] { m_logic.DatedLeft(); });
    } else if (Forms::IsNamed(left, "Prefix")) {
        // Also run on leaving, because a prefix that was not picked afresh from the list raises no
        // activated signal.
        Run([this] { m_logic.PrefixChosen(); });
    } else if (Forms::IsNamed(left, "DoctorCode")) {
        // An empty code is not looked up, so a doctor entered by name alone is kept. A code
        // already handled by Enter is skipped: its step has run, and a second run could repeat the
        // lookup and its status text.
        if (!m_doctorDone && !ui->DoctorCode->text().trimmed().isEmpty())
            Run([this] { m_logic.DoctorCodeLeft(); });
        // Cleared at each leaving of the box, so the skip lasts for one departure and the next
        // code typed is looked up again.
        m_doctorDone = false;
    }
}

// -------------------------------------------------------------- the keys

bool Frm_Booking::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt are kept. The keypad's Enter carries a keypad modifier of its own,
    // which would otherwise make it fail the test for a plain Enter.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier)
        return Enter(control);
    // Past this point only Shift can still be held. F1, F3, F4 and F6 refuse it, while F2 and F5
    // work with or without it.
    if (held & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    auto &registry = Forms::ScreenRegistry::Instance();
    switch (key) {
    case Qt::Key_F1:
        return held == Qt::NoModifier && F1(control);
    case Qt::Key_F2:
        // The user code is compared in capitals, so "admin" and "Admin" pass as well. The key
        // counts as handled even when the result screen is not registered.
        if (Globel::Settings.UserCode.toUpper() == QLatin1String("ADMIN")) {
            if (registry.IsRegistered(QStringLiteral("Frm_TestResult")))
                registry.Show(QStringLiteral("Frm_TestResult"));
        } else {
            Forms::CurrentPrompter().Inform(QString::fromUtf8(Booking::Text::OnlyAdmin));
        }
        return true;
    case Qt::Key_F3:
        return held == Qt::NoModifier && F3(control);
    case Qt::Key_F4:
        if (held != Qt::NoModifier)
            return false;
        // The doctor screen opens with the code and name typed here.
        if (registry.IsRegistered(QStringLiteral("Frm_Doctor"))) {
            if (auto *doctor = registry.ShowAs<Frm_Doctor>(QStringLiteral("Frm_Doctor")))
                doctor->PreFill(ui->DoctorCode->text(), ui->Doctor->text());
        }
        return true;
    case Qt::Key_F5:
        if (registry.IsRegistered(QStringLiteral("Frm_Receipt"))) {
            if (QWidget *receipt = registry.Show(QStringLiteral("Frm_Receipt")))
                if (QWidget *regNo = Forms::FindControl(receipt, QStringLiteral("RegNo")))
                    regNo->setFocus(Qt::OtherFocusReason);
        }
        return true;
    case Qt::Key_F6:
        if (held != Qt::NoModifier)
            return false;
        ShowOutSource();
        return true;
    default:
        break;
    }
    // Reached by keys without a case above. Those that produce text set the message to "Ready",
    // and false leaves the character itself to be handled further.
    if (!event->text().isEmpty())
        Globel::ShowMessage(QString(), "Ready");
    return false;
}

bool Frm_Booking::Typed(QWidget *focused, QKeyEvent *event)
{
    // The date box takes its digits as its mask says.
    if (Forms::IsNamed(ControlOf(focused), "Dated"))
        return false;
    return StandardTyped(focused, event);
}

// True means the key is used up here, even where the focus stays put; false hands Enter back for
// controls without a rule of their own.
bool Frm_Booking::Enter(QWidget *control)
{
    // Returns true so that a rule can move the focus and report the key as handled in one
    // expression.
    auto focus = [this](const char *name) {
        Globel::SelectAllFocus(Forms::FindControl(this, QString::fromLatin1(name)));
        return true;
    };
    if (Forms::IsNamed(control, "Txt_GrdBooking"))
        return true;
    if (Forms::IsNamed(control, "AgeYear") || Forms::IsNamed(control, "AgeMonth") || Forms::IsNamed(control, "AgeDay"))
        return focus("SampleBy");
    // Sex is skipped when it is already filled, as it can be from the prefix: with a Sex present
    // Enter goes straight to AgeYear, otherwise it stops at Sex.
    if (Forms::IsNamed(control, "Patient"))
        return focus(ui->Sex->text().isEmpty() ? "Sex" : "AgeYear");
    // An empty Sex swallows the key without moving, so Enter cannot pass this box until it is
    // filled.
    if (Forms::IsNamed(control, "Sex"))
        return ui->Sex->text().isEmpty() ? true : focus("AgeYear");
    if (Forms::IsNamed(control, "DoctorCode")) {
        if (ui->DoctorCode->text().trimmed().isEmpty())
            return focus("Doctor");
        // Set before the step runs, because the step may move the focus; FocusMoved would then see
        // the box being left and look the same code up again.
        m_doctorDone = true;
        Run([this] { m_logic.DoctorCodeLeft(); });
        return true;
    }
    if (Forms::IsNamed(control, "RegNo")) {
        // A booking loaded keeps the focus where its loading left it (the
        // sheet's editor); a Refresh asked for its own.
        bool loaded = false;
        // The order around || matters: Run has to execute first, since the lambda sets loaded,
        // which is read after it. An empty RegNo skips the loading and goes on to Careof.
        if (!ui->RegNo->text().trimmed().isEmpty() && (Run([this, &loaded] { loaded = m_logic.RegNo_KeyDown(); }) || loaded))
            return true;
        return focus("Careof");
    }
    if (Forms::IsNamed(control, "Sample")) {
        Cmd_Save_Click();
        return true;
    }
    return false;
}

bool Frm_Booking::F1(QWidget *control)
{
    if (Forms::IsNamed(control, "DoctorCode")) {
        if (const auto row = Pick(QStringLiteral("select * from BrowseDoctorlist "), {}, QStringLiteral("Doctor's List"), 2, 0)) {
            // ID, code and name are set together in the logic's fields, so the three always belong
            // to the same doctor. Setting the boxes alone would leave DoctorID, which is never
            // shown, on the previous one.
            Run([this, &row] {
                m_logic.Fields["DoctorID"] = row->value(0);
                m_logic.Fields["DoctorCode"] = row->value(1);
                m_logic.Fields["Doctor"] = row->value(2);
                m_logic.Focus(QStringLiteral("Cmd_Book"));
            });
        }
    } else if (Forms::IsNamed(control, "Careof")) {
        if (const auto row = Pick(QStringLiteral(" Select Distinct Careof as Identity from Booking "), {},
                                  QStringLiteral("Identity List"), 0))
            ui->Careof->setText(row->value(0));
    } else if (Forms::IsNamed(control, "Dated")) {
        const auto date = Values::ParseScreenDate(ui->Dated->text());
        // Without a readable date there is nothing to list; the key still counts as handled.
        if (!date)
            return true;
        if (const auto row = Pick(Booking::Logic::DateListSql(), {*date}, QString(), 1, 0))
            Run([this, &row] { m_logic.LoadChosen(row->value(0)); });
    } else if (Forms::IsNamed(control, "Sample")) {
        if (const auto row = Pick(QStringLiteral("select SampleName from Sample "), {}, QStringLiteral("Sample List"), 0))
            ui->Sample->setText(row->value(0));
    } else {
        const auto row = Lookup();
        // Only a line edit takes the picked value, and an empty value is ignored, so a cancelled
        // or blank pick does not wipe what was typed.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && row && !row->value(0).isEmpty())
            box->setText(row->value(0));
    }
    return true;
}

// Searches the bookings of a period by the content of the current box. Leaving either dialog
// without a choice changes nothing on the screen, and the key counts as handled in each case.
bool Frm_Booking::F3(QWidget *control)
{
    auto *box = qobject_cast<QLineEdit *>(control);
    if (!box || box->text().trimmed().isEmpty())
        return true;
    const auto period = Frm_Date::AskPeriod(this, 7);
    if (!period)
        return true;
    // The box's object name serves as the Booking column to search, so a box renamed in the form
    // would no longer match its column.
    const auto condition = Globel::MakeSearchCondition(QStringLiteral("Booking"), control->objectName(), box->text());
    if (!condition)
        return true;
    QVariantList params = condition->params;
    // The values must stand in the order of the question marks: first those of the condition, then
    // the two dates. A condition with one value gives value, from, to. Both end dates are included
    // in the search.
    params << period->from << period->to;
    const auto row = Pick(QStringLiteral("Select BookingID, Dated, BookingCode, RegNo, Patient, Sex, Doctor From Booking Where ")
                              + condition->condition
                              + QStringLiteral(" And Dated >= ? And Dated <= ? Order By Dated Desc, BookingCode"),
                          params, QStringLiteral("Filter from ") + Globel::RangeFromDate + QStringLiteral(" to  ") + Globel::RangeToDate, 2, 0);
    if (!row)
        return true;
    // The fields are filled before RegNo_KeyDown because it finds the booking by what they hold,
    // and it still asks before loading. All of it is one Run, so no half-filled header is shown in
    // between.
    Run([this, &row] {
        m_logic.Fields["BookingID"] = row->value(0);
        m_logic.Fields["Dated"] = row->value(1);
        m_logic.Fields["BookingCode"] = row->value(2);
        m_logic.Fields["RegNo"] = row->value(3);
        m_logic.RegNo_KeyDown();
    });
    return true;
}

// ------------------------------------------------------------ the screen

namespace Booking {

// Hands the registry a factory, not a form: the constructor, which already reads the prefixes and
// proposed numbers, runs when a screen is asked for. Other screens open this one by the name given
// here.
void RegisterScreens()
{
    Forms::ScreenRegistry::Instance().Register({QStringLiteral("Frm_Booking"), [] { return new Frm_Booking(); },
                                                Forms::Placement::Child, QStringLiteral("booking")});
}

} // namespace Booking

// Wrapped in Run because the result part's loader writes the header through the host callbacks
// into the logic's fields; the boxes would not follow if it were called directly.
void Frm_Booking::RegNoResult_KeyDown(int keyCode, int shift)
{
    Run([this, keyCode, shift] { m_result->RegNo_KeyDown(keyCode, shift); });
}

void Frm_Booking::BookingCodeResult_KeyDown(int keyCode, int shift)
{
    Run([this, keyCode, shift] { m_result->BookingCode_KeyDown(keyCode, shift); });
}

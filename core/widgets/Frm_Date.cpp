/*
 * Asks for a from-date and a to-date and publishes them as date literals in three shared
 * variables. The rules for incomplete input sit in two functions that need no widgets: Decide runs
 * on OK, FromDateAfterLeavingTo when the to-date box loses focus. The dialog copies their answers
 * into its boxes and the shared variables. AskPeriod wraps the whole run and returns the dates
 * parsed from the boxes.
 */
#include "core/widgets/Frm_Date.h"

#include <QEvent>
#include <QPushButton>

#include "core/Clock.h"
#include "core/widgets/GlobelKeys.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/values/Dates.h"
#include "ui_Frm_Date.h"

namespace Globel {

QString RangeFromDate;
QString RangeToDate;
bool RangeChosen = false;

// An invalid to-date falls back to the from-date: 05/03/2024 with a blank to-date gives
// #03/05/2024# for both ends, a period of one day. A from-date that is filled in but invalid is
// refused, whereas an empty one takes the to-date's text.
DateRangeOk DateRangeOk::Decide(const QString &fromText, const QString &toText)
{
    DateRangeOk ok;
    QString start;
    if (Values::IsScreenDate(fromText)) {
        start = fromText;
    } else if (!fromText.isEmpty() && fromText != QLatin1String(MaskedBox::EmptyDate)) {
        ok.message = QStringLiteral("Check your date !!  Your input is  ");
        return ok;
    } else {
        start = toText;
    }
    ok.accepted = true;
    ok.fromLiteral = SqlDate(start);
    if (Values::IsScreenDate(toText)) {
        ok.toLiteral = SqlDate(toText);
    } else {
        ok.toBoxReplaced = true;
        ok.toBoxText = fromText;
        ok.toLiteral = ok.fromLiteral;
    }
    return ok;
}

QString FromDateAfterLeavingTo(const QString &fromText, const QString &toText)
{
    return Values::IsScreenDate(fromText) ? fromText : toText;
}

} // namespace Globel

Frm_Date::Frm_Date(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Frm_Date>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Forms::TwipsToPixels(3840, this), Forms::TwipsToPixels(2160, this));
    setModal(true);
    for (MaskedBox *box : {ui->Msk_FromDate, ui->Msk_ToDate}) {
        box->SetMask(QString::fromLatin1(MaskedBox::DateMask));
        // Ten characters is the length of dd/mm/yyyy.
        box->setMaxLength(10);
    }
    connect(ui->Cmd_OK, &QPushButton::clicked, this, &Frm_Date::Cmd_OK_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_Date::Cmd_Cancel_Click);
    ui->Msk_ToDate->installEventFilter(this);

    // Enter and Esc travel between the controls and select the text of the
    // one reached (Esc does not close the dialog); any other key shows the
    // idle text first.
    new Globel::EntryFormKeys(this);

    Globel::CenterForm(this);
    Globel::ApplyTheme(this, QStringLiteral("Enter Period"));
    Globel::SetTabOrder(this, QStringLiteral("Msk_FromDate,Msk_ToDate,Cmd_OK,Cmd_Cancel"));
    ui->Msk_ToDate->SetText(Values::ScreenDateText(QDate::currentDate()));
}

Frm_Date::~Frm_Date() = default;

MaskedBox *Frm_Date::Msk_FromDate() const { return ui->Msk_FromDate; }
MaskedBox *Frm_Date::Msk_ToDate() const { return ui->Msk_ToDate; }

// Fills in the from-date as focus leaves the to-date box, writing only when the text changes. The
// event still goes to the base class, so the box handles its own loss of focus.
bool Frm_Date::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Msk_ToDate && event->type() == QEvent::FocusOut) {
        const QString from = ui->Msk_FromDate->Text();
        const QString now = Globel::FromDateAfterLeavingTo(from, ui->Msk_ToDate->Text());
        if (now != from)
            ui->Msk_FromDate->SetText(now);
    }
    return QDialog::eventFilter(watched, event);
}

// A refusal returns before the shared variables are touched, so an earlier period survives and the
// dialog stays open for correction.
void Frm_Date::Cmd_OK_Click()
{
    const Globel::DateRangeOk ok =
        Globel::DateRangeOk::Decide(ui->Msk_FromDate->Text(), ui->Msk_ToDate->Text());
    if (!ok.accepted) {
        Globel::ShowMessage(ok.message, 64);
        ui->Msk_FromDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    Globel::RangeFromDate = ok.fromLiteral;
    // The box must show the replacement too, since AskPeriod reads the boxes and not the literals.
    if (ok.toBoxReplaced)
        ui->Msk_ToDate->SetText(ok.toBoxText);
    Globel::RangeToDate = ok.toLiteral;
    Globel::RangeChosen = true;
    accept();
}

void Frm_Date::Cmd_Cancel_Click()
{
    // reject() only ends the modal loop; exec() returns after this method has finished, so the
    // caller already sees the cleared variables.
    reject();
    Globel::RangeFromDate.clear();
    Globel::RangeToDate.clear();
    Globel::RangeChosen = false;
}

std::optional<Frm_Date::Period> Frm_Date::AskPeriod(QWidget *parent, int daysBack)
{
    Frm_Date range(parent);
    // Read once, so both ends count from the same day: with daysBack 7 on 10 March the boxes start
    // as 3 March and 10 March. These texts replace the constructor's default.
    const QDate today = Globel::Today();
    range.Msk_FromDate()->SetText(Values::ScreenDateText(today.addDays(-daysBack)));
    range.Msk_ToDate()->SetText(Values::ScreenDateText(today));
    // Closed any other way than by OK (Esc, the window's close box), the
    // dialog leaves the shared period of an earlier OK as it was.
    if (range.exec() != QDialog::Accepted || !Globel::RangeChosen)
        return std::nullopt;
    const auto from = Values::ParseScreenDate(range.Msk_FromDate()->text());
    const auto to = Values::ParseScreenDate(range.Msk_ToDate()->text());
    if (!from || !to)
        return std::nullopt;
    return Period{*from, *to};
}

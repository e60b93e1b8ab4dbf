/*
 * Takes a dated reminder from the user and saves it through m_logic, or fills the boxes from an
 * earlier one. Actions run inside the base class's Run(). Most boxes pass through m_logic.Fields,
 * while the date and the hour are copied by hand: ReadExtra() takes them in and PickToday() sets
 * them back.
 */
#include "core/widgets/Frm_Reminder.h"

#include "ui_Frm_Reminder.h"

#include "core/Clock.h"
#include "core/widgets/GlobelKeys.h"

#include <QKeyEvent>

Frm_Reminder::Frm_Reminder(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Reminder)
{
    ui->setupUi(this);
    Setup(m_logic, {QStringLiteral("Dated,Timed,MsgTo,Subject,Reminder,Cmd_Ok,Cmd_Exit"), QStringLiteral("Reminder")});
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_Reminder::Cmd_Ok_Click);
    Run([this] {
        Globel::CenterForm(this);
        ui->Dated->setDate(Globel::Today());
        ui->Timed->setTime(Globel::Now().time());
    });
}

Frm_Reminder::~Frm_Reminder() = default;

void Frm_Reminder::ReadExtra()
{
    m_logic.Dated = ui->Dated->date();
    // Only the hour is kept: 14:45 is stored as 14 and comes back from the list as 14:00.
    m_logic.Hour = ui->Timed->time().hour();
}

void Frm_Reminder::Cmd_Ok_Click()
{
    Run([this] { m_logic.Save(); });
}

void Frm_Reminder::PickToday()
{
    const auto row = Pick(QStringLiteral("Select ReminderID, Dated, Timed, Subject, Reminder, MsgFrom, MsgTo "
                                         "From reminder Where Dated = ? Order By ReminderID Desc"),
                          {Globel::Today()}, QStringLiteral("All List"), 2);
    if (!row)
        return;
    // The date may come as day/month/year or in ISO form. For "2024-03-05T00:00:00" the first ten
    // characters are read. If neither fits, the box keeps its date.
    QDate day = QDate::fromString(row->value(1), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = QDate::fromString(row->value(1).left(10), Qt::ISODate);
    if (day.isValid())
        ui->Dated->setDate(day);
    // Text that is not a whole number gives 0, which is midnight.
    ui->Timed->setTime(QTime(row->value(2).toInt(), 0));
    // The bound boxes are shown from the logic once the action is done.
    m_logic.Fields[QStringLiteral("Subject")] = row->value(3);
    m_logic.Fields[QStringLiteral("Reminder")] = row->value(4);
    m_logic.Fields[QStringLiteral("MsgFrom")] = row->value(5);
    m_logic.Fields[QStringLiteral("MsgTo")] = row->value(6);
}

bool Frm_Reminder::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // With Shift, Ctrl or another modifier held, the key is left alone.
    if (event->modifiers() != Qt::NoModifier)
        return false;
    const int key = event->key();
    if (key == Qt::Key_F1) {
        if (control == ui->Subject) {
            Run([this] {
                const auto row = Pick(QStringLiteral("Select distinct subject from reminder order by subject "), {},
                                      QStringLiteral("subject List"), 2);
                if (row)
                    m_logic.Fields[QStringLiteral("Subject")] = row->value(0);
            });
        } else {
            Run([this] { PickToday(); });
        }
        return true;
    }
    if (control == ui->Reminder && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        ui->Reminder->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return false;
}

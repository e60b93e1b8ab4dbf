/*
 * Puts a month calendar in a subwindow of an MDI area and hands the selected day to
 * Globel::ChangeSystemDate as it closes. ShowCalendar builds the window or raises the open one;
 * the keys and a double-click go through CloseWindow, while closeEvent applies the date and then
 * emits Closed. Two flags, m_placed and m_closed, keep the placing and the applying to one run
 * each per window.
 */
#include "core/widgets/Frm_Calendar.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/widgets/GlobelKeys.h"
#include "core/SystemDate.h"
#include "core/widgets/EntryScreen.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "ui_Frm_Calendar.h"

Frm_Calendar::Frm_Calendar(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Frm_Calendar>())
{
    ui->setupUi(this);
    setFixedSize(Forms::TwipsToPixels(3795, this), Forms::TwipsToPixels(2880, this));
    const QDate today = QDate::currentDate();
    ui->MonthView1->setCurrentPage(today.year(), today.month());
    ui->MonthView1->setSelectedDate(today);
    connect(ui->MonthView1, &QCalendarWidget::activated, this, [this](const QDate &) { CloseWindow(); });

    auto *keys = Forms::KeyPreview::Install(this);
    keys->onEscape = [this](QWidget *) {
        CloseWindow();
        return true;
    };
    // With the tag set, the date is applied before closing starts; closeEvent passes on the
    // selected day in either case.
    keys->onEnter = [this](QWidget *) {
        if (Forms::Tag(this) == QLatin1String("DateChange"))
            Globel::ChangeSystemDate(ui->MonthView1->selectedDate());
        CloseWindow();
        return true;
    };
}

Frm_Calendar::~Frm_Calendar() = default;

QCalendarWidget *Frm_Calendar::MonthView1() const { return ui->MonthView1; }

void Frm_Calendar::CloseWindow()
{
    Entry::CloseScreen(this);
}

void Frm_Calendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set before the window is touched, because the show() below can bring another show event
    // here; later shows leave the window where the user moved it.
    if (m_placed)
        return;
    m_placed = true;
    // In the main window: a fixed-size child window without minimise and
    // maximise boxes, centred in the client area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->setWindowTitle(windowTitle());
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        // Changing the window flags of a QWidget hides it, so it has to be shown again.
        sub->show();
    }
    Globel::CenterForm(this);
}

void Frm_Calendar::closeEvent(QCloseEvent *event)
{
    // A second close event must not set the date or emit Closed again.
    if (!m_closed) {
        m_closed = true;
        Globel::ChangeSystemDate(ui->MonthView1->selectedDate());
        emit Closed();
    }
    event->accept();
}

namespace Globel {

Frm_Calendar *ShowCalendar(QMdiArea *area, std::function<void()> refreshStatusBar)
{
    // WA_DeleteOnClose destroys the calendar, which resets this QPointer to null, so the next call
    // builds a new window.
    static QPointer<Frm_Calendar> open;
    if (open) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            area->setActiveSubWindow(sub);
        open->raise();
        return open;
    }
    auto *calendar = new Frm_Calendar;
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(calendar);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (refreshStatusBar)
        QObject::connect(calendar, &Frm_Calendar::Closed, area, [refreshStatusBar] { refreshStatusBar(); });
    sub->show();
    calendar->MonthView1()->setFocus(Qt::OtherFocusReason);
    open = calendar;
    return calendar;
}

} // namespace Globel

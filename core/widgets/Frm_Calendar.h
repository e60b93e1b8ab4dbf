#pragma once
// "Set System Date": a month calendar in a fixed-size child window of the
// main window. Whatever day is selected when it closes becomes the
// computer's date (only when it is not today; the time of day stays).
// A double-click on a day or Esc closes it; Enter closes it too, and when
// the window's tag is "DateChange" sets the date first.
#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

class QCalendarWidget;
class QMdiArea;

namespace Ui {
class Frm_Calendar;
}

class Frm_Calendar : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Calendar(QWidget *parent = nullptr);
    ~Frm_Calendar() override;

    QCalendarWidget *MonthView1() const;

signals:
    // The window closed, after setting the date (the main window refreshes
    // its status bar on it).
    void Closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CloseWindow();
    std::unique_ptr<Ui::Frm_Calendar> ui;
    bool m_closed = false;
    bool m_placed = false;
};

namespace Globel {

// Opens the calendar as a child window of the main window's area (raising
// the one already open), centred in it; refreshStatusBar runs after it
// closed. The main window's date panel calls this. (A screen registry that
// makes the window itself may instead add a plain Frm_Calendar to the area
// and connect Closed: the window places itself when first shown.)
Frm_Calendar *ShowCalendar(QMdiArea *area, std::function<void()> refreshStatusBar = {});

} // namespace Globel

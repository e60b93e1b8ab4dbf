#pragma once
// "Reminder": a dated message from the logged-in user; F1 lists today's.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class Frm_Reminder;
}

class Frm_Reminder : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Reminder(QWidget *parent = nullptr);
    ~Frm_Reminder() override;

public slots:
    void Cmd_Ok_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ReadExtra() override;

private:
    void PickToday();
    std::unique_ptr<Ui::Frm_Reminder> ui;
    Admin::ReminderLogic m_logic;
};

#pragma once
// "Today Status": today's bookings with a test neither resulted nor printed.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class Frm_Status;
}

class Frm_Status : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Status(QWidget *parent = nullptr);
    ~Frm_Status() override;

protected:
    bool event(QEvent *event) override;

private:
    void Load();
    std::unique_ptr<Ui::Frm_Status> ui;
    Admin::ViewLogic m_logic{QStringLiteral("Booking")};
};

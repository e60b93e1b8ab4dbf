#pragma once
// "About VudozIrez": the program's title, version and the supplier's
// contact details; a double-click opens the tab-order table for editing.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class frmAbout;
}

class frmAbout : public Entry::Screen {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // The double-click: Tabsetting in the result window, when it has rows.
    void EditTabOrder();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<Ui::frmAbout> ui;
    Admin::ViewLogic m_logic{QStringLiteral("Tabsetting")};
};

#pragma once
// "Application Settings": the switches of MasterList marked for this window
// and the report font of the user.
#include "core/AdminLogic.h"
#include "core/widgets/EntryScreen.h"

#include <memory>

namespace Ui {
class Frm_Setting;
}

class Frm_Setting : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Setting(QWidget *parent = nullptr);
    ~Frm_Setting() override;

public slots:
    void Cmd_Save_Click() override;
    void Command1_Click();  // "Save  &Font Setting"

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ReadExtra() override;

private:
    void Load();
    std::unique_ptr<Ui::Frm_Setting> ui;
    Admin::SettingsLogic m_logic;
};

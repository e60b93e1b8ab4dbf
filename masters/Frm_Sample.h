#pragma once
// "Sample Creation/Modification": the list of sample names, a child window
// of the main window.
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/SampleLogic.h"

class QKeyEvent;
class QLineEdit;

namespace Ui {
class Frm_Sample;
}

class Frm_Sample : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_Sample(QWidget *parent = nullptr);
    ~Frm_Sample() override;

    QLineEdit *NewSampleName() const;

public slots:
    void Cmd_DeleteSample_Click();
    void Cmd_UpdateList_Click();

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_Sample> ui;
    Samples::Logic m_logic;
};

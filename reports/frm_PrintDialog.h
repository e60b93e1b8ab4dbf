#pragma once
// "Print": prints the report in the preview, all pages, the page shown or a
// range of pages, a number of times. Opened modally by the preview's
// "&Print" only (the screen registry's "frm_PrintDialog").
#include "reports/PreviewLogic.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class frm_PrintDialog;
}

class frm_PrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit frm_PrintDialog(QWidget *parent = nullptr);
    ~frm_PrintDialog() override;

    Reports::PrintDialogLogic &State() { return m_logic; }
    // The print was partial: the preview closes after the dialog.
    bool ClosesPreview() const { return m_logic.ClosesPreview(); }

public slots:
    void Cmd_Ok_Click();
    void Cmd_Exit_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ReadControls();
    void ApplyFocus();
    QLineEdit *BoxOf(Reports::PrintDialogLogic::Box box) const;
    bool KeyPressed(QWidget *focused, QKeyEvent *event);
    bool Typed(QWidget *focused, QKeyEvent *event);

    std::unique_ptr<Ui::frm_PrintDialog> ui;
    Reports::PrintDialogLogic m_logic;
};

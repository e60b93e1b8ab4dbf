#pragma once
// "Print Preview": the laser pages of the last report run, page by page,
// with the print dialog ("&Print") and the export of the page shown to the
// word processor. A window of its own, maximised, existing once (the screen
// registry's "frm_Preview").
//
// A new report (Desig::ResetReport) opens on page 1 whenever the preview
// is shown or activated; otherwise the page shown stays, so the page box
// and the page always agree. Closing it closes the parameter dialog
// "frm_Range" when that is open, empties the print job's booking and brings
// the main window's active child window to the front.
#include "reports/PreviewLogic.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;

namespace Ui {
class frm_Preview;
}

class frm_Preview : public QWidget {
    Q_OBJECT
public:
    explicit frm_Preview(QWidget *parent = nullptr);
    ~frm_Preview() override;

    // The registered names of the preview, its dialog and the partial
    // print's parameter dialog.
    static constexpr const char *ScreenName = "frm_Preview";
    static constexpr const char *PrintDialogName = "frm_PrintDialog";
    static constexpr const char *RangeName = "frm_Range";

    // Shows the preview of the last report run through the screen
    // registry, with or without "&Print"; a modal preview returns when it
    // has closed. Returns the preview (null once a modal one has closed).
    static frm_Preview *ShowPreview(bool modal = false, bool withPrint = true);

    // Loads the page file (its full path) into the view.
    void OpenPageNumber(const QString &path);

    Reports::PreviewLogic &State() { return m_logic; }
    RichTextBox *Rch_View() const;
    QLineEdit *Txt_PageNo() const;
    QLabel *lbl_TotalPages() const;
    QPushButton *Cmd_print() const;
    QPushButton *Cmd_Export() const;

public slots:
    void Cmd_Export_Click();
    void Cmd_Previous_Click();
    void Cmd_Next_Click();
    void Cmd_print_Click();
    void Cmd_Close_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void OpenReport();
    void Show(int page, bool quiet);
    void ShowPageText(const QString &rtf);
    bool Press(Reports::PreviewLogic::Key key);
    bool KeyPressed(QWidget *focused, QKeyEvent *event);

    std::unique_ptr<Ui::frm_Preview> ui;
    Reports::PreviewLogic m_logic;
    quint32 m_generation = 0;
    bool m_opened = false;
};

#pragma once
// "Report Page Setup": the one page setup of the patient's result report,
// a child window of the main window (Options menu). It stands on the
// entry-screen base: every column of ReportPageSetup is a bound control,
// and "&Save && Exit" saves the row through ReportPageSetupLogic and closes
// this window, the header/footer editor and the signature picker.
//
// The editor (Frm_ReportPageSetup_RTF) and the picker
// (Frm_ReportPageSetup_ScanSig) write into this window's hidden Header,
// Footer and Signature.
#include "core/widgets/EntryScreen.h"
#include "reports/ReportPageSetupLogic.h"

#include <memory>

class RichTextBox;

namespace Ui {
class frm_ReportPageSetup;
}

class frm_ReportPageSetup : public Entry::Screen {
    Q_OBJECT
public:
    explicit frm_ReportPageSetup(QWidget *parent = nullptr);
    ~frm_ReportPageSetup() override;

    static constexpr const char *ScreenName = "frm_ReportPageSetup";
    static constexpr const char *EditorName = "Frm_ReportPageSetup_RTF";
    static constexpr const char *PickerName = "Frm_ReportPageSetup_ScanSig";

    Reports::ReportPageSetupLogic &Logic() { return m_logic; }
    // The hidden box "Header" or "Footer" takes the rich text.
    void SetText(const QString &column, const QString &rtf);
    // The signature picture (null: none).
    void SetSignature(const QImage &picture);
    RichTextBox *Header() const;

public slots:
    void Cmd_Save_Click() override;
    void Cmd_CreateReportHeader_Click();
    void Cmd_CreateReportFooter_Click();
    void Cmd_CreateReportSignature_Click();

protected:
    void ShowExtra() override;

private:
    void OpenEditor(const QString &feild, RichTextBox *text);

    std::unique_ptr<Ui::frm_ReportPageSetup> ui;
    Reports::ReportPageSetupLogic m_logic;
};

#pragma once
// The rich-text editor of the report page setup's header and footer, a
// child window of the main window. Feild names the text edited:
// "RptHeader", "RptFooter" or "Rptsignature". Its save stores the header or
// footer in ReportPageSetup at once and hands it to the page setup window.
#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class RichTextBox;

namespace Ui {
class Frm_ReportPageSetup_RTF;
}

class Frm_ReportPageSetup_RTF : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ReportPageSetup_RTF(QWidget *parent = nullptr);
    ~Frm_ReportPageSetup_RTF() override;

    QString Feild;
    // Opens the text for the field: the caption by Feild, the rich text in
    // Txt_input.
    void Open(const QString &feild, const QString &rtf);

    RichTextBox *Txt_input() const;

    // The colour dialog: the colour chosen, or an invalid one when cancelled
    // (tests install their own).
    static std::function<QColor(QWidget *parent, const QColor &initial)> ChooseColour;

public slots:
    void Cmd_Save_Click();
    void Cmb_FontColor_Click();

private:
    std::unique_ptr<Ui::Frm_ReportPageSetup_RTF> ui;
    QColor m_colour = Qt::black;  // the dialog's last colour
};

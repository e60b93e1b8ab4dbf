/*
 * Edits one rich text of the report page setup, picked by Feild, and saves it. Open has to run
 * first: it fills the text box and sets Feild, which Cmd_Save_Click later maps to a column name.
 * The constructor wires the format buttons and boxes to the text box, so the formatting lives in
 * the text itself and the save reads it back as RTF. A header or footer goes to the store first,
 * then to the page setup window if there is one, and this window closes last.
 */
#include "reports/Frm_ReportPageSetup_RTF.h"

#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/ReportPageSetupLogic.h"
#include "reports/ReportScreens.h"
#include "reports/frm_ReportPageSetup.h"
#include "ui_Frm_ReportPageSetup_RTF.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>

std::function<QColor(QWidget *, const QColor &)> Frm_ReportPageSetup_RTF::ChooseColour =
    [](QWidget *parent, const QColor &initial) { return QColorDialog::getColor(initial, parent); };

Frm_ReportPageSetup_RTF::Frm_ReportPageSetup_RTF(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::Frm_ReportPageSetup_RTF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    for (int size = 1; size <= 60; ++size)
        ui->Cmb_FontSize->addItem(QString::number(size));
    ui->Cmb_FontName->addItems(QFontDatabase::families());
    // Made editable before the default texts are set: an editable box takes any text, so Tahoma
    // shows even where that font is not in the list.
    ui->Cmb_FontName->setEditable(true);
    ui->Cmb_FontSize->setEditable(true);
    ui->Cmb_FontName->setCurrentText(QStringLiteral("Tahoma"));
    ui->Cmb_FontSize->setCurrentText(QStringLiteral("10"));

    RichTextBox *text = ui->Txt_input;
    // Builds one click handler per style. The inner lambda copies the pointer and the style,
    // because these locals are gone when a click arrives. The focus goes back to the text so that
    // typing can go on there.
    const auto style = [text](RichTextBox::Style s) {
        return [text, s] {
            text->ToggleSelStyle(s);
            text->setFocus();
        };
    };
    connect(ui->Cmd_Bold, &QToolButton::clicked, this, style(RichTextBox::Style::Bold));
    connect(ui->cmd_Italic, &QToolButton::clicked, this, style(RichTextBox::Style::Italic));
    connect(ui->cmd_Underline, &QToolButton::clicked, this, style(RichTextBox::Style::Underline));
    const auto align = [text](int a) { return [text, a] { text->SetSelAlignment(a); }; };
    connect(ui->cmd_LAlign, &QToolButton::clicked, this, align(RichTextBox::rtfLeft));
    connect(ui->Cmd_CAlign, &QToolButton::clicked, this, align(RichTextBox::rtfCenter));
    connect(ui->Cmd_RAlign, &QToolButton::clicked, this, align(RichTextBox::rtfRight));
    // textActivated fires on the user's choice and not on setCurrentText, so the defaults set
    // above leave the text's format alone.
    connect(ui->Cmb_FontName, &QComboBox::textActivated, this, [text](const QString &n) { text->SetSelFontName(n); });
    connect(ui->Cmb_FontSize, &QComboBox::textActivated, this,
            [text](const QString &size) { text->SetSelFontSize(size.toDouble()); });
    connect(ui->Cmb_FontColor, &QPushButton::clicked, this, &Frm_ReportPageSetup_RTF::Cmb_FontColor_Click);
    connect(ui->Cmd_Save, &QPushButton::clicked, this, &Frm_ReportPageSetup_RTF::Cmd_Save_Click);
}

Frm_ReportPageSetup_RTF::~Frm_ReportPageSetup_RTF() = default;

RichTextBox *Frm_ReportPageSetup_RTF::Txt_input() const { return ui->Txt_input; }

void Frm_ReportPageSetup_RTF::Open(const QString &feild, const QString &rtf)
{
    Feild = feild;
    QString caption;
    if (feild == QLatin1String("RptHeader"))
        caption = QStringLiteral("Create Report Header");
    else if (feild == QLatin1String("RptFooter"))
        caption = QStringLiteral("Create Report Footer");
    else if (feild == QLatin1String("Rptsignature"))
        caption = QStringLiteral("Create Signature");
    setWindowTitle(caption);
    ui->Txt_input->SetTextRTF(rtf);
    ui->Txt_input->setFocus();
}

void Frm_ReportPageSetup_RTF::Cmb_FontColor_Click()
{
    const QColor chosen = ChooseColour(this, m_colour);
    if (chosen.isValid())
        m_colour = chosen;
    // The format carries nothing but the foreground, so merging it leaves font, size and style as
    // they are. After a cancelled dialog m_colour still holds the earlier colour, and that one is
    // applied.
    QTextCharFormat f;
    f.setForeground(m_colour);
    ui->Txt_input->mergeCurrentCharFormat(f);
}

void Frm_ReportPageSetup_RTF::Cmd_Save_Click()
{
    QString column;
    if (Feild == QLatin1String("RptHeader"))
        column = QStringLiteral("Header");
    else if (Feild == QLatin1String("RptFooter"))
        column = QStringLiteral("Footer");
    // Rptsignature has no column here, so its save skips the store and just closes the window.
    if (!column.isEmpty()) {
        const QString rtf = ui->Txt_input->TextRTF();
        try {
            Reports::ReportPageSetupLogic::StoreText(column, rtf);
        } catch (const std::exception &failure) {
            Forms::ShowFailure(failure);
            // Keeps this window open with the text still in it, and leaves the page setup window
            // unchanged.
            return;
        }
        auto &registry = Forms::ScreenRegistry::Instance();
        // The cast gives null for a missing window or one of another type, and the hand-over is
        // skipped; the text is already stored by then.
        if (auto *setup = qobject_cast<frm_ReportPageSetup *>(
                registry.Instance(QLatin1String(frm_ReportPageSetup::ScreenName))))
            setup->SetText(column, rtf);
    }
    Reports::CloseScreen(this);
}

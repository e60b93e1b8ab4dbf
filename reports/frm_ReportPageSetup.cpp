/*
 * Edits the report's page setup through bound controls, with the header, footer and signature kept
 * in m_logic and changed from two helper windows. The constructor fills the lists, binds the
 * controls through Setup() and then loads the row. The helper windows are opened through the
 * screen registry with the current content, and SetText() and SetSignature() take the new content
 * back. Saving closes both helpers and then this window, but only once the save is done.
 */
#include "reports/frm_ReportPageSetup.h"

#include "platform/forms/Controls.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/Frm_ReportPageSetup_RTF.h"
#include "reports/Frm_ReportPageSetup_ScanSig.h"
#include "reports/ReportScreens.h"
#include "ui_frm_ReportPageSetup.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

frm_ReportPageSetup::frm_ReportPageSetup(QWidget *parent)
    : Screen(parent), ui(std::make_unique<Ui::frm_ReportPageSetup>())
{
    ui->setupUi(this);
    for (const QString &list : Reports::ReportPageSetupLogic::Lists()) {
        auto *combo = findChild<QComboBox *>(list);
        combo->clear();
        combo->addItems(Reports::ReportPageSetupLogic::Entries(list));
        // Adding items to an empty combo box selects the first one; -1 undoes that, so no entry
        // looks chosen before a value is loaded.
        combo->setCurrentIndex(-1);
    }
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("TopMargin,BottomMargin,Cmd_CreateReportHeader,Cmd_CreateReportFooter");
    setup.themeCaption = QStringLiteral("Report Editor");
    setup.filterList = QStringLiteral("TopMargin/validnum,BottomMargin/validnum");
    Setup(m_logic, setup);

    connect(ui->Cmd_CreateReportHeader, &QPushButton::clicked, this,
            &frm_ReportPageSetup::Cmd_CreateReportHeader_Click);
    connect(ui->Cmd_CreateReportFooter, &QPushButton::clicked, this,
            &frm_ReportPageSetup::Cmd_CreateReportFooter_Click);
    connect(ui->Cmd_CreateReportSignature, &QPushButton::clicked, this,
            &frm_ReportPageSetup::Cmd_CreateReportSignature_Click);
    // The formatting bar acts on the hidden header.
    const auto style = [this](RichTextBox::Style s) { return [this, s] { ui->Header->ToggleSelStyle(s); }; };
    connect(ui->Cmd_Bold, &QToolButton::clicked, this, style(RichTextBox::Style::Bold));
    connect(ui->cmd_Italic, &QToolButton::clicked, this, style(RichTextBox::Style::Italic));
    connect(ui->cmd_Underline, &QToolButton::clicked, this, style(RichTextBox::Style::Underline));
    const auto align = [this](int a) { return [this, a] { ui->Header->SetSelAlignment(a); }; };
    connect(ui->cmd_LAlign, &QToolButton::clicked, this, align(RichTextBox::rtfLeft));
    connect(ui->Cmd_CAlign, &QToolButton::clicked, this, align(RichTextBox::rtfCenter));
    connect(ui->Cmd_RAlign, &QToolButton::clicked, this, align(RichTextBox::rtfRight));
    // textActivated comes only from a choice by the user, so setting the list from code does not
    // reformat the header.
    connect(ui->Cmb_FontName, &QComboBox::textActivated, this,
            [this](const QString &name) { ui->Header->SetSelFontName(name); });
    connect(ui->Cmb_FontSize, &QComboBox::textActivated, this,
            [this](const QString &size) { ui->Header->SetSelFontSize(size.toDouble()); });

    // Comes last, when the lists are filled and the controls are bound to m_logic.
    Run([this] { m_logic.Load(); });
}

frm_ReportPageSetup::~frm_ReportPageSetup() = default;

RichTextBox *frm_ReportPageSetup::Header() const { return ui->Header; }

void frm_ReportPageSetup::ShowExtra()
{
    // The first ampersand marks S as the shortcut; the doubled one shows as a single "&".
    ui->Cmd_Save->setText(QStringLiteral("&Save && Exit"));
    if (m_logic.Signature.isNull())
        ui->Signature->clear();
    else
        ui->Signature->setPixmap(QPixmap::fromImage(m_logic.Signature));
}

void frm_ReportPageSetup::SetText(const QString &column, const QString &rtf)
{
    // Every column name other than exactly "Footer" lands in the header. The change goes through
    // Run(), like the other changes to m_logic here.
    Run([&] { m_logic.Fields[column == QLatin1String("Footer") ? QStringLiteral("Footer") : QStringLiteral("Header")] = rtf; });
}

void frm_ReportPageSetup::SetSignature(const QImage &picture)
{
    Run([&] { m_logic.Signature = picture; });
}

void frm_ReportPageSetup::Cmd_Save_Click()
{
    Entry::Outcome outcome;
    Run([&] { outcome = m_logic.Save(); });
    // Without a finished save, this window and both helpers stay open with what was entered.
    if (!outcome.Done())
        return;
    auto &registry = Forms::ScreenRegistry::Instance();
    // Only helpers that exist at the moment are closed; a null from the registry is passed over.
    for (const char *other : {EditorName, PickerName})
        if (QWidget *w = registry.Instance(QLatin1String(other)))
            Reports::CloseScreen(w);
    Cmd_Exit_Click();
}

void frm_ReportPageSetup::OpenEditor(const QString &feild, RichTextBox *text)
{
    // A box without text hands over a null string, not the formatting codes of an empty document.
    const QString rtf = text->Text().isEmpty() ? QString() : text->TextRTF();
    // The names passed here are "RptHeader" and "RptFooter", which differ from the "Header" and
    // "Footer" that SetText() compares with.
    if (auto *editor = Forms::ScreenRegistry::Instance().ShowAs<Frm_ReportPageSetup_RTF>(QLatin1String(EditorName)))
        editor->Open(feild, rtf);
}

void frm_ReportPageSetup::Cmd_CreateReportHeader_Click()
{
    OpenEditor(QStringLiteral("RptHeader"), ui->Header);
}

void frm_ReportPageSetup::Cmd_CreateReportFooter_Click()
{
    OpenEditor(QStringLiteral("RptFooter"), ui->Footer);
}

void frm_ReportPageSetup::Cmd_CreateReportSignature_Click()
{
    auto *picker = Forms::ScreenRegistry::Instance().ShowAs<Frm_ReportPageSetup_ScanSig>(QLatin1String(PickerName));
    // The file only decides whether a picture is handed over; the picture itself comes from
    // m_logic, so one set but not yet saved is the one shown.
    if (picker && QFileInfo::exists(Reports::ReportPageSetupLogic::SignatureFile()))
        picker->SetPicture(m_logic.Signature);
}

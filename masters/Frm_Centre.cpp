/*
 * Carries input from the centre form to m_logic and the logic's state back to the widgets. Clicks,
 * picks and keys become calls on the logic made inside Run; ShowExtra goes the other way and sets
 * the rate choice and the list names. Look-ups hand on the first column of the chosen row. The
 * rate grid's floating box has its own editor, m_rates, which gets that box's keys except a plain
 * F2.
 */
#include "masters/Frm_Centre.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "platform/system/Paths.h"
#include "reports/ReportCrystal.h"
#include "ui_Frm_Centre.h"

Frm_Centre::Frm_Centre(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_Centre>())
{
    ui->setupUi(this);
    ui->Centretype->hide();

    // One set of column rules feeds both the screen setup and the grid editor below, so the two
    // agree on filters and escaped columns.
    const RateGrid::Columns &rules = Centre::GridRules();
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral(
        "CentreCode,CentreName,Add1,Add2,Add3,Phone1,Phone2,Phone3,Email,Fax,Timings,Signature1,Signature1Desc,"
        "Signature3Desc,Signature2,Signature2Desc,Signature3,ReportFileName,CounterType,Opt_lab,Opt_Other,"
        "Cmb_Ratelist,Txt_GrdCentre");
    setup.themeCaption = windowTitle();
    setup.gridFilterList = rules.filter;
    setup.gridEscapeColumns = rules.escape;
    setup.gridRowKeys = false;
    Setup(m_logic, setup);
    for (int c = 0; c < 4; ++c)
        ui->Grd_Centre->SetColWidth(c, Centre::GridWidths[c]);
    // KeyPressed uses m_rates without a null test, so the editor has to exist before the window
    // takes keys.
    m_rates = std::make_unique<RateGrid::Editor>(this, ui->Grd_Centre, ui->Txt_GrdCentre, rules);

    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_Centre::Cmd_Print_Click);
    connect(ui->Cmd_ReportFile, &QPushButton::clicked, this, &Frm_Centre::Cmd_ReportFile_Click);
    // clicked comes from the user and not from setChecked, so ShowExtra can set the buttons
    // without choosing rates again.
    connect(ui->Opt_lab, &QRadioButton::clicked, this, [this] { Run([this] { m_logic.ChooseLabRates(true); }); });
    connect(ui->Opt_Other, &QRadioButton::clicked, this, [this] { Run([this] { m_logic.ChooseLabRates(false); }); });
    connect(ui->Cmb_Ratelist, &QComboBox::activated, this, [this](int index) {
        // The name is taken out before Run and captured by value, so the copy does not depend on
        // the index if ShowExtra refills the list.
        const QString name = ui->Cmb_Ratelist->itemText(index);
        Run([this, name] { m_logic.CopyFromList(name); });
    });

    Cmd_Refresh_Click();
}

// Defined here because unique_ptr needs the complete Ui::Frm_Centre to delete it, and the header
// only declares that class.
Frm_Centre::~Frm_Centre() = default;

QLineEdit *Frm_Centre::CentreCode() const { return ui->CentreCode; }
QLineEdit *Frm_Centre::CentreName() const { return ui->CentreName; }
QLineEdit *Frm_Centre::ReportFileName() const { return ui->ReportFileName; }
QComboBox *Frm_Centre::Cmb_Ratelist() const { return ui->Cmb_Ratelist; }
QRadioButton *Frm_Centre::Opt_lab() const { return ui->Opt_lab; }
QRadioButton *Frm_Centre::Opt_Other() const { return ui->Opt_Other; }
QPushButton *Frm_Centre::Cmd_Save() const { return ui->Cmd_Save; }

bool Frm_Centre::ValidSave()
{
    // Starts false, so a check that ends without a result counts as not valid.
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_Centre::Cmd_Search_Click()
{
    const std::optional<QStringList> row = Pick(QString::fromLatin1(Centre::SearchSql), {}, QStringLiteral("Centre List"), 2);
    // value(0) yields an empty string for a row without columns, so a cancelled pick and an empty
    // key both leave the screen as it was.
    if (!row || row->value(0).isEmpty())
        return;
    Run([&] { m_logic.LoadChosen(row->value(0)); });
}

void Frm_Centre::CopyByF2()
{
    const std::optional<QStringList> row =
        Pick(QString::fromLatin1(Centre::RateListsSql), {}, QStringLiteral("Test Rate List"), 2);
    if (!row || row->value(0).isEmpty())
        return;
    Run([&] { m_logic.CopyByF2(row->value(0)); });
}

void Frm_Centre::Cmd_Print_Click()
{
    Run([this] {
        if (m_logic.Fields["CentreCode"].trimmed().isEmpty())
            return;
        ReportCrystal::RunReport(QStringLiteral("CentreProfile"), m_logic.ReportSql(), m_logic.ReportParams(), false);
    });
}

void Frm_Centre::Cmd_ReportFile_Click()
{
    Run([this] {
        if (m_logic.Fields["CentreCode"].trimmed().isEmpty()) {
            Forms::CurrentPrompter().Inform(QString::fromLatin1(Centre::Text::SelectCode));
            m_logic.Focus(QStringLiteral("CentreCode"));
            return;
        }
        const QString folder = QDir(Paths::ProgramFolder()).filePath(Paths::CanonicalPart(QStringLiteral("Report")));
        QString chosen;
        if (!Forms::CurrentPrompter().OpenFile({QString::fromLatin1(Centre::Text::PickerTitle), folder,
                                                 QStringLiteral("Report files (*.Rpt *.rpt)"),
                                                 QStringLiteral("Testresult*.Rpt")},
                                                &chosen))
            return;  // Cancel leaves the box as it was
        const QFileInfo file(chosen);
        // Canonical paths resolve links and "..", so two spellings of one folder compare equal.
        // The file must lie directly in the report folder: one in a subfolder of it is refused
        // too.
        if (QFileInfo(file.absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath()) {
            Forms::CurrentPrompter().Plain(QString::fromLatin1(Centre::Text::OutsideReport) + chosen);
            return;
        }
        // The field keeps the bare name: "TestresultA.Rpt" loses its last four characters and
        // becomes "TestresultA". A name with another ending stays whole.
        QString name = file.fileName();
        if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
            name.chop(4);
        m_logic.Fields["ReportFileName"] = name;
    });
}

void Frm_Centre::ShowExtra()
{
    // The blockers keep the buttons silent while the logic's state is written into them.
    const QSignalBlocker blockLab(ui->Opt_lab);
    const QSignalBlocker blockOther(ui->Opt_Other);
    ui->Opt_lab->setEnabled(m_logic.LabEnabled());
    ui->Opt_Other->setEnabled(m_logic.OtherEnabled());
    (m_logic.LabRates() ? ui->Opt_lab : ui->Opt_Other)->setChecked(true);
    // The box is refilled only when names or their order differ, so an unchanged list keeps the
    // entry the user chose.
    QStringList shown;
    for (int i = 0; i < ui->Cmb_Ratelist->count(); ++i)
        shown.append(ui->Cmb_Ratelist->itemText(i));
    if (shown != m_logic.RateListNames()) {
        const QSignalBlocker blockList(ui->Cmb_Ratelist);
        ui->Cmb_Ratelist->clear();
        ui->Cmb_Ratelist->addItems(m_logic.RateListNames());
        // Filling an empty combo box selects its first entry; -1 takes that back, so no list looks
        // chosen.
        ui->Cmb_Ratelist->setCurrentIndex(-1);
    }
}

bool Frm_Centre::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // The order of the tests matters: plain F2 works in the grid's box too, that box then gets its
    // other keys with modifiers included, and F1 in the code box is taken before modified keys are
    // turned away.
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        CopyByF2();
        return true;
    }
    if (control == ui->Txt_GrdCentre)
        return m_rates->Key(event);
    if (event->key() == Qt::Key_F1 && control == ui->CentreCode) {
        Cmd_Search_Click();
        return true;
    }
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && control == ui->CentreCode) {
        Run([this] { m_logic.LoadCentre(); });
        return false;  // and on to the next box
    }
    return false;
}

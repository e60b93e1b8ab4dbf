/*
 * Fills six combo boxes with their choices, selects in them what Cls_CellSettings has stored, and
 * writes the choices back only on "Ok". The constructor does the whole loading, so the dialog is
 * complete before it is shown. Stored text and list entries are matched by FindListIndex, and "Ok"
 * sends the shown text back, except for flow control, which is kept as its position in the list.
 */
#include "link/Frm_CellSettings.h"

#include "link/Cls_CellSettings.h"
#include "platform/serial/Utility.h"
#include "ui_Frm_CellSettings.h"

// An empty probe is replaced by Utility::ComPortExists, so m_probe can be called without a check.
Frm_CellSettings::Frm_CellSettings(Cls_CellSettings &settings, std::function<bool(int)> probe, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint | Qt::Tool),
      ui(std::make_unique<Ui::Frm_CellSettings>()), m_settings(settings),
      m_probe(probe ? std::move(probe) : std::function<bool(int)>(Utility::ComPortExists))
{
    ui->setupUi(this);
    setFixedSize(sizeHint().expandedTo(size()));
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_CellSettings::Cmd_Ok_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_CellSettings::Cmd_Cancel_Click);
    connect(ui->Cmd_RetstoreDefault, &QPushButton::clicked, this, &Frm_CellSettings::Cmd_RetstoreDefault_Click);
    Form_Load();
}

Frm_CellSettings::~Frm_CellSettings() = default;

QComboBox *Frm_CellSettings::Cmb_ComPort() const { return ui->Cmb_ComPort; }
QComboBox *Frm_CellSettings::Cmb_BaudRate() const { return ui->Cmb_BaudRate; }
QComboBox *Frm_CellSettings::Cmb_DataBit() const { return ui->Cmb_DataBit; }
QComboBox *Frm_CellSettings::Cmb_Parity() const { return ui->Cmb_Parity; }
QComboBox *Frm_CellSettings::Cmb_Stopbits() const { return ui->Cmb_Stopbits; }
QComboBox *Frm_CellSettings::Cmb_FlowControl() const { return ui->Cmb_FlowControl; }

int Frm_CellSettings::FindListIndex(const QComboBox *list, const QString &text, int mode)
{
    for (int i = 0; i < list->count(); ++i) {
        const QString entry = list->itemText(i);
        // An empty text begins every entry, so mode 1 would return 0 for it; callers rule that out
        // first.
        if (mode == 0 ? entry == text : entry.startsWith(text, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

void Frm_CellSettings::Form_Load()
{
    for (int n = 1; n <= 16; ++n)
        if (m_probe(n))
            ui->Cmb_ComPort->addItem(QString::number(n));
    ui->Cmb_BaudRate->addItems({"110", "300", "600", "1200", "2400", "9600", "14400", "19200",
                                "28800", "38400", "56000", "128000", "256000"});
    ui->Cmb_Parity->addItems({"Even", "Mark", "None", "Odd", "Space"});
    ui->Cmb_Stopbits->addItems({"1", "1.5", "2"});
    ui->Cmb_DataBit->addItems({"4", "5", "6", "7", "8"});
    // The order is the stored number (0 to 3), so moving an entry would change the meaning of rows
    // already stored.
    ui->Cmb_FlowControl->addItems({"None", "XOn/XOff", "RTS", "RTS(XOn/XOff)"});

    // Set as text rather than looked up, so the stored port need not be among those the probe
    // found.
    ui->Cmb_ComPort->setEditText(m_settings.MachineSettings(1));

    ui->Cmb_BaudRate->setCurrentIndex(FindListIndex(ui->Cmb_BaudRate, m_settings.MachineSettings(2), 0));
    // The stored parity may be a whole name or only its beginning: "N" equals no entry, but mode 1
    // finds "None" at position 2. "n" finds nothing, and -1 leaves the box without a selection.
    const QString parity = m_settings.MachineSettings(3);
    int p = FindListIndex(ui->Cmb_Parity, parity, 0);
    if (p < 0 && !parity.isEmpty())
        p = FindListIndex(ui->Cmb_Parity, parity, 1);
    ui->Cmb_Parity->setCurrentIndex(p);
    ui->Cmb_Stopbits->setCurrentIndex(FindListIndex(ui->Cmb_Stopbits, m_settings.MachineSettings(5), 0));
    ui->Cmb_DataBit->setCurrentIndex(FindListIndex(ui->Cmb_DataBit, m_settings.MachineSettings(4), 0));

    bool ok = false;
    // toInt gives 0 for text that is no number, so without ok such a value would select "None".
    // "2" selects "RTS"; "7" is outside the list and selects nothing.
    const int flow = m_settings.MachineSettings(6).trimmed().toInt(&ok);
    ui->Cmb_FlowControl->setCurrentIndex(ok && flow >= 0 && flow < ui->Cmb_FlowControl->count() ? flow : -1);
}

void Frm_CellSettings::Cmd_Ok_Click()
{
    // Each write stands alone: a refused value does not stop the others.
    m_settings.SetMachineSettings(2, ui->Cmb_BaudRate->currentText());
    m_settings.SetMachineSettings(1, ui->Cmb_ComPort->currentText());
    m_settings.SetMachineSettings(4, ui->Cmb_DataBit->currentText());
    m_settings.SetMachineSettings(6, QString::number(ui->Cmb_FlowControl->currentIndex()));
    m_settings.SetMachineSettings(3, ui->Cmb_Parity->currentText());
    m_settings.SetMachineSettings(5, ui->Cmb_Stopbits->currentText());
    accept();
}

void Frm_CellSettings::Cmd_Cancel_Click()
{
    reject();
}

void Frm_CellSettings::Cmd_RetstoreDefault_Click()
{
    // Selects positions 5, 2, 0, 4 and 0 of the lists filled in Form_Load. The port is left as it
    // is, having no default.
    ui->Cmb_BaudRate->setCurrentIndex(FindListIndex(ui->Cmb_BaudRate, "9600", 0));
    ui->Cmb_Parity->setCurrentIndex(FindListIndex(ui->Cmb_Parity, "None", 0));
    ui->Cmb_Stopbits->setCurrentIndex(FindListIndex(ui->Cmb_Stopbits, "1", 0));
    ui->Cmb_DataBit->setCurrentIndex(FindListIndex(ui->Cmb_DataBit, "8", 0));
    ui->Cmb_FlowControl->setCurrentIndex(FindListIndex(ui->Cmb_FlowControl, "None", 0));
}

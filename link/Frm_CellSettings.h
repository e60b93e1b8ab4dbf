#pragma once
// "Machine Setup": the serial settings of the analyser. "Ok" stores the
// choices through Cls_CellSettings, "Cancel" stores nothing, "Restore
// Default" selects 9600, None, 1 stop bit, 8 data bits and no flow control
// without storing them.
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class Cls_CellSettings;
namespace Ui { class Frm_CellSettings; }

class Frm_CellSettings : public QDialog
{
    Q_OBJECT
public:
    // probe tells whether port number n exists (ports 1 to 16 are offered).
    explicit Frm_CellSettings(Cls_CellSettings &settings,
                              std::function<bool(int)> probe = {},
                              QWidget *parent = nullptr);
    ~Frm_CellSettings() override;

    // Position of the first entry equal to text (mode 0) or beginning with
    // it (mode 1), case-sensitive; -1 when none.
    static int FindListIndex(const QComboBox *list, const QString &text, int mode);

    QComboBox *Cmb_ComPort() const;
    QComboBox *Cmb_BaudRate() const;
    QComboBox *Cmb_DataBit() const;
    QComboBox *Cmb_Parity() const;
    QComboBox *Cmb_Stopbits() const;
    QComboBox *Cmb_FlowControl() const;

    void Cmd_Ok_Click();
    void Cmd_Cancel_Click();
    void Cmd_RetstoreDefault_Click();

private:
    void Form_Load();

    std::unique_ptr<Ui::Frm_CellSettings> ui;
    Cls_CellSettings &m_settings;
    std::function<bool(int)> m_probe;
};

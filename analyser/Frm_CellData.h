#pragma once
// "Cell Counter Data": the browser of the analyser messages TarvoLink
// stored, a child window of the main window.
//
// The form shows the state of a CellDataLogic and wires the controls to
// it. Other screens drive it directly: result entry's F10 opens it with its
// registration number (OpenForRegNo), and its "&Result Entry" hands the
// clicked row's values to the registered "Frm_TestResult" through
// CellValuesReceiver.
//
// It is a list screen on the entry-screen base: every action runs in the
// base's guarded place, the controls go into the logic and back through
// ReadExtra()/ShowExtra(), and the base gives the keys, the theme and the
// centring.
#include "analyser/CellDataLogic.h"
#include "core/widgets/EntryScreen.h"

#include <functional>
#include <memory>

class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class Frm_CellData;
}

class Frm_CellData : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_CellData(QWidget *parent = nullptr);
    ~Frm_CellData() override;

    // The public routines.
    static QString ConvtDMY(const QString &text, const QString &separator);
    void DeleteRecord(qint64 id);
    // Puts the registration number into "Reg No." and the focus on the list.
    void OpenForRegNo(const QString &regNo);

    CellDataLogic &State() { return m_logic; }
    QTreeWidget *Lst_Data() const;
    QTreeWidget *Lst_values() const;
    QTimer *Timer1() const { return m_timer; }

    // The screen that takes over the values.
    static constexpr const char *ReceiverScreen = "Frm_TestResult";

public slots:
    void Cmd_Show_Click();
    void Chk_Captured_Click();
    void Timer1_Timer();
    void Lst_Data_ItemClick(QTreeWidgetItem *item);
    void Lst_Data_DblClick(QTreeWidgetItem *item);
    void Cmd_ResultEntry_Click();
    void Cmd_SelectAll_Click();
    void Cmd_Delete_Click() override;
    void Chk_IsFill_Click();
    void Cmd_Settings_Click() {}

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ReadExtra() override;
    void ShowExtra() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The base's state: a list screen has no bound fields.
    class Form : public Entry::Logic {
    public:
        Form();
    protected:
        bool Validate() override { return false; }
        Globel::SaveStatus Write(Db::Connection &) override { return Globel::SaveStatus::Saved; }
    };

    void ShowList();
    void ShowValues();
    bool HandOver();
    static bool ReceiverRegistered();

    std::unique_ptr<Ui::Frm_CellData> ui;
    Form m_form;
    CellDataLogic m_logic;
    QTimer *m_timer = nullptr;
    int m_shownRevision = -1;
    std::shared_ptr<Cls_TestValues> m_shownValues;
    QTreeWidgetItem *m_keyFrom = nullptr;  // the current row when a key went down
};

/*
 * Drives a list window over a CellDataLogic, which holds the state while this code moves it in and
 * out of the controls. A handler wraps its logic call in the base's Run, so ReadExtra copies the
 * inputs into the logic first and ShowExtra draws the outcome afterwards. Drawing is kept small by
 * remembering the list revision and the values object shown last. Signals of controls that
 * ShowExtra and ShowList write are blocked, so drawing does not start another action. A timer
 * polls the logic in the background and goes through the controls just when a listing is due.
 */
#include "analyser/Frm_CellData.h"

#include "analyser/CellValuesReceiver.h"
#include "core/MainMenu.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/ScreenRegistry.h"
#include "ui_Frm_CellData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

namespace {
// ShowList stores the row's key under this role in column 0, and Lst_Data_DblClick reads the
// record id back from it.
constexpr int KeyRole = Qt::UserRole;
}

// The base needs an Entry::Logic, but this one saves nothing: its Validate refuses and its Write
// touches no database. The working state is in m_logic.
Frm_CellData::Form::Form() : Logic({QStringLiteral("CellData"), {}, std::nullopt}) {}

Frm_CellData::Frm_CellData(QWidget *parent) : Screen(parent), ui(std::make_unique<Ui::Frm_CellData>())
{
    ui->setupUi(this);
    resize(Forms::TwipsToPixels(9000, this), Forms::TwipsToPixels(7710, this));
    ui->Pic_Graph->hide();
    ui->Lst_Data->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->Lst_values->setSelectionMode(QAbstractItemView::NoSelection);

    Setup(m_form, {QStringLiteral("txt_Dated,Cmd_Show,RegNo,Cmd_ResultEntry,Lst_Data,Chk_Captured,Chk_IsFill,"
                                  "Cmd_SelectAll,Cmd_Delete,Cmd_Settings,Cmd_Exit"),
                   QStringLiteral("Cell Counter Interfacing")});

    connect(ui->Cmd_Show, &QPushButton::clicked, this, &Frm_CellData::Cmd_Show_Click);
    connect(ui->Chk_Captured, &QCheckBox::clicked, this, &Frm_CellData::Chk_Captured_Click);
    // The toggled signal comes before clicked, so Fill already has its new value when
    // Chk_IsFill_Click runs. The clicked signal comes from the user alone, not from setChecked.
    connect(ui->Chk_IsFill, &QCheckBox::toggled, this, [this](bool ticked) { m_logic.Fill = ticked; });
    connect(ui->Chk_IsFill, &QCheckBox::clicked, this, &Frm_CellData::Chk_IsFill_Click);
    connect(ui->Cmd_ResultEntry, &QPushButton::clicked, this, &Frm_CellData::Cmd_ResultEntry_Click);
    connect(ui->Cmd_SelectAll, &QPushButton::clicked, this, &Frm_CellData::Cmd_SelectAll_Click);
    connect(ui->Cmd_Settings, &QPushButton::clicked, this, &Frm_CellData::Cmd_Settings_Click);
    connect(ui->Lst_Data, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Lst_Data_ItemClick(item); });
    ui->Lst_Data->installEventFilter(this);
    connect(ui->Lst_Data, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { Lst_Data_DblClick(item); });
    // The item's position is used as the row number in the logic, which holds because ShowList
    // adds the items in the order of Rows().
    connect(ui->Lst_Data, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        m_logic.SetTicked(ui->Lst_Data->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });

    const bool receiver = ReceiverRegistered();
    ui->Cmd_ResultEntry->setEnabled(receiver);
    if (!receiver)
        ui->Cmd_ResultEntry->setToolTip(QLatin1String(MainMenu::NotAvailableText));

    Run([this] { m_logic.Load(); });

    // Started after the first load, so no tick can come in before it. At 100 ms it ticks about ten
    // times a second, which is why Timer1_Timer avoids the controls when it can.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Frm_CellData::Timer1_Timer);
    m_timer->start();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// just declares that class.
Frm_CellData::~Frm_CellData() = default;

QTreeWidget *Frm_CellData::Lst_Data() const { return ui->Lst_Data; }
QTreeWidget *Frm_CellData::Lst_values() const { return ui->Lst_values; }

// ------------------------------------------------------- public routines

QString Frm_CellData::ConvtDMY(const QString &text, const QString &separator)
{
    return CellDataLogic::ConvtDMY(text, separator);
}

void Frm_CellData::DeleteRecord(qint64 id)
{
    Run([this, id] { m_logic.DeleteRecord(id); });
}

// Writes the box alone; the logic gets the number at the next action, when ReadExtra runs.
void Frm_CellData::OpenForRegNo(const QString &regNo)
{
    ui->RegNo->setText(regNo);
    ui->Lst_Data->setFocus();
}

// -------------------------------------------------------------- handlers

void Frm_CellData::Cmd_Show_Click()
{
    Run([this] { m_logic.Show(); });
}

void Frm_CellData::Chk_Captured_Click()
{
    Run([this] { m_logic.Show(); });
}

void Frm_CellData::Timer1_Timer()
{
    // Only the tick that lists goes through the controls.
    if (m_logic.ListingDue())
        Run([this] { m_logic.Tick(); });
    else
        m_logic.Tick();
}

void Frm_CellData::Lst_Data_ItemClick(QTreeWidgetItem *item)
{
    const int row = ui->Lst_Data->indexOfTopLevelItem(item);
    Run([this, row] { m_logic.Click(row); });
}

// The key is the id followed by two more characters, so a key made of 123 and those two gives id
// 123. Text that is no number gives 0.
void Frm_CellData::Lst_Data_DblClick(QTreeWidgetItem *item)
{
    // The click before it normally has loaded the row.
    const qint64 id = item ? item->data(0, KeyRole).toString().chopped(2).toLongLong() : 0;
    // Loads the row when nothing is loaded or another id is, so the values handed over belong to
    // the row that was double-clicked.
    if (item && (!m_logic.Current() || m_logic.Current()->Row().id != id))
        Lst_Data_ItemClick(item);
    // Without a registration number or a receiving screen the double click ends here and the
    // window stays open.
    if (ui->RegNo->text().isEmpty() || !ReceiverRegistered())
        return;
    Cmd_ResultEntry_Click();
}

void Frm_CellData::Cmd_ResultEntry_Click()
{
    // Starts as false, so an action that ends early hands nothing over. The hand-over itself waits
    // until Run has finished, and the window closes whether or not there was one.
    bool handOver = false;
    Run([this, &handOver] { handOver = m_logic.ResultEntry(); });
    if (handOver)
        HandOver();
    close();
}

void Frm_CellData::Cmd_SelectAll_Click()
{
    Run([this] { m_logic.SelectAll(); });
}

void Frm_CellData::Cmd_Delete_Click()
{
    Run([this] { m_logic.DeleteTicked(); });
}

void Frm_CellData::Chk_IsFill_Click()
{
    Run([this] { m_logic.FillClicked(); });
}

// ------------------------------------------------------------- the state

bool Frm_CellData::ReceiverRegistered()
{
    return Forms::ScreenRegistry::Instance().IsRegistered(QLatin1String(ReceiverScreen));
}

bool Frm_CellData::HandOver()
{
    QWidget *screen = Forms::ScreenRegistry::Instance().Show(QLatin1String(ReceiverScreen));
    // The registry returns a plain QWidget, so the cast finds out whether that screen can take
    // values. Holding the shared pointer keeps the values alive during Viewdoc, even if the logic
    // loads another row meanwhile.
    auto *receiver = dynamic_cast<CellValuesReceiver *>(screen);
    const std::shared_ptr<Cls_TestValues> values = m_logic.Current();
    if (!receiver || !values)
        return false;
    receiver->Viewdoc(values->HandOver(), m_logic.RegNo);
    return true;
}

bool Frm_CellData::KeyPressed(QWidget *control, QKeyEvent *event)
{
    if (control == ui->txt_Dated && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Run([this] { m_logic.DateEnter(); });
        return true;
    }
    return false;
}

void Frm_CellData::ReadExtra()
{
    m_logic.DateText = ui->txt_Dated->Text();
    m_logic.Captured = ui->Chk_Captured->isChecked();
    m_logic.Fill = ui->Chk_IsFill->isChecked();
    m_logic.RegNo = ui->RegNo->text();
}

void Frm_CellData::ShowExtra()
{
    {
        // Without the blockers, setting the boxes would send their signals back into the logic.
        // The date is written just when it differs, which leaves a box in use undisturbed.
        const QSignalBlocker dated(ui->txt_Dated), captured(ui->Chk_Captured), fill(ui->Chk_IsFill);
        if (ui->txt_Dated->Text() != m_logic.DateText)
            ui->txt_Dated->SetText(m_logic.DateText);
        ui->Chk_Captured->setChecked(m_logic.Captured);
        ui->Chk_IsFill->setChecked(m_logic.Fill);
    }
    ShowList();
    ShowValues();
    // Handled last, so the focus goes to a list that is already filled.
    switch (m_logic.TakeFocus()) {
    case CellDataLogic::Focus::DateBox:
        m_form.Focus(QStringLiteral("txt_Dated"));
        break;
    case CellDataLogic::Focus::List:
        m_form.Focus(QStringLiteral("Lst_Data"));
        break;
    case CellDataLogic::Focus::None:
        break;
    }
}

void Frm_CellData::ShowList()
{
    QTreeWidget *list = ui->Lst_Data;
    // setCheckState below would otherwise raise itemChanged and call SetTicked for rows that are
    // merely being drawn.
    const QSignalBlocker blocker(list);
    if (m_shownRevision != m_logic.ListRevision()) {
        m_shownRevision = m_logic.ListRevision();
        const auto &columns = m_logic.Columns();
        // Headers and widths are set when the number of columns changes, not at each listing, so
        // widths dragged by the user survive a reload.
        if (list->columnCount() != columns.size() && !columns.isEmpty()) {
            QStringList captions;
            for (const CellDataLogic::Column &c : columns)
                captions << c.caption;
            list->setColumnCount(int(columns.size()));
            list->setHeaderLabels(captions);
            for (int c = 0; c < columns.size(); ++c)
                list->setColumnWidth(c, Forms::TwipsToPixels(columns[c].twips, list));
        }
        list->clear();
        for (const CellDataLogic::Row &r : m_logic.Rows()) {
            auto *item = new QTreeWidgetItem(r.cells);
            item->setData(0, KeyRole, r.key);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            list->addTopLevelItem(item);
        }
    }
    // Ticks are applied on every pass, since they can change without a new list revision. The
    // second bound stops the loop if the list has fewer items than the logic has rows.
    const auto &rows = m_logic.Rows();
    for (int i = 0; i < rows.size() && i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, rows[i].ticked ? Qt::Checked : Qt::Unchecked);
}

void Frm_CellData::ShowValues()
{
    ui->txt_SampleID->setText(m_logic.SampleId());
    // Compares objects, not contents: new values or pictures appear when the logic puts a new
    // object in place. Keeping m_shownValues as an owner prevents a later object from getting the
    // same address and passing for the old one. With no current object the list and pictures are
    // drawn afresh.
    if (m_shownValues == m_logic.Current() && m_shownValues)
        return;
    m_shownValues = m_logic.Current();
    ui->Lst_values->clear();
    for (const auto &v : m_logic.Values())
        ui->Lst_values->addTopLevelItem(new QTreeWidgetItem(QStringList{v.first, v.second}));
    QLabel *images[] = {ui->Img_WBC, ui->Img_RBC, ui->IMG_Plt};
    // Curves are numbered from 1, so label 0 takes curve 1. The labels must stay in the order WBC,
    // RBC, PLT. A null picture empties its label, so no earlier sample's curve remains.
    for (int c = 0; c < 3; ++c) {
        const QImage picture = m_logic.Graph(c + 1);
        images[c]->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    }
}

bool Frm_CellData::eventFilter(QObject *watched, QEvent *event)
{
    // Moving to another row with the keyboard loads it as a click does.
    if (watched == ui->Lst_Data) {
        if (event->type() == QEvent::KeyPress) {
            // The row is noted before the list handles the key and compared at release. If row 2
            // was current at the press and row 3 at the release, row 3 is loaded; a key that moves
            // nothing loads nothing.
            m_keyFrom = ui->Lst_Data->currentItem();
        } else if (event->type() == QEvent::KeyRelease) {
            QTreeWidgetItem *now = ui->Lst_Data->currentItem();
            if (now && now != m_keyFrom)
                Lst_Data_ItemClick(now);
            // Remembering the new row keeps a further release without a press from loading it
            // again.
            m_keyFrom = now;
        }
    }
    return QWidget::eventFilter(watched, event);
}

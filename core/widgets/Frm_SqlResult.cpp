/*
 * Shows the rows of an SQL text in an editable grid and writes changes back one row at a time
 * through SqlResult::Model. ShowSqlResultWith runs the query, builds the dialog, lets the caller's
 * prepare attach the rows and then runs it modally. An edit stays pending in the model until the
 * user moves to another row or leaves through Cmd_Exit_Click; reject drops it instead.
 */
#include "core/widgets/Frm_SqlResult.h"
#include "ui_Frm_SqlResult.h"

#include "core/GlobelData.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>

namespace {
// A QPointer turns null by itself when the dialog is destroyed, so Current() gives no dangling
// pointer after the window has gone.
QPointer<Frm_SqlResult> g_current;

// Keys seen by the window first: Esc closes it whatever has the focus;
// Enter stays with the grid and its editor.
class ResultKeys : public Forms::KeyPreview {
public:
    explicit ResultKeys(QDialog *window) : KeyPreview(window), m_window(window) {}

protected:
    bool Enter(QWidget *) override { return false; }
    bool Escape(QWidget *) override
    {
        m_window->reject();
        return true;
    }

private:
    QDialog *m_window;
};
} // namespace

Frm_SqlResult::Frm_SqlResult(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Frm_SqlResult>())
{
    ui->setupUi(this);
    setFixedSize(Forms::TwipsToPixels(11685, this), Forms::TwipsToPixels(7245, this));
    m_model = new SqlResult::Model(this);
    ui->DataGrid1->setModel(m_model);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_SqlResult::Cmd_Exit_Click);
    // The current row has already changed when this runs, so the row to write is the one in
    // previous. The comparison with PendingRow skips rows that were left without a change.
    connect(ui->DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && current.row() != previous.row() && m_model->PendingRow() == previous.row())
                    WriteRow();
            });
    setTabOrder(ui->Cmd_Exit, ui->DataGrid1);
    new ResultKeys(this);
    // Centred across the screen with its top 800 twips from the upper edge. width() is right here
    // because the fixed size was set above.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center().x() - width() / 2, Forms::TwipsToPixels(800, this));
    g_current = this;
}

Frm_SqlResult::~Frm_SqlResult() = default;

Frm_SqlResult *Frm_SqlResult::Current()
{
    return g_current.data();
}

QTableView *Frm_SqlResult::DataGrid1() const { return ui->DataGrid1; }
QPushButton *Frm_SqlResult::Cmd_Exit() const { return ui->Cmd_Exit; }

void Frm_SqlResult::SetRecordSource(const QString &sql, const std::optional<SqlResult::Join> &join)
{
    // Runs the query itself. A caller that already holds the rows uses the other overload, so the
    // statement is not run twice.
    SetRecordSource(sql, Globel::Deredarion().OpenRecordset(sql), join);
}

void Frm_SqlResult::SetRecordSource(const QString &sql, const Db::Recordset &rows,
                                    const std::optional<SqlResult::Join> &join)
{
    m_model->Open(Globel::Deredarion(), sql, rows, join);
    if (!m_model->IsUpdatable())
        Forms::CurrentPrompter().Status(m_model->ReadOnlyReason(), QString());
    // An empty result has no cell to select and leaves the grid without a current index.
    if (m_model->rowCount() > 0)
        ui->DataGrid1->setCurrentIndex(m_model->index(0, 0));
}

void Frm_SqlResult::SetUniqueCode(const SqlResult::UniqueCode &code)
{
    m_model->SetUniqueCode(code);
}

void Frm_SqlResult::SetColumnWidth(int column, int twips)
{
    ui->DataGrid1->setColumnWidth(column, Forms::TwipsToPixels(twips, this));
}

void Frm_SqlResult::LockColumn(int column)
{
    m_model->SetLocked(column);
}

// An editor still open keeps its text in itself: hand it to the model.
void Frm_SqlResult::CommitEditor()
{
    QWidget *focused = QApplication::focusWidget();
    // The editor counts as open only when it has the focus and sits on the current cell.
    // commitData is a protected slot of the view, so it is called by name.
    if (focused && focused == ui->DataGrid1->indexWidget(ui->DataGrid1->currentIndex()))
        QMetaObject::invokeMethod(ui->DataGrid1, "commitData", Q_ARG(QWidget *, focused));
}

bool Frm_SqlResult::WriteRow()
{
    QString error;
    if (m_model->CommitRow(&error))
        return true;
    Forms::ShowFailure(error);
    return false;
}

void Frm_SqlResult::Cmd_Exit_Click()
{
    // Must come before the blank check, which reads the model: a code just typed would otherwise
    // still look empty there.
    CommitEditor();
    const QModelIndex current = ui->DataGrid1->currentIndex();
    // Without a current cell the first row is checked. An empty first column keeps the window
    // open.
    const int row = current.isValid() ? current.row() : 0;
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0 && m_model->Text(row, 0).isEmpty()) {
        Forms::CurrentPrompter().Plain(QStringLiteral("Code Can't be left as Blank \r\n Please Give any code"),
                                       QStringLiteral("Blank Test Code"));
        return;
    }
    WriteRow();
    accept();
}

void Frm_SqlResult::reject()
{
    // The pending change goes before the dialog closes. The close button of the title bar ends
    // here too, since QDialog turns closing into reject.
    m_model->DropRow();
    QDialog::reject();
}

namespace Globel {

bool ShowSqlResult(const QString &sql, const QString &caption)
{
    return ShowSqlResultWith(sql, [&](Frm_SqlResult &form, const Db::Recordset &rows) {
        form.SetRecordSource(sql, rows);
        if (!caption.isEmpty())
            form.setWindowTitle(caption);
    });
}

bool ShowSqlResultWith(const QString &sql, const std::function<void(Frm_SqlResult &, const Db::Recordset &)> &prepare)
{
    try {
        Db::Recordset rows = OpenRecordset(sql);
        if (!HasRecords(rows))
            return false;
        Frm_SqlResult form(QApplication::activeWindow());
        // The rows are handed over as fetched, so a statement with side effects runs once. A throw
        // from prepare is caught below like a failed query.
        prepare(form, rows);
        form.raise();
        form.exec();
        return true;
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    } catch (...) {
        Forms::ShowFailure(Forms::UnknownFailureText());
    }
    return false;
}

} // namespace Globel

#pragma once
// The SQL result window: an editable grid over the rows of an SQL text,
// written back row by row as SqlResult::Model says. The SQL window shows
// free SQL in it (Globel::ShowSqlResult); the bulk-edit lists of tests and
// doctors use it directly, with their caption, widths and locked columns.
//
// A changed row is written when the user leaves it and when "E&xit" closes
// the window; Esc closes at once and drops a change not written yet.
#include "core/SqlResultModel.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTableView;

namespace Ui {
class Frm_SqlResult;
}

class Frm_SqlResult : public QDialog {
    Q_OBJECT
public:
    explicit Frm_SqlResult(QWidget *parent = nullptr);
    ~Frm_SqlResult() override;

    // The window open now (the last one made), or null.
    static Frm_SqlResult *Current();

    // The record source: the rows of sql on the main connection (rows when
    // the caller has fetched them already). Throws Db::Error. A list that
    // cannot be written back says so in the status bar.
    void SetRecordSource(const QString &sql, const std::optional<SqlResult::Join> &join = std::nullopt);
    void SetRecordSource(const QString &sql, const Db::Recordset &rows,
                         const std::optional<SqlResult::Join> &join = std::nullopt);
    void SetUniqueCode(const SqlResult::UniqueCode &code);

    // Column widths in twips; a locked column is not edited.
    void SetColumnWidth(int column, int twips);
    void LockColumn(int column);

    QTableView *DataGrid1() const;
    QPushButton *Cmd_Exit() const;
    SqlResult::Model *Adodc1() const { return m_model; }

public slots:
    void Cmd_Exit_Click();
    void reject() override;

private:
    // Writes the pending row; a refusal shows its description.
    bool WriteRow();
    void CommitEditor();
    std::unique_ptr<Ui::Frm_SqlResult> ui;
    SqlResult::Model *m_model = nullptr;
};

namespace Globel {

// Runs an SQL text on the main connection. Rows: shows them in the result
// window (the caption, when given, as its title), modally, and returns true
// when it has closed. No rows (a statement that returns none has run by
// then): false, nothing shown. A failure shows its description in a plain
// box and gives false.
bool ShowSqlResult(const QString &sql, const QString &caption = QString());
// The same, with the window made ready by prepare before it is shown: its
// record source (from the rows read), caption, columns.
bool ShowSqlResultWith(const QString &sql, const std::function<void(Frm_SqlResult &, const Db::Recordset &)> &prepare);

} // namespace Globel

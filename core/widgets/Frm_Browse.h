#pragma once
// "SEARCH ENGINE": the program-wide modal pick list. It shows the rows of
// Globel::BrowseSql, lets the user search (type-ahead, Find), sort, mark,
// filter and choose one row, whose cells it leaves in Globel::BrowseResult.
// Screens open it through Globel::ShowBrowse; the logic of its tools lives
// in Globel::BrowseList.
#include "core/BrowseList.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include <memory>

class FlexGrid;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_Browse;
}

class Frm_Browse : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Browse(QWidget *parent = nullptr);
    ~Frm_Browse() override;

    // The column that holds the cursor when the list opens (0 to 255).
    int DefaultCol = 0;
    // The column of the last Find; 0 when the window opens.
    int LastFindCol() const { return m_list.LastFindCol(); }

    // The caption painted in the window's caption bar (none when empty).
    void SetCaption(const QString &caption) { m_caption = caption; }
    // Widths (twips) a caller gave the grid's columns before the opening.
    void SetPresetWidths(const QVector<int> &widths) { m_presetWidths = widths; }

    // Empties Globel::BrowseResult and fills the grid from Globel::BrowseSql.
    // False when the query fails (its description has been shown) or has
    // no rows: the list is then not to be shown.
    bool Activate();

    // The cells of the row chosen (Enter, double-click); nothing when the
    // list closed without a choice.
    const std::optional<QStringList> &Chosen() const { return m_chosen; }

    // The open pick list, or null.
    static Frm_Browse *Current();

    const Globel::BrowseList &List() const { return m_list; }
    FlexGrid *Grd_Browse() const;
    QLineEdit *Txt_Entry() const;
    QLabel *Lbl_Status() const;
    QPushButton *Cmd_Find() const;
    QPushButton *Cmd_Asce() const;
    QPushButton *Cmd_Desc() const;
    QPushButton *Cmd_Filter() const;
    QPushButton *Cmd_RemoveFilter() const;
    QPushButton *Cmd_Print() const;
    QPushButton *Cmd_Refresh() const;
    QPushButton *Cmd_Exit() const;

public slots:
    void Cmd_Find_Click();
    void Cmd_Asce_Click();
    void Cmd_Desc_Click();
    void Cmd_Filter_Click();
    void Cmd_RemoveFilter_Click();
    // Writes the visible rows as a listing and shows it in the print preview.
    void Cmd_Print_Click();
    void Cmd_Refresh_Click();
    void Cmd_Exit_Click();
    // Stores the current row into Globel::BrowseResult and closes.
    void Choose();

protected:
    void done(int result) override;

private:
    bool KeyPressed(QWidget *focused, QKeyEvent *event);
    void Render();
    void RenderCell(int row, int col);
    void SyncCursor();
    void UpdateStatus();
    void ToTop();
    void SizeWindow();
    void CellMoved(int row, int col);

    std::unique_ptr<Ui::Frm_Browse> ui;
    Globel::BrowseList m_list;
    QString m_caption;
    QVector<int> m_presetWidths;
    bool m_rendering = false;
    std::optional<QStringList> m_chosen;
};

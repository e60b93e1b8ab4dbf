#pragma once
// "SEARCH ENGINE" over a grid bound to the rows of a query, with column
// heads and widths given by the caller: the user searches, sorts, filters
// or prints the rows and chooses one with OK, whose first column
// Frm_HBrowse::Viewdoc returns. The tools work as in the program-wide pick
// list (Globel::BrowseList); the window returns one text instead of a row.
#include "core/BrowseList.h"

#include <QDialog>
#include <QStringList>
#include <QVariantList>

#include <memory>

class FlexGrid;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Db {
class Recordset;
}

namespace Ui {
class Frm_HBrowse;
}

class Frm_HBrowse : public QDialog {
    Q_OBJECT
public:
    explicit Frm_HBrowse(QWidget *parent = nullptr);
    ~Frm_HBrowse() override;

    // Shows the rows of the query modally under the heads ("Patient|2500":
    // the head, and a width in twips when the last "|" part is a number)
    // and returns column 0 of the row chosen with OK, Enter or a
    // double-click; "" after Cancel, Esc, "E&xit" or "&Print". Only as many
    // columns as heads are shown; without heads the window is not shown and
    // the result is "". A query that fails throws Db::Error to the caller.
    static QString Viewdoc(const QString &sql, const QVariantList &params, const QStringList &heads,
                           QWidget *parent = nullptr);

    // The open window, or null.
    static Frm_HBrowse *Current();

    // Binds the rows to the grid under the heads.
    void Bind(const Db::Recordset &rows, const QStringList &heads);
    QString Result() const { return m_result; }

    const Globel::BrowseList &List() const { return m_list; }
    QStringList Heads() const { return m_heads; }
    FlexGrid *Grd() const;
    QLineEdit *Txt_Entry() const;
    QLabel *Lbl_Status() const;
    QPushButton *Cmd_Find() const;
    QPushButton *Cmd_Print() const;
    QPushButton *Cmd_Ok() const;

public slots:
    void Cmd_Ok_Click();
    void Cmd_Cancel_Click();
    void Cmd_Exit_Click();
    void Cmd_Find_Click();
    void Cmd_Asce_Click();
    void Cmd_Desc_Click();
    void Cmd_Filter_Click();
    void Cmd_RemoveFilter_Click();
    void Cmd_Print_Click();
    void Cmd_Refresh_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool KeyPressed(QWidget *focused, QKeyEvent *event);
    void Render();
    void SyncCursor();
    void CellMoved(int row, int col);
    void ToTop();

    std::unique_ptr<Ui::Frm_HBrowse> ui;
    Globel::BrowseList m_list;
    QStringList m_heads;
    QString m_result;
    bool m_rendering = false;
};

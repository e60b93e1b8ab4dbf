#pragma once
// "Owner Profile": the laboratory's own name, address and contacts as a
// two-column grid (labels from OwnerSetup, values of the one Owner row),
// edited through a floating editor. Every close writes the row anew. For
// ADMIN, F2 opens the SQL window and Shift+Ctrl+Delete empties Authority.
#include <QWidget>

#include <memory>

class FlexGrid;
class QLineEdit;
class QPushButton;

namespace Ui {
class Frm_Owner;
}

class Frm_Owner : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Owner(QWidget *parent = nullptr);
    ~Frm_Owner() override;

    FlexGrid *Grd_Owner() const;
    QLineEdit *Txt_Entry() const;
    QPushButton *Cmd_OK() const;

    // The editor's keys: Enter keeps the text and goes to the next row
    // (from the last back to row 1); Up and Down only move.
    void EditorEnter();
    void EditorMove(int step);
    // Shift+Ctrl+Delete: for ADMIN, after a question, every rights row goes.
    void DeleteAllRights();
    // F2: the SQL window, for ADMIN.
    void OpenSqlWindow();
    void CloseWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Load();
    void PlaceEditor(int row);
    void Save();
    std::unique_ptr<Ui::Frm_Owner> ui;
    bool m_shown = false;
    bool m_placing = false;
    bool m_saved = false;
};

namespace Masters {
void RegisterOwnerScreens();
}

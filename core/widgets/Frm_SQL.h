#pragma once
// The SQL window: any SQL text the administrator types, run on the main
// database ("&Execute", rows shown in the result window), kept in Sqldump
// ("&Save"), emptied ("&Clear"). Typed keys become capitals.
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class Frm_SQL;
}

class Frm_SQL : public QWidget {
    Q_OBJECT
public:
    explicit Frm_SQL(QWidget *parent = nullptr);
    ~Frm_SQL() override;

    QPlainTextEdit *Txt_Sql() const;
    QPushButton *Cmd_Execute() const;
    QPushButton *Cmd_Save() const;
    QPushButton *Cmd_Cancel() const;
    QPushButton *Cmd_Exit() const;

public slots:
    void Cmd_Execute_Click();
    void Cmd_Save_Click();
    void Cmd_Cancel_Click();
    void Cmd_Exit_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_SQL> ui;
    bool m_centred = false;
};

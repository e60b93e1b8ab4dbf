/*
 * Lets the user type an SQL text, run it in a result window or store it in a table. SqlKeys sits
 * in front of the window's keys: it turns typed letters into capitals and makes Esc act as the
 * Exit button. Execute leaves the text in place, while Save clears it once it is stored.
 */
#include "core/widgets/Frm_SQL.h"
#include "ui_Frm_SQL.h"

#include "core/GlobelData.h"
#include "core/widgets/Frm_SqlResult.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/EntryScreen.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"

#include <QKeyEvent>

namespace {

class SqlKeys : public Forms::KeyPreview {
public:
    explicit SqlKeys(Frm_SQL *window) : KeyPreview(window), m_window(window) {}

protected:
    bool Escape(QWidget *) override
    {
        m_window->Cmd_Exit_Click();
        return true;
    }
    // Every typed key in capitals.
    bool Typed(QWidget *focused, QKeyEvent *event) override
    {
        // Keys that carry no single character, such as the arrows, pass unchanged.
        if (focused != m_window->Txt_Sql() || event->text().size() != 1)
            return false;
        int key = event->text().at(0).unicode();
        const int typed = key;
        Globel::UpperCaseKey(key);
        // The capital is sent as a new key: "a" (97) becomes "A" (65). If that one passes here
        // too, it is already a capital and goes through, so there is no endless loop.
        if (key == typed)
            return false;
        Globel::SendKeyNow(focused, event->key(), event->modifiers(), QString(QChar(char16_t(key))));
        return true;
    }

private:
    Frm_SQL *m_window;
};

} // namespace

Frm_SQL::Frm_SQL(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Frm_SQL>())
{
    ui->setupUi(this);
    setFixedSize(Forms::TwipsToPixels(8715, this), Forms::TwipsToPixels(2280, this));
    connect(ui->Cmd_Execute, &QPushButton::clicked, this, &Frm_SQL::Cmd_Execute_Click);
    connect(ui->Cmd_Save, &QPushButton::clicked, this, &Frm_SQL::Cmd_Save_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_SQL::Cmd_Cancel_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_SQL::Cmd_Exit_Click);
    // A text of blanks only still counts as filled.
    connect(ui->Txt_Sql, &QPlainTextEdit::textChanged, this,
            [this] { ui->Cmd_Execute->setEnabled(!ui->Txt_Sql->toPlainText().isEmpty()); });
    Globel::SetTabOrder(this, QStringLiteral("Txt_Sql,Cmd_Execute,Cmd_Save,Cmd_Cancel,Cmd_Exit"));
    new SqlKeys(this);
}

Frm_SQL::~Frm_SQL() = default;

QPlainTextEdit *Frm_SQL::Txt_Sql() const { return ui->Txt_Sql; }
QPushButton *Frm_SQL::Cmd_Execute() const { return ui->Cmd_Execute; }
QPushButton *Frm_SQL::Cmd_Save() const { return ui->Cmd_Save; }
QPushButton *Frm_SQL::Cmd_Cancel() const { return ui->Cmd_Cancel; }
QPushButton *Frm_SQL::Cmd_Exit() const { return ui->Cmd_Exit; }

void Frm_SQL::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window is shown again after each hide; centring only the first time keeps the place the
    // user moved it to.
    if (!m_centred) {
        m_centred = true;
        Globel::CenterForm(this);
        ui->Txt_Sql->setFocus();
    }
}

void Frm_SQL::Cmd_Execute_Click()
{
    // A refused text shows its description and stays for correction.
    Globel::ShowSqlResult(ui->Txt_Sql->toPlainText(), QString());
}

void Frm_SQL::Cmd_Save_Click()
{
    const QString text = ui->Txt_Sql->toPlainText();
    if (text.isEmpty())
        return;
    try {
        Globel::Deredarion().Execute(QStringLiteral("Insert Into Sqldump (SqlStr) Values (?)"), {text});
        // Reached only if the insert did not throw, so a text that could not be stored stays in
        // the box.
        ui->Txt_Sql->clear();
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

void Frm_SQL::Cmd_Cancel_Click()
{
    ui->Txt_Sql->clear();
}

void Frm_SQL::Cmd_Exit_Click()
{
    Entry::CloseScreen(this);
}

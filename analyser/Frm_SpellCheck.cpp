/*
 * Asks about one unknown word and turns the pressed button into a SpellDecision. The constructor
 * fills the widgets and connects the buttons; Ignore, Ignore All, Change and Change All all go
 * through Decide, which stores the action with the edited text and closes the dialog as accepted.
 * Ask wraps this in one modal call and answers Stop when the dialog was rejected.
 */
#include "analyser/Frm_SpellCheck.h"

#include <QListWidget>
#include <QPushButton>

#include "ui_Frm_SpellCheck.h"

Frm_SpellCheck::Frm_SpellCheck(const QString &word, const QStringList &suggestions, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Frm_SpellCheck>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_decision.action = SpellDecision::Stop;
    ui->Txt_Word->setText(word);
    ui->Lst_Suggestions->addItems(suggestions);
    // The first suggestion is offered; without one the word itself, to edit.
    ui->Txt_ChangeTo->setText(suggestions.isEmpty() ? word : suggestions.first());
    if (!suggestions.isEmpty())
        ui->Lst_Suggestions->setCurrentRow(0);
    // Connected after the first row is selected, so from here on a newly selected suggestion
    // overwrites whatever was typed in the edit field.
    connect(ui->Lst_Suggestions, &QListWidget::currentTextChanged, ui->Txt_ChangeTo, &QLineEdit::setText);
    connect(ui->Lst_Suggestions, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) {
                // The text is set before Decide, because Decide reads the replacement from this
                // field.
                ui->Txt_ChangeTo->setText(item->text());
                Decide(SpellDecision::Change);
            });
    connect(ui->Cmd_Ignore, &QPushButton::clicked, this, [this] { Decide(SpellDecision::Ignore); });
    connect(ui->Cmd_IgnoreAll, &QPushButton::clicked, this, [this] { Decide(SpellDecision::IgnoreAll); });
    connect(ui->Cmd_Change, &QPushButton::clicked, this, [this] { Decide(SpellDecision::Change); });
    connect(ui->Cmd_ChangeAll, &QPushButton::clicked, this, [this] { Decide(SpellDecision::ChangeAll); });
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->Txt_ChangeTo->setFocus();
    ui->Txt_ChangeTo->selectAll();
}

Frm_SpellCheck::~Frm_SpellCheck() = default;

void Frm_SpellCheck::Decide(SpellDecision::Action action)
{
    m_decision.action = action;
    m_decision.replacement = ui->Txt_ChangeTo->text();
    // Changing to nothing would delete the word: it is left as it is.
    if ((action == SpellDecision::Change || action == SpellDecision::ChangeAll)
        && m_decision.replacement.trimmed().isEmpty())
        return;
    accept();
}

SpellDecision Frm_SpellCheck::Ask(QWidget *parent, const QString &word, const QStringList &suggestions)
{
    Frm_SpellCheck dialog(word, suggestions, parent);
    // A Change refused for a blank text has already been stored in m_decision, so a rejected
    // dialog is answered with a fresh Stop and not with Decision().
    if (dialog.exec() != QDialog::Accepted)
        return SpellDecision{SpellDecision::Stop, QString()};
    return dialog.Decision();
}

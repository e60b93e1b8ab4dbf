#pragma once
// The spelling check's small dialog: the unknown word, the dictionary's
// suggestions and the text to change it to; Ignore, Ignore All, Change,
// Change All, or Cancel to end the check.
#include <QDialog>

#include <memory>

#include "analyser/SpellCheck.h"

namespace Ui {
class Frm_SpellCheck;
}

class Frm_SpellCheck : public QDialog {
    Q_OBJECT
public:
    Frm_SpellCheck(const QString &word, const QStringList &suggestions, QWidget *parent = nullptr);
    ~Frm_SpellCheck() override;

    // Asks modally; Cancel, Esc or closing the dialog end the check.
    static SpellDecision Ask(QWidget *parent, const QString &word, const QStringList &suggestions);

    // The answer given (Stop until a button is pressed).
    SpellDecision Decision() const { return m_decision; }

private:
    void Decide(SpellDecision::Action action);

    std::unique_ptr<Ui::Frm_SpellCheck> ui;
    SpellDecision m_decision;
};

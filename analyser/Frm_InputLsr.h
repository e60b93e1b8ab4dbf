#pragma once
// "Input Values": the modal editor of long formatted texts (descriptive
// results, reference texts, help texts).
//
//     Frm_InputLsr editor(parent);
//     editor.Txt_input()->SetTextRTF(field);    // the caller's rich text
//     if (editor.exec() == QDialog::Accepted && !editor.RichResult().isEmpty())
//         field = editor.RichResult();           // also BrowseResult(0)
//
// or in one call: Frm_InputLsr::Edit(parent, field, &rich, &plain).
//
// "&Ok" hands back the editor's rich text and plain text: RichResult() and
// PlainResult(), and elements 0 and 1 of Globel::BrowseResult. When it was
// opened empty and is left empty, the rich text handed back is "" (nothing
// entered) and element 1 is left as it was. "&Cancel", Esc and closing the
// window hand back nothing: exec() returns Rejected, Cancelled() is true,
// element 0 is "" and the caller keeps its value as it was.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "analyser/SpellCheck.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class RichTextBox;

namespace Ui {
class Frm_InputLsr;
}

class Frm_InputLsr : public QDialog {
    Q_OBJECT
public:
    explicit Frm_InputLsr(QWidget *parent = nullptr);
    ~Frm_InputLsr() override;

    // Opens the editor modally on the rich text (or plain text). True after
    // "&Ok"; *rich and *plain then hold what it handed back (*rich "" when
    // nothing was entered). After a cancel they are left as they were.
    static bool Edit(QWidget *parent, const QString &text, QString *rich = nullptr,
                     QString *plain = nullptr);

    RichTextBox *Txt_input() const;
    RichTextBox *Txt_Hide() const;
    QComboBox *Cmb_FontName() const;
    QComboBox *Cmb_FontSize() const;
    QCheckBox *Chk_MoveinSpecial() const;
    QCheckBox *Chk_Justify() const;

    bool Cancelled() const { return m_cancelled; }
    QString RichResult() const { return m_rich; }
    QString PlainResult() const { return m_plain; }

    // The texts as they were when the window was activated.
    QString EntryRich() const { return m_entryRich; }
    QString EntryPlain() const { return m_entryPlain; }

    // The pick list Page Down opens for a special note: the query, a
    // caption and the default column in, the chosen row's cells out (empty
    // when nothing was chosen). The program's pick list unless replaced.
    using RowPicker = std::function<QStringList(const QString &sql, const QString &caption, int defaultCol)>;
    void SetNotePicker(RowPicker picker) { m_pickNote = std::move(picker); }

    // The question asked for each unknown word of the spelling check; the
    // suggestions dialog unless replaced.
    void SetSpellAsk(SpellAsk ask) { m_spellAsk = std::move(ask); }
    // The dictionary's base path ("" : the installed English one).
    void SetDictionary(const QString &base) { m_dictionary = base; }

public slots:
    void Cmd_Bold_Click();
    void cmd_Italic_Click();
    void cmd_Underline_Click();
    void cmd_LAlign_Click();
    void Cmd_CAlign_Click();
    void Cmd_RAlign_Click();
    void Cmb_FontName_Click(const QString &name);
    void Cmb_FontSize_Click(const QString &size);
    void Cmd_SetFont_Click();
    void Chk_MoveinSpecial_Click(bool ticked);
    void Chk_Justify_Click(bool ticked);
    void Cmd_SpellCheck_Click();
    void Cmd_Ok_Click();
    void Cmd_Cancel_Click();

    // Page Down in the editor: a special note inserted at the caret.
    void InsertSpecialNote();

public:
    void reject() override;  // Esc and the close box: Cancel

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    bool Form_KeyDown(QWidget *focused, QKeyEvent *event);
    void Txt_input_Change();
    void SelectNextPlaceholder();
    void Focus();

    std::unique_ptr<Ui::Frm_InputLsr> ui;
    RowPicker m_pickNote;
    SpellAsk m_spellAsk;
    QString m_dictionary;
    QString m_entryRich;
    QString m_entryPlain;
    QString m_lastPlain;
    QString m_rich;
    QString m_plain;
    bool m_activated = false;
    bool m_cancelled = false;
};

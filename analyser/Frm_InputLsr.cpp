/*
 * Runs a modal rich text editor and hands its text back both through result members, which Edit
 * reads, and through the shared Globel::BrowseResult cells. The constructor prepares fonts and
 * lists, the caller then sets the text, and the first show event records that text as the one to
 * compare with. The text must therefore be set between construction and showing. While typing, a
 * change of the plain text can move the selection to the next fill-in place. Every way of leaving
 * goes through the Ok or the Cancel handler, which settle the results before the dialog closes.
 */
#include "analyser/Frm_InputLsr.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include "analyser/Frm_SpellCheck.h"
#include "analyser/InputLsrLogic.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelKeys.h"
#include "core/GlobelStartup.h"
#include "core/GlobelUserSettings.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/clsRichTextJustify.h"
#include "ui_Frm_InputLsr.h"

namespace {

// The program's pick list over the special notes, their Detail column
// hidden; the chosen row's cells.
QStringList PickFromBrowse(const QString &sql, const QString &caption, int defaultCol)
{
    // The width is set before the list opens. The cells from 0 up to and including defaultCol are
    // copied, so a defaultCol of 2 gives three cells. A copy is needed because InsertSpecialNote
    // uses the row before it clears the shared cells.
    Globel::SetBrowseColWidth(defaultCol, 5);
    Globel::ShowBrowse(sql, caption, defaultCol);
    QStringList row;
    for (int i = 0; i <= defaultCol; ++i)
        row << Globel::BrowseResult[i];
    return row;
}

} // namespace

Frm_InputLsr::Frm_InputLsr(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Frm_InputLsr>()), m_pickNote(PickFromBrowse)
{
    ui->setupUi(this);
    // Replaces the whole set of window flags; with CustomizeWindowHint just the title and the
    // close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Forms::TwipsToPixels(10410, this), Forms::TwipsToPixels(6435, this));
    setModal(true);

    connect(ui->Cmd_Bold, &QToolButton::clicked, this, &Frm_InputLsr::Cmd_Bold_Click);
    connect(ui->cmd_Italic, &QToolButton::clicked, this, &Frm_InputLsr::cmd_Italic_Click);
    connect(ui->cmd_Underline, &QToolButton::clicked, this, &Frm_InputLsr::cmd_Underline_Click);
    connect(ui->cmd_LAlign, &QToolButton::clicked, this, &Frm_InputLsr::cmd_LAlign_Click);
    connect(ui->Cmd_CAlign, &QToolButton::clicked, this, &Frm_InputLsr::Cmd_CAlign_Click);
    connect(ui->Cmd_RAlign, &QToolButton::clicked, this, &Frm_InputLsr::Cmd_RAlign_Click);
    // textActivated comes from a choice by the user, so filling the lists and setting their
    // current text in Form_Load does not format anything.
    connect(ui->Cmb_FontName, &QComboBox::textActivated, this, &Frm_InputLsr::Cmb_FontName_Click);
    connect(ui->Cmb_FontSize, &QComboBox::textActivated, this, &Frm_InputLsr::Cmb_FontSize_Click);
    connect(ui->Cmd_SetFont, &QPushButton::clicked, this, &Frm_InputLsr::Cmd_SetFont_Click);
    connect(ui->Chk_MoveinSpecial, &QCheckBox::toggled, this, &Frm_InputLsr::Chk_MoveinSpecial_Click);
    connect(ui->Chk_Justify, &QCheckBox::toggled, this, &Frm_InputLsr::Chk_Justify_Click);
    connect(ui->Cmd_SpellCheck, &QPushButton::clicked, this, &Frm_InputLsr::Cmd_SpellCheck_Click);
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_InputLsr::Cmd_Ok_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_InputLsr::Cmd_Cancel_Click);
    connect(ui->Txt_input, &QTextEdit::textChanged, this, &Frm_InputLsr::Txt_input_Change);

    // The window sees the keys before its controls.
    auto *keys = new Forms::KeyPreview(this);
    // Form_KeyDown answers true for a key it has dealt with and false for one the focused control
    // should still get.
    keys->onKey = [this](QWidget *focused, QKeyEvent *event) { return Form_KeyDown(focused, event); };

    Form_Load();
}

Frm_InputLsr::~Frm_InputLsr() = default;

// Returns false on cancel and then leaves both outputs untouched. Either pointer may be null. The
// text goes in before exec, because showing the dialog takes the copy that Ok compares with.
bool Frm_InputLsr::Edit(QWidget *parent, const QString &text, QString *rich, QString *plain)
{
    Frm_InputLsr editor(parent);
    editor.Txt_input()->SetTextRTF(text);
    if (editor.exec() != QDialog::Accepted)
        return false;
    if (rich)
        *rich = editor.RichResult();
    if (plain)
        *plain = editor.PlainResult();
    return true;
}

RichTextBox *Frm_InputLsr::Txt_input() const { return ui->Txt_input; }
RichTextBox *Frm_InputLsr::Txt_Hide() const { return ui->Txt_Hide; }
QComboBox *Frm_InputLsr::Cmb_FontName() const { return ui->Cmb_FontName; }
QComboBox *Frm_InputLsr::Cmb_FontSize() const { return ui->Cmb_FontSize; }
QCheckBox *Frm_InputLsr::Chk_MoveinSpecial() const { return ui->Chk_MoveinSpecial; }
QCheckBox *Frm_InputLsr::Chk_Justify() const { return ui->Chk_Justify; }

void Frm_InputLsr::Form_Load()
{
    Globel::CenterForm(this);
    Globel::SetTabOrder(this, QStringLiteral("Txt_Input,Cmd_Ok,Cmd_Cancel"));

    ui->Cmb_FontSize->addItems(InputLsrLogic::FontSizes());
    ui->Cmb_FontName->addItems(QFontDatabase::families());
    // The editor types in the size the list shows.
    QFont base = ui->Txt_input->font();
    base.setPointSize(10);
    ui->Txt_input->setFont(base);
    ui->Cmb_FontName->setCurrentText(ui->Txt_input->currentFont().family());
    ui->Cmb_FontSize->setCurrentText(QStringLiteral("10"));

    const QString name = Globel::Settings.FontName;
    if (!name.isEmpty()) {
        ui->Cmb_FontName->setCurrentText(name);
        ui->Cmb_FontSize->setCurrentText(Globel::Settings.FontSize);
        // The default font serves text without a format of its own, while the selection calls set
        // the format for what is typed next. Both are set so that the two agree.
        QFont font = ui->Txt_input->document()->defaultFont();
        font.setFamily(name);
        // An empty or unreadable size converts to 0, and the size set before then stays; "12"
        // gives 12 points.
        const double size = Globel::Settings.FontSize.toDouble();
        if (size > 0)
            font.setPointSizeF(size);
        ui->Txt_input->document()->setDefaultFont(font);
        ui->Txt_input->SetSelFontName(name);
        if (size > 0)
            ui->Txt_input->SetSelFontSize(size);
        ui->Txt_input->moveCursor(QTextCursor::End);
    }
    // A special note kept as plain text comes in through the work box in
    // the editor's own font.
    ui->Txt_Hide->setFont(ui->Txt_input->font());
    ui->Txt_Hide->document()->setDefaultFont(ui->Txt_input->document()->defaultFont());
}

void Frm_InputLsr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can get several show events, for example after being hidden. Activating again would
    // replace the entry texts with edited ones and make changes look like none.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void Frm_InputLsr::Form_Activate()
{
    // Once per opening: the texts to compare with stay those the caller
    // gave, whatever dialogs open over the editor later.
    ui->Txt_input->moveCursor(QTextCursor::End);
    m_entryPlain = ui->Txt_input->Text();
    m_entryRich = ui->Txt_input->TextRTF();
    // m_lastPlain follows the text from edit to edit, while m_entryPlain stays fixed for
    // Cmd_Ok_Click.
    m_lastPlain = m_entryPlain;
    // An empty text is typed in the user's font.
    if (m_entryPlain.isEmpty() && !Globel::Settings.FontName.isEmpty()) {
        // Form_Load set this font already, but the caller's text was loaded after it and may have
        // reset the typing format.
        ui->Txt_input->SetSelFontName(Globel::Settings.FontName);
        const double size = Globel::Settings.FontSize.toDouble();
        if (size > 0)
            ui->Txt_input->SetSelFontSize(size);
    }
    // The first fill-in place is ready for typing.
    if (ui->Chk_MoveinSpecial->isChecked())
        SelectNextPlaceholder();
    Focus();
}

void Frm_InputLsr::Focus()
{
    ui->Txt_input->setFocus(Qt::OtherFocusReason);
}

bool Frm_InputLsr::Form_KeyDown(QWidget *focused, QKeyEvent *event)
{
    const int key = event->key();
    // Keys of the number pad carry an extra modifier; removing it lets them match the tests below.
    // The tests want an exact match, so Ctrl+Shift+B is not taken as Ctrl+B.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_B: Cmd_Bold_Click(); return true;
        case Qt::Key_I: cmd_Italic_Click(); return true;
        case Qt::Key_U: cmd_Underline_Click(); return true;
        default: break;
        }
    }
    // The focus may lie on a widget inside the editor, so its children count as the editor too.
    const bool inEditor = focused == ui->Txt_input || ui->Txt_input->isAncestorOf(focused);
    if (inEditor && key == Qt::Key_PageDown && mods == Qt::NoModifier) {
        InsertSpecialNote();
        return true;
    }
    // Tested after the editor's own keys but without regard to the focus, so Escape cancels from
    // the text as well.
    if (key == Qt::Key_Escape) {
        Cmd_Cancel_Click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (inEditor)
            return false;  // a new line
        // Enter presses the push button that has the focus, not a default button of the window.
        if (auto *button = qobject_cast<QPushButton *>(focused)) {
            button->click();
            return true;
        }
        // Enter in a list does not press a button of the window.
        for (QWidget *w = focused; w && w != this; w = w->parentWidget())
            if (qobject_cast<QComboBox *>(w))
                return true;
    }
    return false;
}

void Frm_InputLsr::Cmd_Bold_Click()
{
    // The new state is the opposite of what the selection reports, as no state is kept here. The
    // focus returns to the text so that typing can go on; the other format handlers work the same
    // way.
    ui->Txt_input->SetSelBold(!ui->Txt_input->SelBold());
    Focus();
}

void Frm_InputLsr::cmd_Italic_Click()
{
    ui->Txt_input->SetSelItalic(!ui->Txt_input->SelItalic());
    Focus();
}

void Frm_InputLsr::cmd_Underline_Click()
{
    ui->Txt_input->SetSelUnderline(!ui->Txt_input->SelUnderline());
    Focus();
}

void Frm_InputLsr::cmd_LAlign_Click()
{
    ui->Txt_input->SetSelAlignment(RichTextBox::rtfLeft);
    Focus();
}

void Frm_InputLsr::Cmd_CAlign_Click()
{
    ui->Txt_input->SetSelAlignment(RichTextBox::rtfCenter);
    Focus();
}

void Frm_InputLsr::Cmd_RAlign_Click()
{
    ui->Txt_input->SetSelAlignment(RichTextBox::rtfRight);
    Focus();
}

void Frm_InputLsr::Cmb_FontName_Click(const QString &name)
{
    // A blank name is ignored, so the selection keeps its font.
    if (!name.trimmed().isEmpty())
        ui->Txt_input->SetSelFontName(name.trimmed());
    Focus();
}

void Frm_InputLsr::Cmb_FontSize_Click(const QString &size)
{
    bool ok = false;
    // "10.5" sets 10.5 points; an empty text, a word, 0 or a negative number leaves the size as it
    // is.
    const double points = size.trimmed().toDouble(&ok);
    if (ok && points > 0)
        ui->Txt_input->SetSelFontSize(points);
    Focus();
}

void Frm_InputLsr::Cmd_SetFont_Click()
{
    // Both values are stored first and then read back, so the settings and the two lists show what
    // was really kept. The text itself is not reformatted; the choice is used by Form_Load and,
    // for an empty text, by Form_Activate.
    Globel::SaveUserSetting(QStringLiteral("Font"), ui->Cmb_FontName->currentText());
    Globel::SaveUserSetting(QStringLiteral("FontSize"), ui->Cmb_FontSize->currentText());
    Globel::Settings.FontName = Globel::GetUserSetting(QStringLiteral("Font"));
    Globel::Settings.FontSize = Globel::GetUserSetting(QStringLiteral("FontSize"));
    ui->Cmb_FontName->setCurrentText(Globel::Settings.FontName);
    ui->Cmb_FontSize->setCurrentText(Globel::Settings.FontSize);
    Focus();
}

void Frm_InputLsr::Chk_MoveinSpecial_Click(bool ticked)
{
    if (ticked)
        SelectNextPlaceholder();
    Focus();
}

void Frm_InputLsr::Chk_Justify_Click(bool ticked)
{
    // Covers the whole text, from position 0 over its full length, at the moment of ticking.
    // Unticking leaves the layout alone.
    if (ticked)
        clsRichTextJustify().Justify(ui->Txt_input, 0, int(ui->Txt_input->Text().size()));
    Focus();
}

void Frm_InputLsr::Txt_input_Change()
{
    // Formatting alone is no change of the text.
    const QString plain = ui->Txt_input->Text();
    // The signal also comes for format changes. Without this test, making a word bold would move
    // the selection away to the next fill-in place.
    if (plain == m_lastPlain)
        return;
    m_lastPlain = plain;
    if (ui->Chk_MoveinSpecial->isChecked())
        SelectNextPlaceholder();
}

// Selects the one character at the place found; for position 4 that is start 4 and length 1, so
// the next key typed replaces it. That changes the text, and Txt_input_Change then looks for the
// next place. A negative position means there is none, and the selection stays.
void Frm_InputLsr::SelectNextPlaceholder()
{
    const int at = InputLsrLogic::NextPlaceholder(ui->Txt_input->Text());
    if (at < 0)
        return;
    ui->Txt_input->SetSelStart(at);
    ui->Txt_input->SetSelLength(1);
}

void Frm_InputLsr::InsertSpecialNote()
{
    // Without a picker the row is an empty list. value(0) then gives an empty string, as it does
    // for an empty first cell, and nothing is inserted.
    const QStringList row = m_pickNote
        ? m_pickNote(InputLsrLogic::SpecialNoteSql(), QString(), InputLsrLogic::SpecialNoteColumn)
        : QStringList();
    if (!row.value(0).isEmpty()) {
        ui->Txt_Hide->clear();
        ui->Txt_Hide->SetTextRTF(row.value(InputLsrLogic::SpecialNoteColumn));
        // Replaces whatever is selected in the editor, or inserts at the cursor when nothing is.
        ui->Txt_input->SetSelRTF(ui->Txt_Hide->TextRTF());
    }
    // The same shared cells carry this dialog's own result. Cmd_Ok_Click does not always write
    // cell 1, so a cell left from the pick could be taken for the plain text.
    Globel::ClearBrowseResult();
    Focus();
}

void Frm_InputLsr::Cmd_SpellCheck_Click()
{
    SpellChecker checker(m_dictionary);
    // The check ends before any word is asked about when the dictionary did not open. The message
    // tells an empty dictionary path from a file that could not be read.
    if (!checker.IsOpen()) {
        Forms::CurrentPrompter().Plain(
            QStringLiteral("Error opening the spelling dictionary.\r\n")
            + (m_dictionary.isEmpty() ? QStringLiteral("No English dictionary is installed.")
                                      : m_dictionary + QStringLiteral(" could not be read.")));
        Focus();
        return;
    }
    // A function set in m_spellAsk takes the place of the dialog. The lambda is wrapped in
    // SpellAsk because both branches of the choice need one type.
    const SpellAsk ask = m_spellAsk ? m_spellAsk : SpellAsk([this](const QString &word, const QStringList &s) {
        return Frm_SpellCheck::Ask(this, word, s);
    });
    CheckDocument(ui->Txt_input->document(), checker, ask);
    Forms::CurrentPrompter().Inform(QStringLiteral("The spelling check is complete."),
                                    QStringLiteral("Spell Check"));
    ui->Txt_input->moveCursor(QTextCursor::End);
    Focus();
}

void Frm_InputLsr::Cmd_Ok_Click()
{
    // The logic compares the entry text with the present one and decides what goes back. The rich
    // text is always handed over, the plain text just when setPlain says so; otherwise m_plain is
    // empty and cell 1 keeps what it had.
    const InputLsrLogic::HandBack h =
        InputLsrLogic::Ok(m_entryPlain, ui->Txt_input->Text(), ui->Txt_input->TextRTF());
    m_cancelled = false;
    m_rich = h.rich;
    m_plain = h.setPlain ? h.plain : QString();
    Globel::BrowseResult[0] = h.rich;
    if (h.setPlain)
        Globel::BrowseResult[1] = h.plain;
    // The results must be complete before this call, because it ends exec and Edit reads them
    // right after.
    QDialog::accept();
}

void Frm_InputLsr::Cmd_Cancel_Click()
{
    m_cancelled = true;
    m_rich.clear();
    m_plain.clear();
    // Nothing handed back: the caller keeps its value.
    Globel::BrowseResult[0].clear();
    // Calls the base class by name: the reject of this class leads back to this handler and would
    // never end.
    QDialog::reject();
}

// QDialog comes here when the window is closed from its title bar, so that way out clears the
// results just as the Cancel button does.
void Frm_InputLsr::reject()
{
    Cmd_Cancel_Click();
}

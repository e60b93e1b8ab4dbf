// "Input Values", the rich-text value editor, driven by real key clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include "analyser/Frm_InputLsr.h"
#include "analyser/Frm_SpellCheck.h"
#include "core/widgets/Frm_Browse.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/GlobelUserSettings.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "tests/support/TestProgramFolder.h"

// Texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The per-user settings of this test run live in a folder of their own,
// set before anything opens them.
const bool kConfigFolderSet = [] {
    // Static, so the folder lasts until the process ends and is then removed. The initialiser runs
    // before the test bodies, in time for settings that look up XDG_CONFIG_HOME.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    return true;
}();

// Newlines in the text become separate paragraphs, and the RTF comes from the project's own
// writer, so the editor opens on the kind of text it produces itself.
QString RtfWith(const QString &plainText)
{
    QTextDocument doc;
    doc.setPlainText(plainText);
    return Rtf::WriteRtf(&doc);
}

// Holds one editor at a time together with a prompter that answers and records message boxes. A
// test may call Open repeatedly; each call destroys the previous editor, so pointers to its
// controls must be fetched again.
class InputLsr : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kConfigFolderSet);
        // These settings are global, and the test of Cmd_SetFont fills them; cleared, the editor
        // starts with its own default size of 10.
        Globel::Settings.FontName.clear();
        Globel::Settings.FontSize.clear();
    }

    // Opens the editor on the caller's text, as a caller does.
    void Open(const QString &text)
    {
        editor = std::make_unique<Frm_InputLsr>();
        editor->Txt_input()->SetTextRTF(text);
        editor->show();
    }

    RichTextBox *Box() { return editor->Txt_input(); }

    // The default type suits push buttons and tool buttons alike; check boxes are named
    // explicitly. A control that is not found ends just this helper, and the test goes on with the
    // failure recorded.
    template <class W = QAbstractButton>
    void Click(const char *name)
    {
        auto *w = Forms::FindControlAs<W>(editor.get(), name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Declared before the editor, so it is destroyed after it and is still there while the editor
    // goes away.
    Forms::ScriptedPrompter prompter;
    std::unique_ptr<Frm_InputLsr> editor;
};

} // namespace

TEST_F(InputLsr, WindowAndStartState)
{
    Open("");
    EXPECT_EQ(editor->windowTitle(), "Input Values");
    // The form's size is given in twips, 1440 to the inch, so the pixels depend on the screen: at
    // 96 dots per inch 10410 by 6435 is 694 by 429.
    EXPECT_EQ(editor->size(), QSize(Forms::TwipsToPixels(10410, editor.get()), Forms::TwipsToPixels(6435, editor.get())));
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(editor->Chk_MoveinSpecial()->isChecked());
    EXPECT_TRUE(editor->Chk_Justify()->isChecked());
    EXPECT_EQ(editor->Cmb_FontSize()->count(), 10);
    EXPECT_EQ(editor->Cmb_FontSize()->itemText(6), "14");
    EXPECT_EQ(editor->Cmb_FontSize()->currentText(), "10");
    // The installed fonts differ between machines, so the list is checked for not being empty and
    // no name is expected.
    EXPECT_GT(editor->Cmb_FontName()->count(), 0);

    // What is typed has the font and size the lists show.
    QTest::keyClicks(Box(), "Typed");
    QTextDocument back;
    Rtf::ReadRtf(Box()->TextRTF(), &back);
    // The first fragment of the first paragraph, read after a trip through RTF, so the font is
    // checked in what would be stored and not just in the widget.
    const QTextCharFormat f = back.begin().begin().fragment().charFormat();
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.0);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), editor->Cmb_FontName()->currentText());
}

TEST_F(InputLsr, OkHandsBackTheRichAndThePlainText)
{
    // richEmpty separates a value that was never entered from one that was deleted: the first
    // gives an empty rich text, the second an RTF document without any text in it.
    struct Case {
        const char *name;
        QString opened;
        bool clear;
        const char *typed;
        bool richEmpty;
        QString plain;
    };
    const Case cases[] = {
        {"empty start, left empty", "", false, "", true, ""},
        {"empty start, typed", "", false, "Normal", false, "Normal"},
        {"a text kept", RtfWith("Old value"), false, "", false, "Old value"},
        {"a text deleted", RtfWith("Old value"), true, "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Markers that show which of the two results OK writes. The rich text is written in every
        // case; the plain one keeps "before" when the rich result is empty.
        Globel::BrowseResult[0] = "before";
        Globel::BrowseResult[1] = "before";
        Open(c.opened);
        if (c.clear) {
            QTest::keyClick(Box(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Box(), Qt::Key_Delete);
        }
        QTest::keyClicks(Box(), c.typed);
        Click("Cmd_Ok");
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_FALSE(editor->Cancelled());
        EXPECT_EQ(editor->RichResult().isEmpty(), c.richEmpty);
        if (!c.richEmpty) {
            EXPECT_TRUE(Rtf::IsRtf(editor->RichResult()));
            EXPECT_EQ(Rtf::PlainTextOfRtf(editor->RichResult()), c.plain);
        }
        EXPECT_EQ(editor->PlainResult(), c.plain);
        EXPECT_EQ(Globel::BrowseResult[0], editor->RichResult());
        // For the deleted text the rich result is not empty, so the plain result is overwritten
        // with an empty string; a caller that reads both can tell the two cases apart.
        EXPECT_EQ(Globel::BrowseResult[1], c.richEmpty ? QString("before") : c.plain);
    }
}

TEST_F(InputLsr, TypingFillsTheHashPlacesInTurn)
{
    Open(RtfWith("a # b # c #"));
    // The first place is already selected when the editor opens, and each typed character replaces
    // one and selects the next: x goes to position 2, y to 6 and z to 10.
    QTest::keyClicks(Box(), "xyz");
    EXPECT_EQ(Box()->Text(), "a x b y c z");
    // With no place left, typing goes on at the caret.
    QTest::keyClicks(Box(), "!");
    EXPECT_EQ(Box()->Text(), "a x b y c z!");
}

TEST_F(InputLsr, UntickedWalkTypesAtTheEndAndTickingSelectsTheNextPlace)
{
    Open(RtfWith("a # b #"));
    editor->Chk_MoveinSpecial()->setChecked(false);
    // Ctrl+End moves the caret behind the last character and drops any selection, so the typing
    // appends and both hash places remain.
    QTest::keyClick(Box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Box(), " q");
    EXPECT_EQ(Box()->Text(), "a # b # q");
    Click<QCheckBox>("Chk_MoveinSpecial");
    EXPECT_TRUE(editor->Chk_MoveinSpecial()->isChecked());
    // The caret was at the end, behind both places, yet ticking selects the first one, at position
    // 2.
    EXPECT_EQ(Box()->SelStart(), 2);
    EXPECT_EQ(Box()->SelLength(), 1);
    QTest::keyClicks(Box(), "1");
    EXPECT_EQ(Box()->Text(), "a 1 b # q");
}

TEST_F(InputLsr, FormattingFromTheButtonsAndCtrlKeys)
{
    Open(RtfWith("Haemoglobin normal"));
    Box()->SetSelStart(0);
    // Eleven characters cover exactly the first word, "Haemoglobin".
    Box()->SetSelLength(11);
    // Pairs a button with its Ctrl key and the getter that reads the format back, so one loop
    // covers the three formats.
    struct Toggle {
        const char *button;
        Qt::Key key;
        bool (RichTextBox::*get)() const;
    };
    const Toggle toggles[] = {
        {"Cmd_Bold", Qt::Key_B, &RichTextBox::SelBold},
        {"cmd_Italic", Qt::Key_I, &RichTextBox::SelItalic},
        {"cmd_Underline", Qt::Key_U, &RichTextBox::SelUnderline},
    };
    for (const Toggle &t : toggles) {
        SCOPED_TRACE(t.button);
        // The button turns the format on, the key turns it off and then on again. Each round
        // therefore ends with its format set, and the next one works on a selection that already
        // carries the earlier formats.
        Click(t.button);
        EXPECT_TRUE((Box()->*t.get)());
        // The button must give the focus back to the text. Where the platform activates no window
        // at all, no widget can have the focus, and the second condition lets that pass.
        EXPECT_TRUE(Box()->hasFocus() || !QApplication::activeWindow());
        QTest::keyClick(Box(), t.key, Qt::ControlModifier);
        EXPECT_FALSE((Box()->*t.get)());
        QTest::keyClick(Box(), t.key, Qt::ControlModifier);
        EXPECT_TRUE((Box()->*t.get)());
        // Ctrl with Shift is not the formatting key.
        QTest::keyClick(Box(), t.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE((Box()->*t.get)());
    }
    // The key presses went to a box with a selection; had one of them typed a character, it would
    // have replaced the word.
    EXPECT_EQ(Box()->Text(), "Haemoglobin normal");

    // Left comes last, after right, so that it too has to change the paragraph to pass.
    const std::pair<const char *, int> aligns[] = {
        {"Cmd_CAlign", RichTextBox::rtfCenter},
        {"Cmd_RAlign", RichTextBox::rtfRight},
        {"cmd_LAlign", RichTextBox::rtfLeft},
    };
    for (const auto &[button, alignment] : aligns) {
        SCOPED_TRACE(button);
        Click(button);
        EXPECT_EQ(Box()->SelAlignment(), alignment);
    }
}

TEST_F(InputLsr, ChoosingAFontOrASizeSetsTheSelection)
{
    Open(RtfWith("Remarks"));
    Box()->SetSelStart(0);
    Box()->SetSelLength(7);
    QComboBox *size = editor->Cmb_FontSize();
    // Setting the index from code does not emit textActivated, which Qt keeps for a choice by the
    // user, so the signal is emitted by hand.
    size->setCurrentIndex(size->findText("16"));
    emit size->textActivated("16");
    EXPECT_DOUBLE_EQ(Box()->SelFontSize(), 16.0);
    QComboBox *name = editor->Cmb_FontName();
    // Taken from the list itself because no particular family can be expected on every machine.
    const QString family = name->itemText(name->count() - 1);
    emit name->textActivated(family);
    EXPECT_EQ(Box()->SelFontName(), family);
    // A size that is no number changes nothing.
    emit size->textActivated("big");
    EXPECT_DOUBLE_EQ(Box()->SelFontSize(), 16.0);
}

TEST_F(InputLsr, SetFontKeepsTheUsersFontForLaterOpenings)
{
    Open("");
    editor->Cmb_FontName()->setCurrentText("Courier New");
    editor->Cmb_FontSize()->setCurrentText("12");
    // Saves what the two lists show at this moment, both in the user's stored settings and in
    // Globel::Settings.
    Click<QPushButton>("Cmd_SetFont");
    EXPECT_EQ(Globel::GetUserSetting("Font"), "Courier New");
    EXPECT_EQ(Globel::GetUserSetting("FontSize"), "12");
    EXPECT_EQ(Globel::Settings.FontName, "Courier New");
    EXPECT_EQ(Globel::Settings.FontSize, "12");

    // A new editor takes its lists and its typing format from the saved font, and the RTF handed
    // back by OK carries it too.
    Open("");
    EXPECT_EQ(editor->Cmb_FontName()->currentText(), "Courier New");
    EXPECT_EQ(editor->Cmb_FontSize()->currentText(), "12");
    QTest::keyClicks(Box(), "Typed");
    QTextDocument back;
    Click("Cmd_Ok");
    Rtf::ReadRtf(editor->RichResult(), &back);
    const QTextCharFormat f = back.begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 12.0);
}

TEST_F(InputLsr, TickingJustifyJustifiesLeftParagraphsOnly)
{
    Open(RtfWith("First line of the report\nSecond line"));
    // Unticked from code first, since the box starts ticked and the click has to be a tick.
    editor->Chk_Justify()->setChecked(false);
    Click<QCheckBox>("Chk_Justify");
    QTextDocument *doc = Box()->document();
    // Both paragraphs must change, including the second one, where the caret is not; the caret
    // itself stays at 0.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignJustify) << b.text().toStdString();
    EXPECT_EQ(Box()->SelStart(), 0);

    Open(RtfWith("Centred heading\nBody"));
    Box()->SetSelStart(0);
    Click("Cmd_CAlign");
    editor->Chk_Justify()->setChecked(false);
    editor->Chk_Justify()->setChecked(true);
    EXPECT_EQ(Box()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_FALSE(Box()->document()->lastBlock().blockFormat().alignment() & Qt::AlignJustify);
}

TEST_F(InputLsr, PageDownInsertsTheChosenSpecialNoteAtTheCaret)
{
    QTextDocument note;
    // The note is bold, so the later check can tell an RTF insertion from one that brings over the
    // characters alone.
    QTextCursor c(&note);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("Fasting sample", bold);
    const QString noteRtf = Rtf::WriteRtf(&note);

    QString askedSql;
    int askedColumn = -1;
    // Laid out like the query's columns: code, heading, detail. The editor inserts the third
    // entry.
    QStringList chosen{"FASTING", "Fasting sample", noteRtf};
    Open(RtfWith("Remark: "));
    editor->Chk_MoveinSpecial()->setChecked(false);
    // Captures by reference, so assigning to chosen further down changes what the next PageDown
    // receives.
    editor->SetNotePicker([&](const QString &sql, const QString &, int col) {
        askedSql = sql;
        askedColumn = col;
        return chosen;
    });
    QTest::keyClick(Box(), Qt::Key_End, Qt::ControlModifier);
    // A leftover in the third result must be cleared by the editor, or the next user of the global
    // results could take it for its own.
    Globel::BrowseResult[2] = "left by the pick list";
    QTest::keyClick(Box(), Qt::Key_PageDown);
    EXPECT_EQ(Globel::BrowseResult[2], "");
    EXPECT_EQ(askedSql, "Select Code,Heading,Detail from SpNote Order By Code");
    EXPECT_EQ(askedColumn, 2);
    EXPECT_EQ(Box()->Text(), "Remark: Fasting sample");
    // "Remark: " is eight characters long, so the note starts at 8, and seven characters cover
    // "Fasting".
    Box()->SetSelStart(8);
    Box()->SetSelLength(7);
    EXPECT_TRUE(Box()->SelBold());

    // Nothing chosen: the text stays.
    chosen = {"", "", ""};
    // Three empty strings stand for a pick list left without a choice.
    QTest::keyClick(Box(), Qt::Key_PageDown);
    EXPECT_EQ(Box()->Text(), "Remark: Fasting sample");

    // A note stored as plain text comes in the font and size of the
    // editor's typing.
    Open("");
    // The detail has no RTF header here, so it is inserted as plain text. The heading "Plain note"
    // does not appear in the box.
    editor->SetNotePicker([](const QString &, const QString &, int) {
        return QStringList{"PLAIN", "Plain note", "then more"};
    });
    QTest::keyClicks(Box(), "Typed ");
    QTest::keyClick(Box(), Qt::Key_PageDown);
    EXPECT_EQ(Box()->Text(), "Typed then more");
    Box()->SetSelStart(0);
    Box()->SetSelLength(5);
    const double typedSize = Box()->SelFontSize();
    const QString typedFont = Box()->SelFontName();
    EXPECT_DOUBLE_EQ(typedSize, 10.0);
    // After "Typed " the note begins at 6 and is nine characters long. It must match the typed
    // part in size and font, where an insertion without a format could fall back to the document's
    // default.
    Box()->SetSelStart(6);
    Box()->SetSelLength(9);
    EXPECT_DOUBLE_EQ(Box()->SelFontSize(), typedSize);
    EXPECT_EQ(Box()->SelFontName(), typedFont);
}

TEST_F(InputLsr, CancelAfterEditingLeavesTheCallersValue)
{
    const QString value = RtfWith("Stored result");
    for (const char *how : {"button", "Esc", "close box"}) {
        SCOPED_TRACE(how);
        // Cancelling empties the first global result, so a caller that reads it without asking
        // Cancelled() does not find an older value.
        Globel::BrowseResult[0] = "stale";
        Open(value);
        QTest::keyClicks(Box(), " changed");
        // Makes sure the typing reached the box; otherwise the checks after the cancel would pass
        // without having tested anything.
        ASSERT_NE(Box()->Text(), "Stored result");
        if (QString(how) == "button")
            Click<QPushButton>("Cmd_Cancel");
        else if (QString(how) == "Esc")
            QTest::keyClick(Box(), Qt::Key_Escape);
        else
            editor->close();
        EXPECT_EQ(editor->result(), QDialog::Rejected);
        EXPECT_TRUE(editor->Cancelled());
        EXPECT_EQ(editor->RichResult(), "");
        EXPECT_EQ(Globel::BrowseResult[0], "");
        // EntryPlain keeps the text the editor was opened with, whatever was typed since.
        EXPECT_EQ(editor->EntryPlain(), "Stored result");
    }

    // The one-call form leaves the caller's texts alone.
    QString rich = "caller's rich", plain = "caller's plain";
    // Edit runs a modal dialog and does not return until it closes, so the typing and the click
    // are queued beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *open = qobject_cast<Frm_InputLsr *>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        QTest::keyClicks(open->Txt_input(), "edited");
        QTest::mouseClick(Forms::FindControlAs<QPushButton>(open, "Cmd_Cancel"), Qt::LeftButton);
    });
    // On cancel Edit returns false and does not write through the two pointers, so a caller can
    // pass its stored values directly.
    EXPECT_FALSE(Frm_InputLsr::Edit(nullptr, value, &rich, &plain));
    EXPECT_EQ(rich, "caller's rich");
    EXPECT_EQ(plain, "caller's plain");
}

TEST_F(InputLsr, SpellCheckChangesWordsInPlaceKeepingTheirFormat)
{
    // The bold misspelling is a run of its own between plain text, so a replacement that ignored
    // the format at that place would show.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("The ");
    c.insertText("qiuck", bold);
    c.insertText(" test");
    c.insertBlock();
    c.insertText("teh sampel and teh rest");
    Open(Rtf::WriteRtf(&doc));
    QStringList asked;
    // Replaces the dialog with a function that records each question. The answers cover changing
    // one word, changing a word everywhere and leaving it alone.
    editor->SetSpellAsk([&](const QString &word, const QStringList &suggestions) {
        asked << word;
        if (word == "qiuck") {
            EXPECT_TRUE(suggestions.contains("quick"));
            return SpellDecision{SpellDecision::Change, "quick"};
        }
        if (word == "teh")
            return SpellDecision{SpellDecision::ChangeAll, "the"};
        return SpellDecision{SpellDecision::Ignore, QString()};
    });
    Click<QPushButton>("Cmd_SpellCheck");
    // Four words are misspelt but three questions are asked: ChangeAll answers the second "teh"
    // without asking again. The order is that of the text.
    EXPECT_EQ(asked, QStringList({"qiuck", "teh", "sampel"}));
    EXPECT_EQ(Box()->Text(), "The quick test\nthe sampel and the rest");
    // "The " is four characters long, so the corrected word stands at 4 to 8 and must still be
    // bold.
    Box()->SetSelStart(4);
    Box()->SetSelLength(5);
    EXPECT_TRUE(Box()->SelBold());
    EXPECT_EQ(prompter.BoxTexts().value(0), "The spelling check is complete.");
}

TEST_F(InputLsr, SpellCheckWithoutADictionarySaysSoAndKeepsTheText)
{
    Open(RtfWith("teh text"));
    editor->SetDictionary("/nonexistent/xx_XX");
    editor->SetSpellAsk([](const QString &, const QStringList &) {
        ADD_FAILURE() << "no word can be asked without a dictionary";
        return SpellDecision{};
    });
    Click<QPushButton>("Cmd_SpellCheck");
    // Exactly one box: the error is reported, and no message that the check is complete follows
    // it.
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts().value(0).startsWith("Error opening the spelling dictionary."));
    EXPECT_EQ(Box()->Text(), "teh text");
}

TEST(SpellChecker, InstalledDictionary)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.IsOpen()) << "no English hunspell dictionary installed";
    // British and American dictionaries spell the word differently, and either one may be
    // installed.
    EXPECT_TRUE(checker.Check("haemoglobin") || checker.Check("hemoglobin"));
    EXPECT_TRUE(checker.Check("sample"));
    EXPECT_FALSE(checker.Check("sampel"));
    EXPECT_TRUE(checker.Suggest("sampel").contains("sample"));
    checker.Ignore("Tarvo");
    EXPECT_TRUE(checker.Check("Tarvo"));

    // Ignore All asks once; Stop ends the walk with earlier changes kept.
    QTextDocument doc;
    doc.setPlainText("zzqx one zzqx two sampel");
    QStringList asked;
    // The count returned is of changes made, not of questions asked, so ignoring and stopping
    // leave it at 0.
    const int changed = CheckDocument(&doc, checker, [&](const QString &w, const QStringList &) {
        asked << w;
        // "zzqx" occurs twice and is asked about once; the walk then reaches "sampel" and ends
        // there.
        return SpellDecision{w == "zzqx" ? SpellDecision::IgnoreAll : SpellDecision::Stop, QString()};
    });
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(asked, QStringList({"zzqx", "sampel"}));
    EXPECT_EQ(doc.toPlainText(), "zzqx one zzqx two sampel");
}

// A rich text typed in the editor on the demonstration folder, with a stored
// special note, comes back from its RTF with the same text and formatting.
TEST_F(InputLsr, TypedRichTextSurvivesItsRtf)
{
    TestProgramFolder demo(TestProgramFolder::Demo);
    ASSERT_TRUE(demo.IsValid()) << demo.Error().toStdString();
    // PageDown reads the stored notes from this database, so it has to be open before the key is
    // pressed.
    Globel::OpenMainDeredarions(demo.MainDb());
    Open("");
    QTest::keyClicks(Box(), "Report ");
    // With nothing selected, Ctrl+B switches the format for the typing that follows, and the same
    // key ends it. Italic works the same way for the last word.
    QTest::keyClick(Box(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(Box(), "bold");
    QTest::keyClick(Box(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(Box(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(Box(), " caf");
    // The accented letter is sent as one key event that carries its own text.
    Globel::SendKeyNow(Box(), Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xe9)));
    QTest::keyClick(Box(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(Box(), Qt::Key_Return);
    // Pressed after Return, so it centres the second paragraph and must leave the first one at the
    // left.
    Click("Cmd_CAlign");
    QTest::keyClicks(Box(), "Note: ");
    // The pick list of the stored notes opens; Enter chooses its first row.
    bool picked = false;
    // PageDown blocks in the pick list's event loop, so the choice is queued first. The flag is
    // set last and shows that the lambda ran to its end, since a failed assertion would leave just
    // the lambda.
    QTimer::singleShot(0, [&picked] {
        Frm_Browse *browse = Frm_Browse::Current();
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(browse->List().Width(2), 0);  // the note's body is hidden
        QTest::keyClick(browse->Grd_Browse(), Qt::Key_Return);
        picked = true;
    });
    QTest::keyClick(Box(), Qt::Key_PageDown);
    EXPECT_TRUE(picked);
    Click("Cmd_Ok");
    // Closed while the demonstration folder still exists; the folder object is destroyed when the
    // test returns.
    Globel::CloseDeredarions();

    const QString rtf = editor->RichResult();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The accented letter must therefore be written as an escape, and the comparison below shows
    // that it is read back as the same character.
    for (QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 128) << "RTF is 7-bit text";
    QTextDocument back;
    Rtf::ReadRtf(rtf, &back);
    EXPECT_EQ(back.toPlainText(),
              "Report bold caf\u00e9\nNote: Sample collected after an overnight fast of 10 to 12 hours.");
    EXPECT_EQ(editor->PlainResult(), back.toPlainText());
    struct Run {
        int at;
        bool bold, italic;
    };
    const QTextBlock first = back.begin();
    // Positions in "Report bold café": 1 lies in the plain "Report", 8 in "bold", which starts at
    // 7, and 13 in the italic word, which starts at 12.
    for (const Run &r : {Run{1, false, false}, Run{8, true, false}, Run{13, false, true}}) {
        QTextCursor c(&back);
        c.setPosition(first.position() + r.at);
        // charFormat describes the character before the cursor, so selecting one character forward
        // gives the format of the character at r.at itself.
        c.setPosition(first.position() + r.at + 1, QTextCursor::KeepAnchor);
        EXPECT_EQ(c.charFormat().fontWeight() >= QFont::Bold, r.bold) << r.at;
        EXPECT_EQ(c.charFormat().fontItalic(), r.italic) << r.at;
    }
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(SpellDialog, AnswersFromItsButtons)
{
    struct Case {
        const char *button;
        int row;  // suggestion picked first, -1 none
        SpellDecision::Action action;
        QString replacement;
    };
    const Case cases[] = {
        {"Cmd_Change", 1, SpellDecision::Change, "simple"},
        {"Cmd_ChangeAll", -1, SpellDecision::ChangeAll, "sample"},
        {"Cmd_Ignore", -1, SpellDecision::Ignore, "sample"},
        {"Cmd_IgnoreAll", -1, SpellDecision::IgnoreAll, "sample"},
        {"Cmd_Cancel", -1, SpellDecision::Stop, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Ask is modal, so the clicks are queued ahead of it. Holding c by reference is sound
        // because they run within the same round of the loop.
        QTimer::singleShot(0, [&c] {
            QWidget *open = QApplication::activeModalWidget();
            ASSERT_NE(open, nullptr);
            if (c.row >= 0)
                Forms::FindControlAs<QListWidget>(open, "Lst_Suggestions")->setCurrentRow(c.row);
            QTest::mouseClick(Forms::FindControlAs<QPushButton>(open, c.button), Qt::LeftButton);
        });
        const SpellDecision d = Frm_SpellCheck::Ask(nullptr, "sampel", {"sample", "simple"});
        EXPECT_EQ(d.action, c.action);
        // After Stop the replacement has no meaning and is not checked.
        if (c.action != SpellDecision::Stop)
            EXPECT_EQ(d.replacement, c.replacement);
    }

    // Changing to nothing would delete the word: the dialog stays open.
    Frm_SpellCheck dialog("zzqx", {});
    dialog.show();
    Forms::FindControlAs<QLineEdit>(&dialog, "Txt_ChangeTo")->clear();
    QTest::mouseClick(Forms::FindControlAs<QPushButton>(&dialog, "Cmd_Change"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
}

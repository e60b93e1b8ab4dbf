/*
 * Drives the special note screen, whose body is formatted text kept in the database as RTF. The
 * tests type or insert a note, save it, load it again and compare the text, the character formats
 * and the alignment with what went in. The font boxes are tested on their own with a list file
 * written before the screen opens. As with the other entry screens, replies for the prompter and
 * picks for the look-up are set up before the key that needs them.
 */
#include "masters/Frm_SPLNote.h"
#include "masters/MasterScreens.h"

#include "platform/rtf/RichTextBox.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using Forms::Answer;

class FrmSPLNoteTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    Frm_SPLNote *Open()
    {
        Frm_SPLNote *form = OpenFromMenu<Frm_SPLNote>("SpecialNotes", "Frm_SPLNote");
        EXPECT_NE(form, nullptr) << Boxes();
        return form;
    }
    static QStringList Items(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The format of the first character of the body.
    static QTextCharFormat FirstFormat(RichTextBox *body)
    {
        QTextCursor cursor(body->document());
        // QTextCursor::charFormat() gives the format of the character before the cursor, so
        // position 1 describes the first character. The body must not be empty.
        cursor.setPosition(1);
        return cursor.charFormat();
    }
};

} // namespace

TEST_F(FrmSPLNoteTest, FormattedNoteTypedByKeyboardIsSavedAndFoundAgainByF1)
{
    Frm_SPLNote *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Special Note");
    ASSERT_EQ(Focused(), "Code");
    Type("units");
    EXPECT_EQ(form->Code()->text(), "UNITS");
    Enter();
    Type("units of sugar");
    Enter();
    ASSERT_EQ(Focused(), "Detail");
    Type("values in mg per dl");
    RichTextBox *body = form->Detail();
    EXPECT_EQ(body->Text(), "Values In Mg Per Dl");  // capitals in the body too
    // The formats act on the selection, so the whole text is selected first and stays selected for
    // the alignment, size and font steps that follow.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_B, Qt::ControlModifier);
    Key(Qt::Key_I, Qt::ControlModifier);
    Key(Qt::Key_U, Qt::ControlModifier);
    form->findChild<QPushButton *>("Cmd_CAlign")->click();
    QComboBox *size = form->Cmb_FontSize();
    const int fourteen = size->findText("14");
    ASSERT_GE(fourteen, 0);
    size->setCurrentIndex(fourteen);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex(). The signal is
    // sent by hand so that the screen applies the size to the selection; the font name below needs
    // the same.
    emit size->activated(fourteen);
    QComboBox *name = form->Cmb_FontName();
    // Takes a name from the end of the list, so the test does not depend on a certain font being
    // installed. It is kept to be compared after loading.
    const QString family = name->itemText(name->count() - 1);
    name->setCurrentIndex(name->count() - 1);
    emit name->activated(name->count() - 1);
    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();

    const QString stored = ReadBack("Select Detail From SpNote Where Code = 'UNITS'");
    // The column holds the RTF source and not plain text; without it the formats checked below
    // could not come back.
    EXPECT_TRUE(stored.startsWith("{\\rtf")) << stored.toStdString();
    EXPECT_EQ(ReadBack("Select Heading From SpNote Where Code = 'UNITS'"), "Units Of Sugar");
    EXPECT_TRUE(body->Text().isEmpty());
    EXPECT_TRUE(name->currentText().isEmpty());  // the font boxes emptied, their lists kept
    EXPECT_GT(name->count(), 0);

    form->Code()->setFocus();
    bool opened = false;
    PickWhenOpen("UNITS", &opened);
    Key(Qt::Key_F1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    EXPECT_EQ(form->Heading()->text(), "Units Of Sugar");
    EXPECT_EQ(body->Text(), "Values In Mg Per Dl");
    const QTextCharFormat format = FirstFormat(body);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_TRUE(format.fontUnderline());
    EXPECT_EQ(format.fontPointSize(), 14);
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), family);
    // The mask leaves only the horizontal part of the alignment, as the flags can also carry a
    // vertical one.
    EXPECT_EQ(body->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(FrmSPLNoteTest, FontListFileComesFirstWithItsLastLine)
{
    const QString screenFont = QFontDatabase::families().value(0);
    ASSERT_FALSE(screenFont.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder.FilePath("System")));
    QFile file(folder.FilePath("System/Fonts.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last line has no line break, which a reader that waits for one would lose. The middle
    // entry is an installed font, to show what happens to a name found in both sources.
    file.write(("Lab Serif\r\n" + screenFont + "\r\nLab Mono").toUtf8());  // no final line break
    file.close();
    Frm_SPLNote *form = Open();
    ASSERT_NE(form, nullptr);
    const QStringList names = Items(form->Cmb_FontName());
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Lab Serif", screenFont, "Lab Mono"}));
    // Once from the file and once from the installed fonts: the two lists are joined without
    // removing duplicates.
    EXPECT_EQ(names.count(screenFont), 2);
    EXPECT_EQ(Items(form->Cmb_FontSize()),
              (QStringList{"7", "8", "9", "10", "11", "12", "14", "16", "20", "24"}));
}

TEST_F(FrmSPLNoteTest, ExistingCodeAsksAndOkSavesTheStoredNoteUnchanged)
{
    const QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Stored} body\\par}";
    Globel::Deredarion().Execute("Insert Into SpNote (Code, Heading, Detail) Values ('FAST', 'Fasting', ?)", {rtf});
    Frm_SPLNote *form = Open();
    ASSERT_NE(form, nullptr);
    // Saved with an empty code first: the save is refused with two boxes, and the prompter is
    // cleared so that the question below can be counted alone.
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts(), (QStringList{"fill Code/SNo. \r", "Please check your entries "}));

    prompter.Clear();
    form->Code()->setText("fast");
    form->Heading()->setText("Typed Heading");
    prompter.Answer(Answer::Ok);
    form->Code()->setFocus();
    Enter();
    ASSERT_EQ(prompter.Boxes().size(), 1) << Boxes();
    EXPECT_EQ(prompter.Boxes().first().defaultButton, Answer::Cancel);
    // OK replaced the typed heading with the stored one, so the following save writes "Fasting"
    // back and not "Typed Heading".
    EXPECT_EQ(form->Heading()->text(), "Fasting");
    EXPECT_EQ(form->Detail()->Text(), "Stored body");
    EXPECT_EQ(form->Cmd_Save()->text(), "&Save");
    EXPECT_EQ(Focused(), "Detail");
    form->Cmd_Save()->click();
    EXPECT_EQ(ReadBack("Select Count(*) From SpNote"), "1");
    // Compared character by character with the RTF inserted above. A body that was loaded but not
    // edited has to be saved as its original source; RTF written anew from the document could
    // differ in fonts or control words even with the same look.
    EXPECT_EQ(ReadBack("Select Detail From SpNote"), rtf);
    EXPECT_EQ(ReadBack("Select Heading From SpNote"), "Fasting");
}

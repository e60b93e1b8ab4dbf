// The report page setup: its row loaded and saved whole, the save's
// refusals, the header editor storing at once, the signature picture, and
// the screens driven by keyboard.
#include "ReportFixture.h"

#include "platform/forms/ScreenRegistry.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "reports/Frm_ReportPageSetup_RTF.h"
#include "reports/Frm_ReportPageSetup_ScanSig.h"
#include "reports/ReportScreens.h"
#include "reports/frm_ReportPageSetup.h"
#include "tests/support/EntryScreenFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Reports::ReportPageSetupLogic;

// Drives the page setup screens through the screen registry against the fixture's database and
// checks the one ReportPageSetup row they leave, together with the message boxes the prompter
// records. Screens are registered afresh for each test. Controls are found by object name, so a
// renamed control fails the test that uses it.
class PageSetupTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // A save with a picture leaves its bitmap at Images/Sig.tmp; making the folder here keeps
        // the tests from depending on who creates it.
        QDir(folder.Path()).mkpath("Images");
        Forms::ScreenRegistry::Instance().Reset();
        Reports::RegisterScreens();
        // Answers yes to whatever is asked, so no test depends on a user's rights.
        Forms::ScreenRegistry::Instance().SetRightsCheck([](const QString &) { return true; });
    }
    void TearDown() override
    {
        // Open screens are closed while the registry can still find them and the database is still
        // there. A test that never opened the editor or picker gets null for it and skips it.
        for (const char *name : {frm_ReportPageSetup::ScreenName, frm_ReportPageSetup::EditorName,
                                 frm_ReportPageSetup::PickerName})
            if (QWidget *w = Forms::ScreenRegistry::Instance().Instance(name))
                w->close();
        Forms::ScreenRegistry::Instance().Reset();
        // ChooseFile is static and outlives the test. The signature test's chooser captures locals
        // by reference, so leaving it in place would hand later tests dangling references.
        Frm_ReportPageSetup_ScanSig::ChooseFile = savedChooser;
        ReportFixture::TearDown();
    }
    frm_ReportPageSetup *Open()
    {
        return Forms::ScreenRegistry::Instance().ShowAs<frm_ReportPageSetup>(frm_ReportPageSetup::ScreenName);
    }
    template <class T>
    static T *Child(QWidget *w, const char *name)
    {
        // EXPECT is used because ASSERT cannot return from a function with a result. A missing
        // child is reported by name, then null goes back to the caller.
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QComboBox *List(QWidget *w, const char *name) { return Child<QComboBox>(w, name); }
    // The row as column=value texts, in the insert's order.
    static QStringList Row()
    {
        // Entry i belongs to Columns().at(i), and the tests index both lists together on that
        // rule. An empty table gives an empty list, and a null value goes through NullToText
        // before it is joined.
        QStringList row;
        Db::Recordset rs = Globel::OpenRecordset("Select * From ReportPageSetup");
        if (rs.Eof())
            return row;
        for (const QString &column : ReportPageSetupLogic::Columns())
            row << column + "=" + Globel::NullToText(rs.Value(column));
        return row;
    }
    static int RowCount() { return Globel::GetValue("Select Count(*) From ReportPageSetup").toInt(); }
    QString SigFile() const { return folder.FilePath("Images/Sig.tmp"); }

    // Initialised when the fixture object is built, before the test body can replace the chooser,
    // so it holds the one to put back.
    std::function<QString(QWidget *, const QString &, const QString &)> savedChooser =
        Frm_ReportPageSetup_ScanSig::ChooseFile;
};

// With no row to load, the screen must still offer usable lists and ticked flags, and saving it
// untouched must create a row without a question.
TEST_F(PageSetupTest, AnEmptyTableOpensTickedAndSavesZeroPositions)
{
    Globel::Deredarion().Execute("Delete From ReportPageSetup");
    frm_ReportPageSetup *w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(List(w, "TopMargin")->currentText(), "");
    EXPECT_EQ(List(w, "BottomMargin")->currentText(), "");
    EXPECT_EQ(List(w, "TopMargin")->count(), 10);
    EXPECT_EQ(List(w, "PosDated")->itemText(0), "0");
    EXPECT_EQ(Child<QLineEdit>(w, "Dated")->text(), "");
    for (const char *flag : {"IsHeaderPrint", "IsFooterPrint", "IsSignaturePrint", "IsPrintPageNo"})
        EXPECT_TRUE(Child<QCheckBox>(w, flag)->isChecked()) << flag;
    EXPECT_EQ(Child<QPushButton>(w, "Cmd_Save")->text(), "&Save && Exit");

    Child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    Db::Recordset rs = Globel::OpenRecordset("Select * From ReportPageSetup");
    ASSERT_FALSE(rs.Eof());
    for (const QString &caption : ReportPageSetupLogic::Captions())
        EXPECT_EQ(rs.Value("Pos" + caption), QVariant(0)) << caption.toStdString();
    // The two blank margins are stored differently: TopMargin reads back as empty text (a null
    // would read the same here), BottomMargin as the number 0.
    EXPECT_EQ(rs.Value("TopMargin").toString(), "");
    EXPECT_EQ(rs.Value("BottomMargin"), QVariant(0));
    EXPECT_EQ(rs.Value("IsPrintPageNo"), QVariant(1));
    // With no picture chosen the column gets the single character 0, and no Sig.tmp is written.
    EXPECT_EQ(rs.Value("Signature").toByteArray(), "0");
    EXPECT_EQ(rs.Value("CCode").toString(), "C01");
    EXPECT_FALSE(QFile::exists(SigFile()));
}

// Compares the row before and after a load and save with nothing edited, so a column that is not
// loaded, or is saved under another's name, shows up by its position in the list.
TEST_F(PageSetupTest, EveryColumnTravelsFromLoadToSave)
{
    auto &db = Globel::Deredarion();
    db.Execute("Update ReportPageSetup Set Header = ?, Footer = ?, IsHeaderPrint = 1, IsSignaturePrint = 1",
               {Rtf::RtfOfPlainText("Head line"), Rtf::RtfOfPlainText("Foot line")});
    // Taken after the update, so it already holds the header and footer that the screen will load.
    const QStringList before = Row();
    frm_ReportPageSetup *w = Open();
    ASSERT_TRUE(w);
    Child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    QStringList after = Row();
    // The loop indexes both lists by the same number, so a differing size has to stop the test
    // here.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const QString column = ReportPageSetupLogic::Columns().at(i);
        // Signature is the exception: a save in which no picture was picked writes 0, whatever the
        // row held before. Header and footer are compared as plain text because a rich text box
        // may write other markup for the same words. For Header, mid(6 + 1) cuts off "Header=".
        if (column == "Signature")
            EXPECT_EQ(after.at(i), "Signature=0");
        else if (column == "Header" || column == "Footer")
            EXPECT_EQ(Rtf::PlainTextOfRtf(after.at(i).mid(column.size() + 1)),
                      Rtf::PlainTextOfRtf(before.at(i).mid(column.size() + 1)));
        else
            EXPECT_EQ(after.at(i), before.at(i));
    }
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(PageSetupTest, RefusedSavesWriteNothingAndKeepWhatWasTyped)
{
    const QStringList before = Row();
    // The type function makes the one bad entry; focus is the object name of the control that must
    // hold the cursor after the refusal.
    struct Case {
        const char *name;
        std::function<void(frm_ReportPageSetup *)> type;
        const char *message, *title, *focus;
    };
    // The lists are editable, so setCurrentText can put in text that is no item. In the last case
    // PosSample is the list changed, yet the cursor must land on PosPatientName.
    const Case cases[] = {
        {"a margin off the list",
         [](frm_ReportPageSetup *w) { List(w, "TopMargin")->setCurrentText("1.5"); }, "Please Select Entry From List.",
         "", "TopMargin"},
        {"a position off the list", [](frm_ReportPageSetup *w) { List(w, "PosCentre")->setCurrentText("9"); },
         "Please Select Entry From List.", "", "PosCentre"},
        {"two captions at 3",
         [](frm_ReportPageSetup *w) { List(w, "PosSample")->setCurrentText("3"); },
         "Please,Select Unique Position From List.", "Information", "PosPatientName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        frm_ReportPageSetup *w = Open();
        ASSERT_TRUE(w);
        c.type(w);
        Child<QPushButton>(w, "Cmd_Save")->click();
        ASSERT_EQ(prompter.Boxes().size(), 1);
        EXPECT_EQ(prompter.Boxes().at(0).text, c.message);
        EXPECT_EQ(prompter.Boxes().at(0).title, c.title);
        EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
        // A window's focusWidget is the child that has or would get the focus, so this holds even
        // when the window is not the active one.
        EXPECT_EQ(w->focusWidget(), w->findChild<QWidget *>(c.focus));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Row(), before);
        w->close();
        // Deferred deletions wait for the event loop, which does not run here. Sending them now
        // removes the closed screen, so the next case starts from the stored row and not from the
        // last bad entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Two blank captions at one position both become 0 and pass.
    prompter.Clear();
    frm_ReportPageSetup *w = Open();
    Child<QLineEdit>(w, "Sample")->clear();
    Child<QLineEdit>(w, "Centre")->clear();
    List(w, "PosSample")->setCurrentText("5");
    List(w, "PosCentre")->setCurrentText("5");
    List(w, "PosDoctor")->setCurrentText("8");
    Child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    // Sample and Centre lose their 5 along with their captions, so they do not count as a clash;
    // Doctor, whose caption was left alone, keeps 8.
    EXPECT_EQ(Globel::GetValue("Select PosSample & '/' & PosCentre & '/' & PosDoctor From ReportPageSetup"), "0/0/8");
}

// The trigger refuses every insert but no delete. SQLite's ABORT undoes only the failing
// statement, so a row deleted earlier in the save would stay deleted unless the save itself rolls
// back.
TEST_F(PageSetupTest, AFailingInsertKeepsTheOldRow)
{
    const QStringList before = Row();
    Globel::Deredarion().ExecuteNative(
        "CREATE TRIGGER refuse BEFORE INSERT ON ReportPageSetup BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frm_ReportPageSetup *w = Open();
    ASSERT_TRUE(w);
    List(w, "TopMargin")->setCurrentText("3");
    Child<QPushButton>(w, "Cmd_Save")->click();
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts().at(0).contains("disk full")) << prompter.BoxTexts().at(0).toStdString();
    EXPECT_EQ(Row(), before);
    EXPECT_TRUE(w->isVisible());
    // The refused value stays on the screen, so the user can try again without retyping.
    EXPECT_EQ(List(w, "TopMargin")->currentText(), "3");
}

// The editor writes the Header column by itself and hands the text to the open page setup, without
// the page setup being saved.
TEST_F(PageSetupTest, TheHeaderEditorStoresAtOnce)
{
    const QStringList before = Row();
    frm_ReportPageSetup *w = Open();
    ASSERT_TRUE(w);
    Child<QPushButton>(w, "Cmd_CreateReportHeader")->click();
    auto *editor = qobject_cast<Frm_ReportPageSetup_RTF *>(
        Forms::ScreenRegistry::Instance().Instance(frm_ReportPageSetup::EditorName));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "Create Report Header");
    // Tells the editor which text it edits; the stored check below shows that this one ends up in
    // the Header column.
    EXPECT_EQ(editor->Feild, "RptHeader");
    auto *size = Child<QComboBox>(editor, "Cmb_FontSize");
    EXPECT_EQ(size->count(), 60);
    EXPECT_EQ(size->currentText(), "10");
    EXPECT_EQ(Child<QComboBox>(editor, "Cmb_FontName")->currentText(), "Tahoma");

    // Eight characters, so the selection of 4 below is "City" and that of 8 is the whole text.
    QTest::keyClicks(editor->Txt_input(), "City Lab");
    // Bold on a part of the selection takes it off the whole.
    editor->Txt_input()->SetSelStart(0);
    editor->Txt_input()->SetSelLength(4);
    Child<QToolButton>(editor, "Cmd_Bold")->click();
    editor->Txt_input()->SetSelStart(0);
    editor->Txt_input()->SetSelLength(8);
    EXPECT_FALSE(editor->Txt_input()->SelBold());
    Child<QToolButton>(editor, "Cmd_Bold")->click();
    EXPECT_FALSE(editor->Txt_input()->SelBold());
    // SelBold is false for mixed text as well as for text with no bold, so the false before and
    // after the click cannot tell them apart; the markup can. The space after \b keeps \b0 and
    // \blue from matching.
    EXPECT_FALSE(editor->Txt_input()->SelRTF().contains("\\b "));
    Child<QToolButton>(editor, "Cmd_Bold")->click();
    EXPECT_TRUE(editor->Txt_input()->SelBold());
    // The colour dialog cancelled gives its last colour.
    Frm_ReportPageSetup_RTF::ChooseColour = [](QWidget *, const QColor &) { return QColor(Qt::red); };
    Child<QPushButton>(editor, "Cmb_FontColor")->click();
    // An invalid colour is how Qt's colour dialog reports a cancel.
    Frm_ReportPageSetup_RTF::ChooseColour = [](QWidget *, const QColor &) { return QColor(); };
    editor->Txt_input()->SetSelStart(0);
    editor->Txt_input()->SetSelLength(4);
    Child<QPushButton>(editor, "Cmb_FontColor")->click();
    EXPECT_EQ(editor->Txt_input()->textCursor().charFormat().foreground().color(), QColor(Qt::red));

    // This is the editor's own button. The page setup's button of the same name is not pressed in
    // this test, so whatever the row now holds came from the editor.
    Child<QPushButton>(editor, "Cmd_Save")->click();
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    const QString stored = Globel::GetValue("Select Header From ReportPageSetup");
    EXPECT_EQ(Rtf::PlainTextOfRtf(stored), "City Lab");
    EXPECT_TRUE(stored.contains("\\red255\\green0\\blue0")) << stored.toStdString();
    EXPECT_EQ(w->Header()->Text(), "City Lab");
    QStringList after = Row();
    // Row() follows Columns(), so one index removes the header from both lists and the rest can be
    // compared exactly.
    after.removeAt(ReportPageSetupLogic::Columns().indexOf("Header"));
    QStringList old = before;
    old.removeAt(ReportPageSetupLogic::Columns().indexOf("Header"));
    EXPECT_EQ(after, old) << "the rest of the row is unchanged";
}

// Follows a picture from the chooser to the picker, then to the page setup, whose save alone
// writes the file and the column.
TEST_F(PageSetupTest, TheSignaturePictureIsSavedAsBitmapAndItsBytes)
{
    // Width and height differ, so a swapped or default size would be noticed.
    QImage picture(45, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString chosen = folder.FilePath("sign.JPG");
    ASSERT_TRUE(picture.save(chosen, "JPG"));
    // The extension fits the filter but the content is no image, so the refusal has to come from
    // reading the file.
    WriteBytes(folder.FilePath("bad.bmp"), "no picture");
    // The chooser reads answer by reference, so the test can change the next choice without
    // replacing the function.
    QString folderAsked, filterAsked, answer = chosen;
    Frm_ReportPageSetup_ScanSig::ChooseFile = [&](QWidget *, const QString &f, const QString &filter) {
        folderAsked = f;
        filterAsked = filter;
        return answer;
    };
    frm_ReportPageSetup *w = Open();
    ASSERT_TRUE(w);
    Child<QPushButton>(w, "Cmd_CreateReportSignature")->click();
    auto *picker = qobject_cast<Frm_ReportPageSetup_ScanSig *>(
        Forms::ScreenRegistry::Instance().Instance(frm_ReportPageSetup::PickerName));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->findChildren<QLabel *>().size() >= 2);
    Child<QPushButton>(picker, "Cmd_Open")->click();
    EXPECT_EQ(filterAsked, "*.Bmp;*.Jpg");
    // Comparing as QDir ignores differences in spelling such as a closing slash.
    EXPECT_EQ(QDir(folderAsked), QDir(folder.Path()));
    EXPECT_EQ(picker->Picture().size(), QSize(45, 10));
    answer = folder.FilePath("bad.bmp");
    Child<QPushButton>(picker, "Cmd_Open")->click();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
    EXPECT_EQ(picker->Picture().size(), QSize(45, 10)) << "the picture stays";
    prompter.Clear();
    Child<QPushButton>(picker, "Cmd_Save")->click();
    EXPECT_EQ(Globel::GetValue("Select Count(*) From ReportPageSetup Where Signature = '0'"), "0")
        << "nothing stored before the page setup's save";

    Child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    const QByteArray file = ReadBytes(SigFile());
    // Bitmap files begin with the letters BM, which shows that the JPG was converted and not
    // copied.
    EXPECT_TRUE(file.startsWith("BM"));
    Db::Recordset rs = Globel::OpenRecordset("Select Signature From ReportPageSetup");
    EXPECT_EQ(rs.Value("Signature").toByteArray(), file);
}

// Runs the same screen from its menu entry with typed keys. The override is the hook through which
// this fixture gets the screens to register.
class PageSetupScreenTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Reports::RegisterScreens(); }
};

TEST_F(PageSetupScreenTest, TheMenuEntryOpensItAndItIsTypedAndSavedByKeyboard)
{
    auto *w = OpenFromMenu<frm_ReportPageSetup>("ReportPageSetup", frm_ReportPageSetup::ScreenName);
    ASSERT_NE(w, nullptr) << Boxes();
    auto *top = w->findChild<QComboBox *>("TopMargin");
    top->setFocus();
    // The first key then replaces the loaded margin and is not added to it. Of "2x" only the 2 is
    // taken.
    top->lineEdit()->selectAll();
    Type("2x");
    EXPECT_EQ(top->currentText(), "2");
    Enter();
    EXPECT_EQ(Focused(), "BottomMargin");
    Type("4");
    Enter();
    EXPECT_EQ(Focused(), "Cmd_CreateReportHeader");
    // Enter moves on from field to field, while Space presses the button that has the focus.
    Key(Qt::Key_Space);
    auto *editor = qobject_cast<Frm_ReportPageSetup_RTF *>(
        Forms::ScreenRegistry::Instance().Instance(frm_ReportPageSetup::EditorName));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->Txt_input(), "Header by keys");
    QTest::keyClick(editor->findChild<QPushButton *>("Cmd_Save"), Qt::Key_Space);
    // The order matters: the editor has stored the header, and now the page setup saves the whole
    // row. The typed header survives only if the page setup took over the new text; its old copy
    // would overwrite it.
    QTest::keyClick(w->findChild<QPushButton *>("Cmd_Save"), Qt::Key_Space);
    EXPECT_TRUE(prompter.Boxes().isEmpty()) << Boxes();
    EXPECT_EQ(ReadBack("Select TopMargin & '/' & BottomMargin From ReportPageSetup"), "2/4");
    EXPECT_EQ(Rtf::PlainTextOfRtf(ReadBack("Select Header From ReportPageSetup")), "Header by keys");
    EXPECT_EQ(ReadBack("Select Count(*) From ReportPageSetup"), "1");
}

} // namespace

// Key filters, capitals, tab order, clearing a screen and the standard keys
// of an entry screen, driven with real key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/GlobelData.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "tests/support/TestProgramFolder.h"

namespace {

// The three blanks at the end belong to the text, as the status is compared exactly.
const QString Ready = QStringLiteral("Ready to use   ");

// Needs a window that already has a layout. The window owns the new control, and the order of the
// Add calls is the starting focus order. The object name matters because filter lists and tab
// lists find controls by it.
template <class T>
T *Add(QWidget *window, const char *name)
{
    auto *w = new T(window);
    w->setObjectName(QString::fromLatin1(name));
    window->layout()->addWidget(w);
    return w;
}

// A shown, active window with a vertical layout.
struct Window {
    QWidget widget;
    // The layout installs itself on the widget and is deleted with it.
    Window() { new QVBoxLayout(&widget); }
    // Focus checks need an active window, as QApplication::focusWidget() is null without one. A
    // failed ASSERT only leaves Show, so the calling test still goes on.
    void Show()
    {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
};

} // namespace

// FilterKey changes the key in place: a refused key becomes 0, an accepted one stays as it was.
// The kind is compared without regard to blanks around it or to case, and an unknown kind lets the
// key through. Some accepted keys, such as Backspace, also leave the status bar alone.
TEST(FilterKey, KindsAndCodes)
{
    Forms::ScriptedPrompter prompter;
    const struct {
        const char *kind;
        int typed;
        int after;
        const char *status;  // nullptr: the status bar keeps its text
    } cases[] = {
        {"VALIDNUM", '5', '5', "Ready to use   "},
        {"VALIDNUM", '.', '.', "Ready to use   "},
        {"VALIDNUM", 'a', 0, "Please fill only   0123456789.\r"},
        {"VALIDNUM", 8, 8, nullptr},             // Backspace
        {"VALIDNUM", 27, 0, "Please fill only   0123456789.\r"},  // Esc is tested
        {" validnum ", 'x', 0, "Please fill only   0123456789.\r"},
        {"NUMWITHOUTDOT", '.', 0, "Please fill only   0123456789\r"},
        {"NUMWITHOUTDOT", '7', '7', "Ready to use   "},
        {"VALIDALPHA", ' ', ' ', nullptr},
        {"VALIDALPHA", '1', 0, "Please fill only   ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\r"},
        {"VALIDALPHA", 'q', 'q', "Ready to use   "},
        {"ANYTHING", 'a', 'a', nullptr},
    };
    for (const auto &c : cases) {
        // Written before each case, so that a status left alone can be told from one written
        // again.
        prompter.Status("before", "");
        int key = c.typed;
        Globel::FilterKey(c.kind, key);
        EXPECT_EQ(key, c.after) << c.kind << " " << c.typed;
        EXPECT_EQ(prompter.StatusText(), c.status ? QString::fromLatin1(c.status) : QStringLiteral("before"))
            << c.kind << " " << c.typed;
    }
    // A refused key changes the status picture as well as the text.
    prompter.Status("x", "");
    int refused = 'a';
    Globel::FilterKey("VALIDNUM", refused);
    EXPECT_EQ(prompter.StatusImage(), "NO");
}

TEST(FilterKey, ControlAndGridLists)
{
    Forms::ScriptedPrompter prompter;
    QWidget window;
    auto *booking = new QLineEdit(&window);
    booking->setObjectName("BookingID");
    auto *age = new QLineEdit(&window);
    age->setObjectName("Ageday");

    int key = 'a';
    // Entries are separated by commas and have the form name/kind. The name is matched with the
    // control's object name, so Ageday finds the second entry.
    Globel::FilterControlKey(age, key, "BookingID/validnum,Ageday/validnum");
    EXPECT_EQ(key, 0);
    // A second "/" ends the entry: only BookingID is filtered here.
    key = 'a';
    Globel::FilterControlKey(booking, key, "BookingID/validnum/Ageday/validnum");
    EXPECT_EQ(key, 0);
    key = 'a';
    Globel::FilterControlKey(age, key, "BookingID/validnum/Ageday/validnum");
    EXPECT_EQ(key, 'a');

    FlexGrid grid;
    grid.SetCols(5);
    // The grid's current column picks the entry: column 3 is listed and refuses the letter, column
    // 2 is not and lets it through.
    grid.SetCol(3);
    key = 'a';
    Globel::FilterGridKey(&grid, key, "3/validnum,4/validnum");
    EXPECT_EQ(key, 0);
    grid.SetCol(2);
    key = 'a';
    Globel::FilterGridKey(&grid, key, "3/validnum,4/validnum");
    EXPECT_EQ(key, 'a');
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    // A column that is no number is a failure shown in a plain box.
    Globel::FilterGridKey(&grid, key, "x/validnum");
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().first().icon, Forms::Icon::None);
    // After a failure the key stays as typed, so a bad list blocks no typing.
    EXPECT_EQ(key, 'a');
}

TEST(EntryFormKeys, CapitalsWhileTyping)
{
    Forms::ScriptedPrompter prompter;
    Window window;
    auto *name = Add<QLineEdit>(&window.widget, "Txt_Patient");
    auto *code = Add<QLineEdit>(&window.widget, "TestCode");
    auto *rate = Add<QLineEdit>(&window.widget, "Rate");
    // The window is the parent and deletes this object. Lists set on it apply to controls by
    // object name, and controls in neither list get capitals at word starts only.
    auto *keys = new Globel::EntryFormKeys(&window.widget);
    keys->SetCodeControls({"TestCode"});
    keys->SetFilterList("Rate/validnum");
    window.Show();

    name->setFocus();
    // A letter becomes a capital at the start of the text and after a blank, "(" or "-", so
    // "(b)-c" turns into "(B)-C".
    QTest::keyClicks(name, "dr. a (b)-c");
    EXPECT_EQ(name->text(), "Dr. A (B)-C");

    // What counts is the character before the caret, not the first key typed: x after "ab" stays
    // small.
    name->setText("ab");
    name->end(false);
    QTest::keyClicks(name, "x");
    EXPECT_EQ(name->text(), "abx");
    // A caret in the middle after a blank.
    name->setText("ab cd");
    name->setCursorPosition(3);
    QTest::keyClicks(name, "x");
    EXPECT_EQ(name->text(), "ab Xcd");

    code->setFocus();
    // In a code control every letter becomes a capital, not just the first of a word.
    QTest::keyClicks(code, "hb cbc");
    EXPECT_EQ(code->text(), "HB CBC");

    rate->setFocus();
    // The "a" is dropped and the keys after it are accepted, so the last one sets the status back
    // to ready. The refusal only stays visible when the refused key comes last, as with "b" below.
    QTest::keyClicks(rate, "12a.5");
    EXPECT_EQ(rate->text(), "12.5");
    EXPECT_EQ(prompter.StatusText(), Ready);
    QTest::keyClicks(rate, "b");
    EXPECT_EQ(prompter.StatusText(), "Please fill only   0123456789.\r");
}

// Enter goes to the next control and Esc to the previous one, in focus order, which here is the
// order of the Add calls. The control reached has its whole text selected, so typing replaces it.
TEST(EntryFormKeys, EnterAndEscTravelAndSelect)
{
    Forms::ScriptedPrompter prompter;
    Window window;
    auto *first = Add<QLineEdit>(&window.widget, "Txt_A");
    auto *date = Add<MaskedBox>(&window.widget, "Dated");
    auto *remark = Add<QPlainTextEdit>(&window.widget, "Txt_Remark");
    auto *save = Add<QPushButton>(&window.widget, "Cmd_Save");
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
    new Globel::EntryFormKeys(&window.widget);
    window.Show();

    first->setText("abc");
    date->SetText("01/05/2024");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), date);
    EXPECT_EQ(date->selectedText(), "01/05/2024");
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->selectedText(), "abc");

    // A multi-line box keeps its Enter; Esc still goes back.
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), remark);
    // Goes back to the date box, the control added just before the remark box.
    QTest::keyClick(remark, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), date);

    // Enter on a button presses it.
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    // Exactly one click: a key handled both by the form and by the button would count twice.
    EXPECT_EQ(saved, 1);
}

TEST(SetTabOrder, ListWithBlanksAndUnknownNames)
{
    Forms::ScriptedPrompter prompter;
    Window window;
    auto *b = Add<QPushButton>(&window.widget, "Cmd_B");
    auto *c = Add<QLineEdit>(&window.widget, "Txt_C");
    auto *a = Add<QLineEdit>(&window.widget, "Txt_A");
    // The list is passed by reference and comes back without its blanks, so it must be a variable
    // here.
    QString list = "Txt_A, Cmd_B";
    Globel::SetTabOrder(&window.widget, list);
    EXPECT_EQ(list, "Txt_A,Cmd_B");
    // Cmd_B was first and is listed: Txt_C moves up into its place.
    EXPECT_EQ(window.widget.nextInFocusChain(), c);
    EXPECT_EQ(c->nextInFocusChain(), a);
    EXPECT_EQ(a->nextInFocusChain(), b);
    EXPECT_TRUE(prompter.Boxes().isEmpty());

    // An unknown name is reported in capitals, and the names that do exist are still placed.
    Globel::SetTabOrder(&window.widget, QStringLiteral("Txt_Z,Cmd_B"));
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().first().text, "TXT_ZNot found\r");
    EXPECT_EQ(prompter.Boxes().first().icon, Forms::Icon::Information);

    // Only Cmd_B was found: it takes position 1, behind Txt_C.
    window.Show();
    // Follows the order with real Tab keys: it was Txt_C, Txt_A, Cmd_B and is now Txt_C, Cmd_B,
    // Txt_A.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// The controls are added in a mixed order on purpose. The text boxes keep their order among
// themselves and come first, then Save, Delete and Exit follow in a fixed order, even though Exit
// was created first.
TEST(SetTabOrder, StandardButtonsLast)
{
    Window window;
    auto *exit = Add<QPushButton>(&window.widget, "Cmd_Exit");
    auto *save = Add<QPushButton>(&window.widget, "Cmd_Save");
    auto *box = Add<QLineEdit>(&window.widget, "Txt_A");
    auto *del = Add<QPushButton>(&window.widget, "Cmd_Delete");
    auto *other = Add<QLineEdit>(&window.widget, "Txt_B");
    Globel::SetButtonTabOrder(&window.widget);
    EXPECT_EQ(box->nextInFocusChain(), other);
    EXPECT_EQ(other->nextInFocusChain(), save);
    EXPECT_EQ(save->nextInFocusChain(), del);
    EXPECT_EQ(del->nextInFocusChain(), exit);
    EXPECT_EQ(window.widget.nextInFocusChain(), box);
}

TEST(ClearForm, EmptiesEntryControls)
{
    Forms::ScriptedPrompter prompter;
    Window window;
    auto *text = Add<QLineEdit>(&window.widget, "Patient");
    auto *hidden = Add<QLineEdit>(&window.widget, "Txt_Hidden");
    auto *date = Add<MaskedBox>(&window.widget, "Dated");
    auto *editable = Add<QComboBox>(&window.widget, "Doctor");
    auto *list = Add<QComboBox>(&window.widget, "Sex");
    auto *check = Add<QCheckBox>(&window.widget, "Chk_Paid");
    auto *option = Add<QRadioButton>(&window.widget, "Opt_A");
    auto *button = Add<QPushButton>(&window.widget, "Cmd_Save");
    auto *grid = Add<FlexGrid>(&window.widget, "Grd_Tests");
    text->setText("x");
    // Clearing also resets the state of controls: the read-only box becomes writable and the
    // disabled button is enabled again.
    text->setReadOnly(true);
    hidden->setText("y");
    // Hidden controls are emptied too, so no old value can stay behind unseen.
    hidden->hide();
    date->SetText("01/05/2024");
    editable->setEditable(true);
    editable->setEditText("Dr. A");
    list->addItems({"Male", "Female"});
    list->setCurrentIndex(1);
    check->setChecked(true);
    option->setChecked(true);
    button->setEnabled(false);
    grid->SetTextMatrix(1, 0, "kept");

    Globel::ClearForm(&window.widget);
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(hidden->text(), "");
    // An empty masked box still shows its blanks and slashes, so its text is never compared with
    // "".
    EXPECT_EQ(date->Text(), "__/__/____");
    EXPECT_EQ(editable->currentText(), "");
    // A combo without free text is emptied by having no item selected, which is index -1, not the
    // first item.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(option->isChecked());
    EXPECT_TRUE(button->isEnabled());
    // Grids are left alone, so a screen has to clear its grid separately.
    EXPECT_EQ(grid->TextMatrix(1, 0), "kept");
    EXPECT_TRUE(prompter.Boxes().isEmpty());
}

TEST(FieldHelpers, ComboSelectionAndDates)
{
    Forms::ScriptedPrompter prompter;
    QComboBox combo;
    combo.addItems({"OPD", " lab ", "LAB"});
    // The comparison ignores outer blanks and case, and the first match wins: " lab " at index 1
    // comes before "LAB" at index 2. The text passed in is rewritten as trimmed capitals.
    QString text = "  lab  ";
    EXPECT_TRUE(Globel::SelectComboItem(&combo, text));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(text, "LAB");
    QString missing = "none";
    combo.setCurrentIndex(0);
    EXPECT_FALSE(Globel::SelectComboItem(&combo, missing));
    // A text that is not found leaves the selection where it was.
    EXPECT_EQ(combo.currentIndex(), 0);
    QString empty;
    EXPECT_TRUE(Globel::SelectComboItem(&combo, empty));  // the combo's own text
    EXPECT_EQ(empty, "OPD");

    // Text is read day first: 15 could not be a month.
    EXPECT_TRUE(Globel::CheckDate(QStringLiteral("15/03/2024")));
    EXPECT_TRUE(Globel::CheckDate(QDate(2024, 3, 15)));
    prompter.Clear();
    EXPECT_FALSE(Globel::CheckDate(QStringLiteral("__/__/____")));
    EXPECT_EQ(prompter.StatusText(), "Check your date !!  Your input is  __/__/____\r");
    // The shape is right, but February has no 31st, so the calendar is checked as well.
    EXPECT_FALSE(Globel::CheckDate(QStringLiteral("31/02/2024")));

    QLineEdit box;
    box.setText("abcdef");
    Globel::SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), "abcdef");
}

TEST(CenterForm, ChildWindowInTheClientArea)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    auto *screen = new QWidget;
    QMdiSubWindow *sub = area->addSubWindow(screen);
    // Odd sizes make the rounding visible. Each half is cut off separately: with a client width of
    // 800, 400 - 150 gives 250, while (800 - 301) / 2 would give 249.
    sub->resize(301, 201);
    sub->show();
    // The inner widget is passed, but the sub-window around it is what moves.
    Globel::CenterForm(screen);
    const QSize client = area->viewport()->size();
    EXPECT_EQ(sub->x(), client.width() / 2 - 301 / 2);
    EXPECT_EQ(sub->y(), client.height() / 2 - 201 / 2);
}

TEST(FillCombo, RowsReplaceItemsAndNoRowsKeepThem)
{
    Forms::ScriptedPrompter prompter;
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    Globel::OpenMainDeredarions(folder.MainDb());
    // Emptied first, so the counts below depend only on the three rows inserted next.
    Globel::Deredarion().Execute("DELETE FROM Dept");
    Globel::Deredarion().Execute("INSERT INTO Dept (DeptID, DeptName) VALUES "
                                 "('B', 'Biochemistry'), ('H', 'Haematology'), ('N', Null)");
    QComboBox combo;
    combo.addItems({"old"});
    // No department has the ID Z. A query without rows leaves the old items in place instead of
    // emptying the combo.
    Globel::FillCombo(&combo, "SELECT DeptName FROM Dept WHERE DeptID = ?", {QStringLiteral("Z")});
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "old");

    Globel::FillCombo(&combo, "SELECT DeptName FROM Dept ORDER BY DeptID");
    // Three rows give two items, as the Null name is skipped, and "old" is gone.
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Biochemistry");
    EXPECT_EQ(combo.itemText(1), "Haematology");

    QListWidget list;
    // A list box is filled the same way. All three IDs are filled, so none is skipped.
    Globel::FillCombo(&list, "SELECT DeptID FROM Dept ORDER BY DeptID");
    EXPECT_EQ(list.count(), 3);

    EXPECT_TRUE(prompter.Boxes().isEmpty());
    // A failing query is shown in a box and throws nothing, and the combo keeps its two items.
    Globel::FillCombo(&combo, "SELECT Nothing FROM NoSuchTable");
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(combo.count(), 2);
    Globel::CloseDeredarions();
}

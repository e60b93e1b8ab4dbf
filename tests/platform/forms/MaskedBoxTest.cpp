// The masked edit box and the control kinds the savers, the theme and the
// key helpers share.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/forms/ControlKind.h"
#include "platform/forms/MaskedBox.h"

namespace {

// Stand-ins of the grid and the rich-text box, which live in libraries of
// their own and are known by class name only.
class FlexGrid : public QTableWidget {
    Q_OBJECT
};
class RichTextBox : public QTextEdit {
    Q_OBJECT
};

} // namespace

TEST(MaskedBox, DateBoxShowsItsEmptyMaskAndKeepsTypedDigits)
{
    // No mask is set here, so these checks pin down the date mask a new box starts with.
    MaskedBox box;
    EXPECT_EQ(box.Mask(), "##/##/####");
    EXPECT_EQ(box.Text(), "__/__/____");
    EXPECT_TRUE(box.IsEmpty());

    box.SetText("01/05/2024");
    EXPECT_EQ(box.Text(), "01/05/2024");
    EXPECT_FALSE(box.IsEmpty());

    box.Clear();
    EXPECT_EQ(box.Text(), "__/__/____");

    // Typing fills the places and steps over the slashes.
    box.show();
    box.setFocus();
    // Typing goes in at the cursor, so it has to stand on the first place. The four digits then
    // fill day and month, crossing the first slash after 31, and the year keeps its underscores.
    box.setCursorPosition(0);
    QTest::keyClicks(&box, "3101");
    EXPECT_EQ(box.Text(), "31/01/____");
    // A letter has no place in a date.
    QTest::keyClicks(&box, "x2024");
    EXPECT_EQ(box.Text(), "31/01/2024");

    // A text equal to the empty mask counts as no entry, so code may copy the text of an empty box
    // back into it.
    box.SetText("__/__/____");
    EXPECT_TRUE(box.IsEmpty());
}

TEST(MaskedBox, AgeBandMask)
{
    MaskedBox box;
    box.SetMask("##-##");
    EXPECT_EQ(box.Text(), "__-__");
    EXPECT_EQ(box.EmptyText(), "__-__");
    box.SetText("05-12");
    EXPECT_EQ(box.Text(), "05-12");
    box.Clear();
    EXPECT_TRUE(box.IsEmpty());
}

TEST(ControlKind, EachWidgetHasItsKind)
{
    QWidget window;
    auto *picture = new QLabel(&window);
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    picture->setPixmap(pixmap);
    // This label gets no pixmap, so only its object name can tell it from the plain label in the
    // table below, which is a Label.
    auto *named = new QLabel(&window);
    named->setObjectName("Pic_Photo");
    auto *line = new QFrame(&window);
    line->setFrameShape(QFrame::HLine);
    auto *panel = new QFrame(&window);
    panel->setFrameShape(QFrame::StyledPanel);

    // Several rows pair a class with its Qt base: QListWidget is also a QListView, QTableWidget a
    // QTableView and QLabel a QFrame. KindOf has to recognise the derived class first, or a list
    // would come out as TreeView and a grid as Table.
    const struct {
        QWidget *widget;
        Forms::ControlKind kind;
    } cases[] = {
        {new QLineEdit(&window), Forms::ControlKind::Text},
        {new MaskedBox(&window), Forms::ControlKind::Masked},
        {new QPlainTextEdit(&window), Forms::ControlKind::Memo},
        {new QTextEdit(&window), Forms::ControlKind::Memo},
        {new RichTextBox, Forms::ControlKind::RichText},
        {new QComboBox(&window), Forms::ControlKind::Combo},
        {new QCheckBox(&window), Forms::ControlKind::Check},
        {new QRadioButton(&window), Forms::ControlKind::Option},
        {new QPushButton(&window), Forms::ControlKind::Button},
        {new QListWidget(&window), Forms::ControlKind::List},
        {new FlexGrid, Forms::ControlKind::Grid},
        {new QTableWidget(&window), Forms::ControlKind::Grid},
        {new QTableView(&window), Forms::ControlKind::Table},
        {new QTreeWidget(&window), Forms::ControlKind::TreeView},
        {new QListView(&window), Forms::ControlKind::TreeView},
        {line, Forms::ControlKind::Line},
        {panel, Forms::ControlKind::Other},
        {new QLabel(&window), Forms::ControlKind::Label},
        {picture, Forms::ControlKind::Picture},
        {named, Forms::ControlKind::Picture},
        {new QWidget(&window), Forms::ControlKind::Other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Forms::KindOf(c.widget), c.kind) << c.widget->metaObject()->className();
        if (!c.widget->parent())
            c.widget->setParent(&window);
    }
    EXPECT_EQ(Forms::KindOf(nullptr), Forms::ControlKind::Other);
}

TEST(ControlKind, TextsByKind)
{
    MaskedBox date;
    EXPECT_EQ(Forms::ControlText(&date), "__/__/____");
    Forms::SetControlText(&date, "15/03/2024");
    EXPECT_EQ(Forms::ControlText(&date), "15/03/2024");

    QComboBox list;
    list.addItems({"LAB", "OPD"});
    // The match ignores case: "opd" selects "OPD" at index 1. A text that is not in the list
    // clears the selection instead of keeping the old one.
    Forms::SetControlText(&list, "opd");
    EXPECT_EQ(list.currentIndex(), 1);
    Forms::SetControlText(&list, "none");
    EXPECT_EQ(list.currentIndex(), -1);

    QComboBox editable;
    // An editable combo takes a text that matches no item; this one has no items at all.
    editable.setEditable(true);
    Forms::SetControlText(&editable, "Typed");
    EXPECT_EQ(Forms::ControlText(&editable), "Typed");

    QLineEdit box;
    box.setText("abcd");
    box.setCursorPosition(3);
    EXPECT_EQ(Forms::CaretPosition(&box), 3);
    // Selecting two characters from 1 leaves the line edit's own cursor at 3, yet the expected
    // caret is 1, the start of the selection.
    box.setSelection(1, 2);
    EXPECT_EQ(Forms::CaretPosition(&box), 1);
    QCheckBox check;
    // -1 stands for a widget that has no caret, as 0 is a real position.
    EXPECT_EQ(Forms::CaretPosition(&check), -1);
}

#include "MaskedBoxTest.moc"

/*
 * Sorts a widget into one ControlKind, and reads or writes its text according to that kind.
 * ControlText and SetControlText switch on the result of KindOf and then cast without a check, so
 * a kind they handle must keep implying the class they cast to. CaretPosition tests the classes
 * itself, because it also has to reach the line edit inside a combo box.
 */
#include "platform/forms/ControlKind.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>

#include "platform/forms/MaskedBox.h"

namespace Forms {

// The first test that fits decides, so a derived class must be tested before its base: MaskedBox
// before QLineEdit, the check box and radio button before QAbstractButton, QTableWidget before
// QTableView, QListWidget before QListView, and QAbstractItemView after all the other views.
ControlKind KindOf(const QWidget *control)
{
    if (!control)
        return ControlKind::Other;
    if (control->inherits("FlexGrid"))
        return ControlKind::Grid;
    // Stands before the QTextEdit test, which would report a box derived from QTextEdit as Memo.
    if (control->inherits("RichTextBox"))
        return ControlKind::RichText;
    if (qobject_cast<const MaskedBox *>(control))
        return ControlKind::Masked;
    if (qobject_cast<const QLineEdit *>(control))
        return ControlKind::Text;
    if (qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control))
        return ControlKind::Memo;
    if (qobject_cast<const QComboBox *>(control))
        return ControlKind::Combo;
    if (qobject_cast<const QCheckBox *>(control))
        return ControlKind::Check;
    if (qobject_cast<const QRadioButton *>(control))
        return ControlKind::Option;
    if (qobject_cast<const QAbstractButton *>(control))
        return ControlKind::Button;
    if (qobject_cast<const QTableWidget *>(control))
        return ControlKind::Grid;
    if (qobject_cast<const QTableView *>(control))
        return ControlKind::Table;
    if (qobject_cast<const QListWidget *>(control))
        return ControlKind::List;
    if (qobject_cast<const QTreeView *>(control) || qobject_cast<const QListView *>(control))
        return ControlKind::TreeView;
    if (qobject_cast<const QAbstractItemView *>(control))
        return ControlKind::List;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        // The name prefix keeps a label a Picture even while it has no pixmap. SetControlText
        // leaves pictures alone; QLabel::setText would replace the pixmap.
        if (!label->pixmap().isNull()
            || label->objectName().startsWith(QLatin1String("Pic_"), Qt::CaseInsensitive))
            return ControlKind::Picture;
        return ControlKind::Label;
    }
    // Compares the exact class, since many widgets derive from QFrame and may have a box shape of
    // their own. A plain QFrame of another shape, such as StyledPanel, is Other.
    if (control->metaObject() == &QFrame::staticMetaObject) {
        const auto shape = static_cast<const QFrame *>(control)->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine || shape == QFrame::Box)
            return ControlKind::Line;
    }
    return ControlKind::Other;
}

QString ControlText(const QWidget *control)
{
    switch (KindOf(control)) {
    case ControlKind::Masked:
        return static_cast<const MaskedBox *>(control)->Text();
    case ControlKind::Text:
        return static_cast<const QLineEdit *>(control)->text();
    case ControlKind::Memo:
    case ControlKind::RichText:
        // QPlainTextEdit and QTextEdit are unrelated classes that share these kinds, so the cast
        // to QTextEdit holds only once the first has been ruled out.
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
            return plain->toPlainText();
        return static_cast<const QTextEdit *>(control)->toPlainText();
    case ControlKind::Combo:
        return static_cast<const QComboBox *>(control)->currentText();
    case ControlKind::Label:
        return static_cast<const QLabel *>(control)->text();
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Option:
        return static_cast<const QAbstractButton *>(control)->text();
    default:
        return QString();
    }
}

void SetControlText(QWidget *control, const QString &text)
{
    switch (KindOf(control)) {
    case ControlKind::Masked:
        static_cast<MaskedBox *>(control)->SetText(text);
        break;
    case ControlKind::Text:
        static_cast<QLineEdit *>(control)->setText(text);
        break;
    case ControlKind::Memo:
    case ControlKind::RichText:
        if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
            plain->setPlainText(text);
        else
            static_cast<QTextEdit *>(control)->setPlainText(text);
        break;
    case ControlKind::Combo: {
        auto *combo = static_cast<QComboBox *>(control);
        // An editable combo takes any text. Otherwise MatchFixedString compares whole texts
        // without regard to case, so "abc" selects "ABC"; with no match findText gives -1, which
        // clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        break;
    }
    case ControlKind::Label:
        static_cast<QLabel *>(control)->setText(text);
        break;
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Option:
        static_cast<QAbstractButton *>(control)->setText(text);
        break;
    default:
        break;
    }
}

int CaretPosition(const QWidget *control)
{
    const QLineEdit *line = qobject_cast<const QLineEdit *>(control);
    // A combo box of the list style has no line edit, so line stays null and the result is -1.
    if (!line)
        if (const auto *combo = qobject_cast<const QComboBox *>(control))
            line = combo->lineEdit();
    // selectionStart is -1 without a selection, hence the test. With "ell" selected in "hello" the
    // result is 1, whichever end the cursor is at.
    if (line)
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    // A text cursor without a selection gives its own position as selectionStart, so no separate
    // test is needed here.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->textCursor().selectionStart();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->textCursor().selectionStart();
    return -1;
}

} // namespace Forms

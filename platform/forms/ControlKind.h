#pragma once
// The kind of a control as the system sees it, shared by the generic savers
// and fillers, the theme and the key helpers, and the text of a control by
// its kind.
//
// The grid and the rich-text box live in libraries of their own; they are
// recognised by class name ("FlexGrid", "RichTextBox"), so nothing here links
// against them.
#include <QString>

class QWidget;

namespace Forms {

enum class ControlKind {
    Other,
    Text,      // QLineEdit: a text box
    Memo,      // QPlainTextEdit, or a QTextEdit that is no rich-text box
    Combo,     // QComboBox
    Masked,    // MaskedBox: a masked edit box (dates, age bands)
    Check,     // QCheckBox
    Option,    // QRadioButton
    Label,     // QLabel without a picture
    Button,    // QPushButton (or another push-type button)
    List,      // QListWidget, or another item view of no kind below
    RichText,  // RichTextBox
    Picture,   // QLabel with a pixmap, or a label named "Pic_..."
    Grid,      // FlexGrid, or another QTableWidget
    Table,     // another table view (a QTableView that is no QTableWidget)
    TreeView,  // a tree view or list view: QTreeView, or a QListView that is no QListWidget
    Line,      // a bare QFrame drawn as a line or a box
};

ControlKind KindOf(const QWidget *control);

// The text of a text box, memo, combo box (its edit text or current item),
// masked box (prompt characters included), rich-text box (plain text), label
// or button; "" for other kinds.
QString ControlText(const QWidget *control);

// Sets that text; a combo box of the list style selects the item of that
// text (none when no item has it). Other kinds are left alone.
void SetControlText(QWidget *control, const QString &text);

// Where the caret of a text-holding control stands (the start of its
// selection when it has one), or -1 for a control without a caret.
int CaretPosition(const QWidget *control);

} // namespace Forms

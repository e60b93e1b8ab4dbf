/*
 * Edits coded notes with formatted text. m_logic loads and checks the note inside Run, while the
 * format buttons, the font boxes and the Ctrl keys act straight on the Detail editor. Since those
 * changes bypass the logic, they mark the document as modified themselves. The constructor
 * refreshes the screen before it loads the fonts, as ShowExtra empties the font boxes after a
 * clear.
 */
#include "masters/Frm_SPLNote.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTextDocument>

#include "core/GlobelStartup.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/system/Paths.h"
#include "reports/ReportCrystal.h"
#include "ui_Frm_SPLNote.h"

Frm_SPLNote::Frm_SPLNote(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_SPLNote>())
{
    ui->setupUi(this);
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("Code,Heading,Detail");
    setup.themeCaption = windowTitle();
    setup.codeControls = {QStringLiteral("Code")};
    Setup(m_logic, setup);
    Cmd_Refresh_Click();
    // The editor's frame is white whatever the theme.
    QPalette white = ui->Fra_Editor->palette();
    // Only the window colour is changed in a copy of the frame's palette; its other colours stay.
    white.setColor(QPalette::Window, Qt::white);
    ui->Fra_Editor->setPalette(white);
    LoadFonts();

    // The format buttons stay small, so that the screen fits a small main window.
    for (QPushButton *button : {ui->Cmd_Bold, ui->cmd_Italic, ui->cmd_Underline, ui->cmd_LAlign, ui->Cmd_CAlign,
                                ui->Cmd_RAlign})
        button->setMaximumWidth(56);

    using Style = RichTextBox::Style;
    // Pairs each button with its style, so that one loop makes the three connections.
    const std::pair<QPushButton *, Style> styles[] = {
        {ui->Cmd_Bold, Style::Bold}, {ui->cmd_Italic, Style::Italic}, {ui->cmd_Underline, Style::Underline}};
    for (const auto &style : styles) {
        // Copied into a local and captured by value, because the table is gone when the
        // constructor ends and the clicks come later.
        const Style s = style.second;
        connect(style.first, &QPushButton::clicked, this, [this, s] {
            ui->Detail->ToggleSelStyle(s);
            Formatted();
        });
    }
    const std::pair<QPushButton *, int> alignments[] = {{ui->cmd_LAlign, RichTextBox::rtfLeft},
                                                        {ui->Cmd_CAlign, RichTextBox::rtfCenter},
                                                        {ui->Cmd_RAlign, RichTextBox::rtfRight}};
    for (const auto &alignment : alignments) {
        // A copy for the same reason as the style above.
        const int a = alignment.second;
        connect(alignment.first, &QPushButton::clicked, this, [this, a] {
            ui->Detail->SetSelAlignment(a);
            Formatted();
        });
    }
    // Only a chosen name or size is applied, never one typed into the box.
    connect(ui->Cmb_FontName, &QComboBox::activated, this, [this](int index) {
        ui->Detail->SetSelFontName(ui->Cmb_FontName->itemText(index));
        Formatted();
    });
    connect(ui->Cmb_FontSize, &QComboBox::activated, this, [this](int index) {
        ui->Detail->SetSelFontSize(ui->Cmb_FontSize->itemText(index).toDouble());
        Formatted();
    });
}

// Needs the complete Ui::Frm_SPLNote, which the header only declares.
Frm_SPLNote::~Frm_SPLNote() = default;

QLineEdit *Frm_SPLNote::Code() const { return ui->Code; }
QLineEdit *Frm_SPLNote::Heading() const { return ui->Heading; }
RichTextBox *Frm_SPLNote::Detail() const { return ui->Detail; }
QComboBox *Frm_SPLNote::Cmb_FontName() const { return ui->Cmb_FontName; }
QComboBox *Frm_SPLNote::Cmb_FontSize() const { return ui->Cmb_FontSize; }
QPushButton *Frm_SPLNote::Cmd_Save() const { return ui->Cmd_Save; }

void Frm_SPLNote::LoadFonts()
{
    // The names of the font list file first, in file order, then every font
    // of the screen (a name in both is listed twice).
    const QString file = Paths::Resolve(QStringLiteral("System\\Fonts.txt"));
    // Without the list file the box simply offers the fonts of the screen.
    if (QFileInfo::exists(file))
        ui->Cmb_FontName->addItems(SpNotes::FontNamesOfFile(ReportCrystal::ReadTextFile(file)));
    ui->Cmb_FontSize->addItems(SpNotes::FontSizes());
    ui->Cmb_FontName->addItems(QFontDatabase::families());
    const QFont base = ui->Detail->document()->defaultFont();
    // The starting texts, kept when the settings name no font. They are set after the lists are
    // filled, since filling an empty combo box selects its first entry.
    ui->Cmb_FontName->setCurrentText(base.family());
    ui->Cmb_FontSize->setCurrentText(QStringLiteral("10"));
    const QString name = Globel::Settings.FontName;
    if (name.isEmpty())
        return;
    // The user's report font is the editor's base font.
    QFont font(name);
    // A missing or unreadable size gives 0 and is skipped, so the font keeps its default size.
    const double size = Globel::Settings.FontSize.toDouble();
    if (size > 0)
        font.setPointSizeF(size);
    // The document's default covers text without a font of its own; setCurrentFont sets the format
    // for what is typed next.
    ui->Detail->document()->setDefaultFont(font);
    ui->Detail->setCurrentFont(font);
    ui->Cmb_FontName->setCurrentText(name);
    ui->Cmb_FontSize->setCurrentText(Globel::Settings.FontSize);
}

void Frm_SPLNote::Formatted()
{
    // Marks the note as changed even if no letter was typed, then gives the focus back to the
    // editor, since a click on a button or list may have taken it.
    ui->Detail->document()->setModified(true);
    ui->Detail->setFocus();
}

void Frm_SPLNote::ShowExtra()
{
    // ShowExtra can also run without a clear before it; the font texts are then left alone.
    if (!m_logic.TakeCleared())
        return;
    // Emptied with the screen: the texts go, the lists stay.
    ui->Cmb_FontName->setCurrentIndex(-1);
    ui->Cmb_FontName->setCurrentText(QString());
    ui->Cmb_FontSize->setCurrentIndex(-1);
    ui->Cmb_FontSize->setCurrentText(QString());
}

bool Frm_SPLNote::ValidSave()
{
    // A check that gives no result leaves this false.
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_SPLNote::Cmd_Search_Click()
{
    const std::optional<QStringList> row = Pick(QString::fromLatin1(SpNotes::PickSql), {}, QString(), 2);
    // A cancelled pick or an empty first column keeps the note on screen.
    if (!row || row->value(0).isEmpty())
        return;
    Run([&] { m_logic.LoadChosen(row->value(0)); });
}

bool Frm_SPLNote::KeyPressed(QWidget *control, QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Needs Ctrl alone: Ctrl+Shift+B does not match and is turned away below. The style goes to
    // Detail whichever box has the focus, and the focus is not moved, unlike after a button.
    if (held == Qt::ControlModifier && (key == Qt::Key_B || key == Qt::Key_I || key == Qt::Key_U)) {
        using Style = RichTextBox::Style;
        ui->Detail->ToggleSelStyle(key == Qt::Key_B ? Style::Bold : key == Qt::Key_I ? Style::Italic : Style::Underline);
        ui->Detail->document()->setModified(true);
        return true;
    }
    if (held != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Run's result answers the key, so it settles whether Enter is used up.
        if (control == ui->Code)
            return Run([this] { m_logic.LoadNote(); });
        return false;
    case Qt::Key_F1:
        if (control == ui->Code || control == ui->Cmd_Search) {
            Cmd_Search_Click();
            return true;
        }
        return false;  // the look-up: this screen has none
    default:
        return false;
    }
}

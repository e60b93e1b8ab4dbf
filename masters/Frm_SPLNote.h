#pragma once
// "Special Note": standard paragraphs of formatted text under short codes,
// a child window of the main window, with a small word processor for the
// body (bold, italic, underline, alignment, font name and size).
#include <memory>

#include "core/widgets/EntryScreen.h"
#include "masters/SpNoteLogic.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class RichTextBox;

namespace Ui {
class Frm_SPLNote;
}

class Frm_SPLNote : public Entry::Screen {
    Q_OBJECT
public:
    explicit Frm_SPLNote(QWidget *parent = nullptr);
    ~Frm_SPLNote() override;

    bool ValidSave();

    QLineEdit *Code() const;
    QLineEdit *Heading() const;
    RichTextBox *Detail() const;
    QComboBox *Cmb_FontName() const;
    QComboBox *Cmb_FontSize() const;
    QPushButton *Cmd_Save() const;

public slots:
    void Cmd_Search_Click() override;

protected:
    bool KeyPressed(QWidget *control, QKeyEvent *event) override;
    void ShowExtra() override;

private:
    void LoadFonts();
    void Formatted();

    std::unique_ptr<Ui::Frm_SPLNote> ui;
    SpNotes::Logic m_logic;
};

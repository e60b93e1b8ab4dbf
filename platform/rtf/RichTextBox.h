#pragma once
// The rich-text box of the system's forms: a QTextEdit whose content is
// loaded and saved as RTF, with the selection model the system's code is
// written against (SelStart, SelLength, SelText, SelRTF and the formats of
// the selection). Positions count characters of the plain text, one for
// each paragraph break.
#include <QTextEdit>

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    // Paragraph alignments as the system numbers them; Justify is this box's
    // own addition, for justified paragraphs.
    enum Alignment { rtfLeft = 0, rtfRight = 1, rtfCenter = 2, rtfJustify = 3 };

    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole content as RTF; setting a text that is not RTF loads it as
    // plain text. Setting puts the caret at the start.
    QString TextRTF() const;
    void SetTextRTF(const QString &rtf);

    // The whole content as plain text, paragraphs separated by "\n".
    QString Text() const;
    void SetText(const QString &text);

    // Loads an RTF (or plain text) file; false when it cannot be read.
    bool LoadFile(const QString &path);

    // The selection: start and length (setting the start drops the
    // selection; setting the length selects from the start, both limited to
    // the text).
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);

    // The selected text; setting replaces the selection (or inserts at the
    // caret) in the caret's format.
    QString SelText() const;
    void SetSelText(const QString &text);

    // The selection as RTF; setting replaces the selection (or inserts at
    // the caret) by the rich text.
    QString SelRTF() const;
    void SetSelRTF(const QString &rtf);

    // Character formats of the selection. A flag reads true only when every
    // selected character has it; a name or size that differs within the
    // selection reads "" or 0. Without a selection they are the caret's
    // format, and setting them sets the format of what is typed next.
    bool SelBold() const;
    void SetSelBold(bool on);
    bool SelItalic() const;
    void SetSelItalic(bool on);
    bool SelUnderline() const;
    void SetSelUnderline(bool on);
    QString SelFontName() const;
    void SetSelFontName(const QString &name);
    double SelFontSize() const;
    void SetSelFontSize(double points);

    // Bold, italic or underline toggled on the selection: a selection
    // wholly without the style gets it, one that has it wholly or in part
    // loses it.
    enum class Style { Bold, Italic, Underline };
    void ToggleSelStyle(Style style);

    // Alignment and left indent (twips) of the selected paragraphs; reading
    // gives those of the first one.
    int SelAlignment() const;
    void SetSelAlignment(int alignment);
    int SelIndent() const;
    void SetSelIndent(int twips);

private:
    template <class Pred> bool EverySelected(Pred pred) const;
    void MergeFormat(const QTextCharFormat &f);
};

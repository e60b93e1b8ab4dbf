#pragma once
// Justifies the left-aligned paragraphs of a rich-text box: the value
// editor calls it when its "Justify" box becomes ticked. The class holds no
// state.
class QTextEdit;

class clsRichTextJustify {
public:
    // Selects the characters from intStart to intEnd (limited to the text;
    // a negative end means the end of the text). When the first selected
    // paragraph is left-aligned, every selected paragraph becomes justified;
    // a centred, right-aligned or already justified first paragraph leaves
    // the selection as it is. Then the caret goes to the start of the text
    // with nothing selected.
    void Justify(QTextEdit *hwndr, int intStart, int intEnd) const;
};

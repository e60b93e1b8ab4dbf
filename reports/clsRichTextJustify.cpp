/*
 * Justifies a range of paragraphs by merging a single property into their block formats, so
 * indents and spacing stay as they were.
 */
#include "reports/clsRichTextJustify.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

void clsRichTextJustify::Justify(QTextEdit *hwndr, int intStart, int intEnd) const
{
    if (!hwndr)
        return;
    QTextDocument *doc = hwndr->document();
    // The count includes the closing paragraph mark: "abc" counts 4, so its last position is 3.
    const int last = std::max(0, doc->characterCount() - 1);
    const int start = std::clamp(intStart, 0, last);
    const int end = intEnd < 0 ? last : std::clamp(intEnd, 0, last);

    QTextCursor c(doc);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    hwndr->setTextCursor(c);

    // The smaller position is taken because the range may be given backwards.
    const QTextBlock first = doc->findBlock(std::min(start, end));
    const Qt::Alignment a = first.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const bool left = !(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify));
    if (left) {
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        c.mergeBlockFormat(justified);
    }

    QTextCursor home(doc);
    home.setPosition(0);
    hwndr->setTextCursor(home);
}

/*
 * Paints a push button whose caption runs downward, one letter to a line. The style first draws
 * the button without its text; FittingFont then shrinks the font towards the size of CaptionArea,
 * and paintEvent draws the letters there.
 */
#include "platform/forms/StackedButton.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The caption's letters, the mnemonic marker taken out ("&&" stays "&").
QString Letters(const QString &caption)
{
    QString letters;
    for (int i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character as it is: "Sa&ve" gives "Save". An "&" at
        // the very end stays.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        letters += caption.at(i);
    }
    return letters;
}

bool Fits(const QFont &font, const QString &letters, const QRect &area)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QChar ch : letters)
        widest = qMax(widest, metrics.horizontalAdvance(ch));
    return widest <= area.width() && metrics.height() * letters.size() <= area.height();
}

} // namespace

QFont StackedButton::FittingFont(const QFont &base, const QString &caption, const QRect &area)
{
    const QString letters = Letters(caption);
    QFont font = base;
    if (letters.isEmpty())
        return font;
    // A font sized in pixels reports no point size, so counting starts at 9. The base is tried
    // unchanged first; half-point steps then end at 4 or just below, even if the letters still do
    // not fit.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    while (!Fits(font, letters, area) && size > 4) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    return font;
}

QRect StackedButton::CaptionArea() const
{
    return rect().adjusted(1, 2, -1, -2);
}

void StackedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QString letters = Letters(text());
    const QRect area = CaptionArea();
    const QFont font = FittingFont(this->font(), text(), area);
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const int line = QFontMetrics(font).height();
    // Centres the stack: 7 lines of 12 in a height of 100 start 8 below the top.
    int top = area.top() + (area.height() - line * int(letters.size())) / 2;
    for (const QChar ch : letters) {
        painter.drawText(QRect(area.left(), top, area.width(), line), Qt::AlignCenter, QString(ch));
        top += line;
    }
}

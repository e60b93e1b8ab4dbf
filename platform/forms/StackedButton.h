#pragma once
// A push button for a tall, narrow place: its caption is drawn one letter
// a line, centred, in a font made small enough for every letter to fit. The
// caption itself (text(), its mnemonic) is that of any button.
//
//     <widget class="StackedButton" name="Help"> ... <string>Comment</string>
#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>

class StackedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The font, from `base` down, in which the caption's letters stacked
    // one a line fit into `area`; `base` when they fit already.
    static QFont FittingFont(const QFont &base, const QString &caption, const QRect &area);
    // Where the caption's letters go: the area inside the frame.
    QRect CaptionArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

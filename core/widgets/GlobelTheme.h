#pragma once
// The program-wide theme and the main window's named colour schemes.
//
// Colours are kept as the system keeps them: blue * 65536 + green * 256 + red.
#include <QColor>
#include <QString>

class QWidget;

namespace Globel {

struct ThemeColours {
    quint32 Header = 0;     // grid header cells, picture boxes, bold labels
    quint32 FixedText = 0;  // caption-bar text, grid header text
    quint32 Back = 0;       // window and entry-box background, grid cells
    quint32 Line = 0;       // underlines, frames, grid lines
    quint32 Selection = 0;  // selected grid cells
    quint32 Text = 0;       // text of boxes, check boxes, lists, grid cells
};

// Set once, by the login window, before it paints itself.
extern ThemeColours Theme;

// A system colour value as a QColor, and back.
QColor ToColor(quint32 value);
quint32 FromColor(const QColor &colour);
constexpr quint32 Rgb(int r, int g, int b)
{
    return static_cast<quint32>(b) * 65536u + static_cast<quint32>(g) * 256u + static_cast<quint32>(r);
}

// The number of colours the widget's screen shows: 2 to the power of its
// colour depth (capped at 2^32).
double ColourCount(const QWidget *widget);

// Chooses the theme: the grey scheme on screens of 256 colours or fewer,
// else the scheme "White".
void InitializeShade(double colourCount);

// Paints one window with Theme. A non-empty caption draws the black caption
// bar at the top of the window with the caption followed by " ...".
void ApplyTheme(QWidget *window, const QString &caption);

// Paints a window in a named scheme ("Yellow", "Normal", "Green",
// "DarkGreen", "Rose"; compared exactly). Any other name paints nothing and
// becomes "Yellow" in the caller's variable. In every case the (possibly
// replaced) name is stored as the session's colour scheme.
void ApplyColorScheme(QWidget *window, QString &scheme);

// The name ApplyColorScheme stored last.
QString LastColorScheme();

// The object name of the caption bar ApplyTheme puts on a window.
inline const char *const CaptionBarName = "qt_tarvo_captionbar";

// The caption bar's font: Tahoma 11 bold, or a metric-compatible face when
// Tahoma is not installed.
QString CaptionFontFamily();

} // namespace Globel

#pragma once
// What the main window computes apart from its widgets.
#include <QDate>
#include <QString>

namespace MainWindowLogic {

// The product banner that follows the firm name in the scrolling caption.
inline const char *const ProductBanner = "  TarvoLab  Pathology Laboratory System";

// The caption after one tick of the 500 ms timer. text = firm name followed
// by the banner. An empty caption becomes 80 blanks and the text; a caption
// equal to the text becomes caption, 30 blanks, caption, 30 blanks, firm;
// any other loses its first character.
QString NextCaption(const QString &caption, const QString &firmName);

// The system name of the day's wallpaper: "Wallpaper\" + dd + ".jpg".
QString WallpaperName(const QDate &day);

} // namespace MainWindowLogic

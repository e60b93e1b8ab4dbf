/*
 * Computes the scrolling caption and the day's wallpaper name without keeping state: the caller
 * passes the last caption back in.
 */
#include "core/MainWindowLogic.h"

namespace MainWindowLogic {

QString NextCaption(const QString &caption, const QString &firmName)
{
    const QString text = firmName + QLatin1String(ProductBanner);
    if (caption.isEmpty())
        return QString(80, QLatin1Char(' ')) + text;
    if (caption == text)
        return caption + QString(30, QLatin1Char(' ')) + caption + QString(30, QLatin1Char(' ')) + firmName;
    return caption.mid(1);
}

QString WallpaperName(const QDate &day)
{
    // Two digits, filled with a zero: the 7th gives "Wallpaper\07.jpg".
    return QStringLiteral("Wallpaper\\%1.jpg").arg(day.day(), 2, 10, QLatin1Char('0'));
}

} // namespace MainWindowLogic

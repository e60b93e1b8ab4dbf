/*
 * Converts between twips and pixels by the screen's logical dpi, and finds controls by walking the
 * widget tree. FindControl builds the full list through Controls on each call and takes the first
 * name that fits, so the order of Collect decides between duplicates.
 */
#include "platform/forms/Controls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Forms {

namespace {

bool IsOwnControl(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void Collect(const QObject *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        if (auto *w = qobject_cast<QWidget *>(child)) {
            // Skips the window's contents too, since the walk does not descend into it.
            if (w->isWindow())
                continue;  // another window (dialog, child screen's own window)
            if (IsOwnControl(w))
                out.append(w);
            // Descends even when w itself was left out, so a named control inside an unnamed
            // container is still found.
            Collect(w, out);
        }
    }
}

} // namespace

double LogicalDpi(const QWidget *widget)
{
    QScreen *screen = nullptr;
    if (widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = screen->logicalDotsPerInch();
    // A dpi of zero or less would make PixelsToTwips divide by zero or change sign.
    return dpi > 0 ? dpi : 96.0;
}

int TwipsToPixels(double twips, const QWidget *widget)
{
    // An inch has 1440 twips: 100 twips at 96 dpi are 6.67, rounded to 7 pixels.
    return static_cast<int>(std::lround(twips * LogicalDpi(widget) / 1440.0));
}

double PixelsToTwips(double pixels, const QWidget *widget)
{
    return pixels * 1440.0 / LogicalDpi(widget);
}

QWidget *FindControl(const QWidget *root, const QString &name)
{
    if (!root || name.isEmpty())
        return nullptr;
    for (QWidget *w : Controls(root))
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool IsNamed(const QWidget *control, const char *name)
{
    return control && control->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QList<QWidget *> Controls(const QWidget *root)
{
    QList<QWidget *> out;
    if (root)
        Collect(root, out);
    return out;
}

QString Tag(const QObject *control)
{
    return control ? control->property("tag").toString() : QString();
}

void SetTag(QObject *control, const QString &tag)
{
    if (control)
        control->setProperty("tag", tag);
}

} // namespace Forms

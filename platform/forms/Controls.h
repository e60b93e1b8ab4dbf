#pragma once
// Sizes in twips, controls by name, and the tag of a control.
//
// The system gives sizes and positions in twips: 15 twips are one pixel at
// 96 dpi, scaled by the screen's logical dpi. Controls are named by their
// objectName (the system's control name) and looked up without regard to
// case, as the generic savers and the F1/F3 look-ups pair them with columns.
#include <QList>
#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace Forms {

// Logical dots per inch of the screen the widget is on (the primary screen
// when widget is null or not shown), 96 when no screen is known.
double LogicalDpi(const QWidget *widget = nullptr);

// Twips to pixels (rounded to the nearest pixel) and back.
int TwipsToPixels(double twips, const QWidget *widget = nullptr);
double PixelsToTwips(double pixels, const QWidget *widget = nullptr);

// The child of root (at any depth) whose objectName equals name without
// regard to case; the first in the window's order of controls, or null.
QWidget *FindControl(const QWidget *root, const QString &name);

// Whether the control bears the name, without regard to case (false for
// no control).
bool IsNamed(const QWidget *control, const char *name);

template <class T>
T *FindControlAs(const QWidget *root, const QString &name)
{
    return qobject_cast<T *>(FindControl(root, name));
}

// Every named control of the window in the window's order of controls
// (creation order, depth first). Widgets Qt makes for itself (viewports,
// scroll bars, the line edit inside a combo box...) have no objectName or
// one beginning "qt_" and are left out.
QList<QWidget *> Controls(const QWidget *root);

// The control's tag: the dynamic property "tag" (empty when not set).
QString Tag(const QObject *control);
void SetTag(QObject *control, const QString &tag);

} // namespace Forms

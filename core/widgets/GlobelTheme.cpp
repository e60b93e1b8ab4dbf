/*
 * Paints windows and their controls, either from the shared Theme colours or by a named colour
 * scheme. InitializeShade fills Theme to suit a colour count, so it has to run before ApplyTheme,
 * which turns Theme into palettes and style sheets according to each control's kind.
 * ApplyColorScheme does not use Theme: it takes the window colour from kSchemes, records the
 * scheme's name in Settings and g_lastScheme, and styles the controls by its own rules. Both
 * replace a control's whole style sheet, so where both have styled the same control the later call
 * wins.
 */
#include "core/widgets/GlobelTheme.h"

#include "core/GlobelStartup.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"

#include <QFrame>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTableView>

#include <cmath>

namespace Globel {

// ApplyTheme copies these colours into the widgets, so a change here shows on an open window only
// after ApplyTheme has run on it again.
ThemeColours Theme;

namespace {
// Empty until ApplyColorScheme first runs; after that the name it settled on, which is Yellow when
// it was given an unknown one.
QString g_lastScheme;
}

// Red is in the lowest byte, then green, then blue, the reverse of the #rrggbb order: 0x0000FF is
// pure red and 0xFF0000 pure blue. Bits above the third byte are ignored.
QColor ToColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Goes the other way from ToColor; transparency is lost, as only red, green and blue are passed
// on.
quint32 FromColor(const QColor &c)
{
    return Rgb(c.red(), c.green(), c.blue());
}

double ColourCount(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen a depth of 32 is assumed, which leads InitializeShade to the full colours.
    const int depth = screen ? screen->depth() : 32;
    // A depth of 8 gives 256 and one of 24 gives 16777216. The result is a double because 2 to the
    // power 32 does not fit a 32-bit integer.
    return std::pow(2.0, std::min(depth, 32));
}

void InitializeShade(double colourCount)
{
    // 256 colours are a depth of 8 bits, so screens of that depth or less get only greys and
    // white.
    if (colourCount <= 256) {
        Theme.Header = Rgb(128, 128, 128);
        Theme.FixedText = Rgb(255, 255, 255);
        Theme.Back = Rgb(255, 255, 255);
        Theme.Line = Rgb(192, 192, 192);
        Theme.Selection = Rgb(192, 192, 192);
        return;  // Text keeps what it had
    }
    Theme.Header = Rgb(58, 110, 165);
    Theme.FixedText = Rgb(255, 255, 255);
    Theme.Back = Rgb(241, 247, 253);
    Theme.Line = Rgb(181, 204, 230);
    Theme.Selection = Rgb(230, 230, 230);
    Theme.Text = Rgb(0, 0, 0);
}

QString CaptionFontFamily()
{
    const QStringList families = QFontDatabase::families();
    // The order is the preference: the first name that is installed wins, and the system's general
    // font serves when none is.
    for (const char *name : {"Tahoma", "Wine Tahoma", "DejaVu Sans", "Verdana", "Liberation Sans"})
        if (families.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// ------------------------------------------------------------ control kinds

namespace {

using Forms::ControlKind;

// The kind of a control as the theme paints it: a line edit that carries an
// input mask is painted as a masked box.
ControlKind PaintedKind(QWidget *w)
{
    const ControlKind kind = Forms::KindOf(w);
    // The difference counts in ApplyColorScheme, where text and masked boxes get their font size
    // under different schemes; ApplyTheme paints the two alike.
    if (kind == ControlKind::Text && !static_cast<QLineEdit *>(w)->inputMask().isEmpty())
        return ControlKind::Masked;
    return kind;
}

// Inside a frame or picture box rather than directly on the window. Plain
// container widgets that only carry a layout do not count.
bool InsideFrame(QWidget *w, QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // The meta-object must be QFrame's own. Labels and table views derive from QFrame too, and
        // a qobject_cast would take them for frames.
        if (qobject_cast<QGroupBox *>(p) || p->metaObject() == &QFrame::staticMetaObject
            || Forms::KindOf(p) == ControlKind::Picture)
            return true;
    }
    return false;
}

QString Css(quint32 value)
{
    return ToColor(value).name();
}

// Naming the type keeps the rule from spreading to child widgets of other types, as bare
// declarations would. For QLabel and "color: white;" the result is "QLabel { color: white; }".
QString Sheet(const char *type, const QString &body)
{
    return QStringLiteral("%1 { %2 }").arg(QLatin1String(type), body);
}

// The nearest class that has a meta-object of its own, which is the name a type selector in a
// style sheet is matched against.
const char *TypeOf(QWidget *w)
{
    return w->metaObject()->className();
}

void SetWindowBackground(QWidget *window, const QColor &colour)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colour);
    window->setPalette(pal);
    // A child widget fills itself with its palette's Window colour only when this is on, and an
    // entry screen may be a child of an MDI sub-window.
    window->setAutoFillBackground(true);
}

void SetLineColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    // A plain line is drawn in WindowText and a raised or sunken one in the light and dark roles,
    // so setting them all gives one flat colour whatever the line's shadow style.
    for (auto role : {QPalette::WindowText, QPalette::Dark, QPalette::Light, QPalette::Mid, QPalette::Shadow})
        pal.setColor(role, colour);
    w->setPalette(pal);
}

// The caption bar: a black strip across the top of the window with the
// caption in the fixed-text colour, and a black outline round the window.
class CaptionBar : public QObject {
public:
    // The label is the parent of this object and a child of the window, so the filter is deleted
    // along with them and nobody has to keep a pointer to it.
    CaptionBar(QWidget *window, QLabel *label) : QObject(label), m_window(window), m_label(label)
    {
        window->installEventFilter(this);
    }
    void Place()
    {
        // The QPointer turns null when the window is destroyed, which comes before its children
        // are deleted.
        if (!m_window)
            return;
        // 300 twips are 20 pixels at 96 dots per inch. DrawCaptionBar widens the top margin by the
        // same 300, so the two numbers must change together.
        m_label->setGeometry(0, 0, m_window->width(), Forms::TwipsToPixels(300, m_window));
        m_label->raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            // No layout holds the label, so it has to be fitted to the window's width whenever
            // that may have changed.
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
                Place();
            else if (event->type() == QEvent::Paint) {
                QPainter painter(m_window);
                painter.setPen(Qt::black);
                // A one-pixel pen draws a rectangle one pixel wider and higher than the size
                // given. With a window 400 wide and an inset of 1 the outline covers columns 0 to
                // 399 and its right edge stays visible.
                const int inset = std::max(1, Forms::TwipsToPixels(15, m_window));
                painter.drawRect(0, 0, m_window->width() - inset, m_window->height() - inset);
            }
        }
        // False lets the window handle the event as well; true would suppress its own painting and
        // resizing.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QLabel *m_label;
};

void DrawCaptionBar(QWidget *window, const QString &caption)
{
    auto *label = window->findChild<QLabel *>(QLatin1String(CaptionBarName), Qt::FindDirectChildrenOnly);
    // The label is found again by its name, so a second call only renews the text and the look. If
    // the margin were widened on each call, the content would move down another 300 twips every
    // time.
    if (!label) {
        label = new QLabel(window);
        label->setObjectName(QLatin1String(CaptionBarName));
        auto *bar = new CaptionBar(window, label);
        QMargins m = window->contentsMargins();
        m.setTop(m.top() + Forms::TwipsToPixels(300, window));
        window->setContentsMargins(m);
        bar->Place();
    }
    QFont font(CaptionFontFamily());
    font.setPointSize(11);
    font.setBold(true);
    font.setItalic(false);
    label->setFont(font);
    label->setText(caption + QStringLiteral(" ..."));
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: %1; padding-left: %2px; }")
                             .arg(Css(Theme.FixedText))
                             .arg(Forms::TwipsToPixels(60, window)));
    label->show();
    label->raise();

    // No border: a window of its own loses its frame; a child screen keeps
    // the frame of its MDI sub-window (its close box lives there).
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint)
        && !qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        // Qt hides a window whose flags change, so one that was visible is shown again and one not
        // yet shown stays hidden.
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible)
            window->show();
    }
}

void CutGridToWholeRows(QTableView *grid)
{
    // A visible header counts as one row. Past this test the model has at least one row, so
    // rowHeight(0) below has a row to measure.
    if (!grid->model() || grid->model()->rowCount() + (grid->horizontalHeader()->isVisible() ? 1 : 0) <= 1)
        return;
    const int rowHeight = grid->horizontalHeader()->isVisible() && grid->horizontalHeader()->height() > 0
                              ? grid->horizontalHeader()->height()
                              : grid->rowHeight(0);
    if (rowHeight <= 0)
        return;
    // The whole-number division drops the cut-off row: with rows 20 high, a grid of 310 shrinks to
    // 300. A grid lower than one row gives 0 and is left alone.
    const int height = rowHeight * (grid->height() / rowHeight);
    if (height > 0 && height != grid->height())
        grid->resize(grid->width(), height);
}

} // namespace

void ApplyTheme(QWidget *window, const QString &caption)
{
    if (!window)
        return;
    SetWindowBackground(window, ToColor(Theme.Back));
    if (!caption.isEmpty())
        DrawCaptionBar(window, caption);

    const QString back = Css(Theme.Back), text = Css(Theme.Text), line = Css(Theme.Line);
    const QString header = Css(Theme.Header), fixed = Css(Theme.FixedText), sel = Css(Theme.Selection);
    for (QWidget *w : Forms::Controls(window)) {
        switch (PaintedKind(w)) {
        case ControlKind::Text:
        case ControlKind::Masked:
            // Text, masked and memo boxes, trees and grids inside a frame keep their look; labels,
            // check boxes, lists, pictures and lines are painted wherever they lie.
            if (InsideFrame(w, window))
                break;
            w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1; color: %2; border: none; "
                                                             "border-bottom: 1px solid %3;")
                                                  .arg(back, text, line)));
            break;
        case ControlKind::Memo:
            if (InsideFrame(w, window))
                break;
            w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1; color: black; "
                                                             "border: 1px solid %2;")
                                                  .arg(line, header)));
            break;
        case ControlKind::Label:
            if (w->isHidden())
                break;  // invisible labels are left as designed
            // A filled label is a heading when bold and an underlined field when not. A
            // see-through one gets only a text colour, so that what lies behind it still shows.
            if (w->autoFillBackground()) {
                if (w->font().bold())
                    w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1; color: white;").arg(header)));
                else
                    w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1; color: black; "
                                                                     "border-bottom: 1px solid %2;")
                                                          .arg(back, line)));
            } else {
                w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("color: %1;").arg(text)));
            }
            break;
        case ControlKind::Check:
        case ControlKind::List:
            w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1; color: %2;").arg(back, text)));
            break;
        case ControlKind::Picture:
            w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("background-color: %1;").arg(header)));
            w->setAutoFillBackground(true);
            break;
        case ControlKind::TreeView:
            if (InsideFrame(w, window))
                break;
            w->setStyleSheet(Sheet(TypeOf(w), QStringLiteral("border: 1px solid %1;").arg(line)));
            break;
        case ControlKind::Grid:
        case ControlKind::Table: {
            if (InsideFrame(w, window))
                break;
            auto *grid = static_cast<QTableView *>(w);
            CutGridToWholeRows(grid);
            // Written out in full, not through Sheet, because header sections and the corner
            // button need selectors of their own.
            w->setStyleSheet(
                QStringLiteral("QTableView { border: 1px solid %1; background-color: %2; color: %3; "
                               "gridline-color: %1; selection-background-color: %4; selection-color: black; }"
                               " QHeaderView::section { background-color: %5; color: %6; border: 1px solid %1; }"
                               " QTableCornerButton::section { background-color: %5; border: 1px solid %1; }")
                    .arg(line, back, text, sel, header, fixed));
            break;
        }
        case ControlKind::Line:
            SetLineColour(w, ToColor(Theme.Line));
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------- colour schemes

namespace {

struct Scheme {
    const char *name;
    quint32 window;
};

// Names must match exactly, capitals included. An entry here gives a scheme only its window
// colour; its font sizes and text colours are chosen by name in ApplyColorScheme.
const Scheme kSchemes[] = {
    {"Yellow", Rgb(252, 235, 201)}, {"Normal", Rgb(224, 224, 224)}, {"Green", Rgb(213, 227, 230)},
    {"DarkGreen", Rgb(180, 205, 209)}, {"Rose", Rgb(255, 0, 255)},
};

void SetFontSize(QWidget *w, int points)
{
    // Works on a copy of the present font, so family, weight and slant stay and only the size
    // changes.
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

void Background(QWidget *w, const QColor &colour, const QString &textColour = QString())
{
    // An MDI area paints the space behind its sub-windows with its own brush, so the colour goes
    // there and not into a style sheet; textColour has no part in it.
    if (auto *area = qobject_cast<QMdiArea *>(w)) {
        area->setBackground(colour);
        return;
    }
    QString body = QStringLiteral("background-color: %1;").arg(colour.name());
    if (!textColour.isEmpty())
        body += QStringLiteral(" color: %1;").arg(textColour);
    w->setStyleSheet(Sheet(TypeOf(w), body));
}

} // namespace

void ApplyColorScheme(QWidget *window, QString &scheme)
{
    const Scheme *found = nullptr;
    for (const Scheme &s : kSchemes)
        if (scheme == QLatin1String(s.name))
            found = &s;
    // An unknown name becomes Yellow in the caller's variable and in the settings, but this call
    // returns without painting; the colours appear only when it is called again.
    if (!found) {
        scheme = QStringLiteral("Yellow");
        g_lastScheme = scheme;
        Settings.Colour = scheme;
        return;
    }
    g_lastScheme = scheme;
    Settings.Colour = scheme;
    // With a null window the call just records the scheme.
    if (!window)
        return;
    const QString name = scheme;
    const QColor windowColour = ToColor(found->window);
    SetWindowBackground(window, windowColour);
    const QColor headerBlue = ToColor(Rgb(192, 192, 255));
    const bool yellow = name == QLatin1String("Yellow"), normal = name == QLatin1String("Normal");
    const bool green = name == QLatin1String("Green"), dark = name == QLatin1String("DarkGreen");
    const bool rose = name == QLatin1String("Rose");
    const QString otherText = yellow ? QStringLiteral("#0000ff") : QStringLiteral("black");

    for (QWidget *w : Forms::Controls(window)) {
        const ControlKind kind = PaintedKind(w);
        // Rose has its own pair of colours, and its continue bypasses the switch, so under it font
        // sizes stay as they are.
        if (rose) {
            if (kind == ControlKind::Picture)
                Background(w, windowColour);
            else
                Background(w, ToColor(2));
            continue;
        }
        // Inside this switch continue means the control is finished, while break leads on to the
        // shared Background call after it.
        switch (kind) {
        case ControlKind::Text:
        case ControlKind::Memo:
            Background(w, Qt::white);
            // The size of 10 points goes to text and memo boxes under Yellow, Normal and Green, to
            // masked boxes under Green alone, and to grids under Yellow and Normal.
            if (!dark)
                SetFontSize(w, 10);
            continue;
        case ControlKind::Masked:
            Background(w, Qt::white);
            if (green)
                SetFontSize(w, 10);
            continue;
        case ControlKind::Grid:
            // Only the headings get a colour. The new sheet replaces the one ApplyTheme may have
            // set, so borders and cell colours from there are gone.
            w->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(headerBlue.name()));
            if (yellow || normal)
                SetFontSize(w, 10);
            continue;
        case ControlKind::Picture:
            Background(w, windowColour, yellow ? QStringLiteral("#0000ff") : QString());
            // The box has the window's colour, and without its frame it blends into the window.
            if (auto *frame = qobject_cast<QFrame *>(w))
                frame->setFrameShape(QFrame::NoFrame);
            continue;
        case ControlKind::Label:
            // Under Yellow and Normal the label of this name keeps its look; under Green and
            // DarkGreen it is painted like the other labels.
            if ((yellow || normal) && w->objectName().compare(QLatin1String("LBLSHADE"), Qt::CaseInsensitive) == 0)
                continue;
            break;
        default:
            break;
        }
        // Reached by labels, check boxes, lists and the kinds without a case above: the window's
        // colour, with blue text under Yellow and black otherwise.
        Background(w, windowColour, otherText);
    }
}

QString LastColorScheme()
{
    return g_lastScheme;
}

} // namespace Globel

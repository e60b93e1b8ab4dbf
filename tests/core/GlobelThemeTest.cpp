/*
 * Checks the colours that the theme and the named colour schemes give to a small sample window,
 * mostly by reading pixels from the rendered widgets rather than trusting style sheets.
 * InitializeShade fills the global Theme from a number of colours, and ApplyTheme then paints a
 * window from it, so the painting tests call them in that order. Theme is shared by all tests in
 * the program, which is why each test sets it before relying on it. ApplyColorScheme takes a
 * scheme name instead and remembers the last one used.
 */
#include "core/widgets/GlobelTheme.h"

#include "platform/forms/Controls.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using Globel::Rgb;
using Globel::Theme;

namespace {

// grab() renders the widget with its children into a pixmap, so a pixel can be read even before
// the window is shown. The coordinates are relative to the widget itself, not to its window.
QColor PixelAt(QWidget *w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

// A screen laid out by position, as the system's screens are.
struct Screen {
    // Owns every control below through Qt's parent and child relation, so the raw pointers are
    // valid just as long as the Screen and must not be deleted separately.
    QWidget window;
    QLineEdit *box;
    QLineEdit *framedBox;
    QPlainTextEdit *memo;
    QLabel *transparent;
    QPushButton *button;
    QTableWidget *grid;
    Screen()
    {
        window.resize(600, 400);
        box = new QLineEdit(&window);
        box->setObjectName("Txt_Patient");
        box->setGeometry(20, 40, 200, 24);
        auto *frame = new QGroupBox(&window);
        frame->setObjectName("Frame1");
        frame->setGeometry(300, 40, 250, 100);
        framedBox = new QLineEdit(frame);
        framedBox->setObjectName("Txt_Inner");
        framedBox->setGeometry(10, 30, 200, 24);
        memo = new QPlainTextEdit(&window);
        memo->setObjectName("Txt_Remarks");
        memo->setGeometry(20, 80, 200, 60);
        transparent = new QLabel("Name", &window);
        transparent->setObjectName("Label1");
        button = new QPushButton("&Save", &window);
        button->setObjectName("Cmd_Save");
        button->setGeometry(20, 300, 100, 30);
        grid = new QTableWidget(5, 3, &window);
        grid->setObjectName("Grd_Test");
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(Forms::TwipsToPixels(300));
        // The minimum row height otherwise comes from the style and could keep the rows taller
        // than 300 twips, which would upset the whole-row height checked in
        // PaintsEachControlByKind.
        grid->verticalHeader()->setMinimumSectionSize(1);
        grid->setGeometry(250, 160, 300, Forms::TwipsToPixels(1000));
    }
};

} // namespace

TEST(Theme, ChosenByColourCount)
{
    struct Case {
        double colours;
        quint32 header, back, line, selection, text;
    };
    const Case cases[] = {
        {256, 8421504, 16777215, 12632256, 12632256, 12345},  // text keeps what it had
        {65536, 10841658, 16644081, 15125685, 15132390, 0},
        {16777216, 10841658, 16644081, 15125685, 15132390, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colours);
        // Theme is reset so that no case sees colours of the one before. The odd Text value then
        // shows whether InitializeShade wrote Text: 256 colours leave 12345, the larger counts set
        // 0.
        Theme = Globel::ThemeColours{};
        Theme.Text = 12345;
        Globel::InitializeShade(c.colours);
        EXPECT_EQ(Theme.Header, c.header);
        EXPECT_EQ(Theme.FixedText, 16777215u);
        EXPECT_EQ(Theme.Back, c.back);
        EXPECT_EQ(Theme.Line, c.line);
        EXPECT_EQ(Theme.Selection, c.selection);
        EXPECT_EQ(Theme.Text, c.text);
    }
    // Red is in the lowest byte: 58 + 110 * 256 + 165 * 65536 = 10841658. Both directions are
    // checked, since reading the bytes in the opposite order would swap red and blue.
    EXPECT_EQ(Globel::ToColor(10841658), QColor(58, 110, 165));
    EXPECT_EQ(Globel::FromColor(QColor(58, 110, 165)), 10841658u);
}

TEST(Theme, PaintsEachControlByKind)
{
    Globel::InitializeShade(65536);
    Screen s;
    // Taken before ApplyTheme, as the expected colour of a control that the theme must not touch.
    const QColor before = PixelAt(s.framedBox, 5, 5);
    Globel::ApplyTheme(&s.window, "Booking");
    s.window.show();

    EXPECT_EQ(PixelAt(s.box, 5, 5), QColor(241, 247, 253));                     // background Back
    EXPECT_EQ(PixelAt(s.box, 5, s.box->height() - 1), QColor(181, 204, 230));    // underline in Line
    EXPECT_EQ(PixelAt(s.framedBox, 5, 5), before);                               // inside a frame: left alone
    EXPECT_EQ(PixelAt(s.memo, 10, 10), QColor(181, 204, 230));                   // multi-line: background Line
    EXPECT_EQ(PixelAt(&s.window, 300, 370), QColor(241, 247, 253));               // window background
    EXPECT_TRUE(s.button->styleSheet().isEmpty());                               // buttons as designed
    // The grid is cut to whole rows: 1000 twips of 300-twip rows become 900.
    EXPECT_EQ(s.grid->height(), 3 * Forms::TwipsToPixels(300));

    // The caption bar: black, 300 twips high, the caption followed by " ...".
    auto *bar = s.window.findChild<QLabel *>(Globel::CaptionBarName);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), "Booking ...");
    EXPECT_EQ(bar->height(), Forms::TwipsToPixels(300));
    EXPECT_EQ(bar->width(), s.window.width());
    EXPECT_TRUE(bar->font().bold());
    EXPECT_EQ(bar->font().pointSize(), 11);
    // Sampled near the right edge, clear of the caption text, which also shows that the bar
    // reaches across the window.
    EXPECT_EQ(PixelAt(&s.window, s.window.width() - 3, 3), QColor(Qt::black));
    EXPECT_EQ(Forms::FindControl(&s.window, Globel::CaptionBarName), nullptr);  // not one of the controls

    // Painting again repeats the painting without a second bar.
    Globel::ApplyTheme(&s.window, "Booking");
    EXPECT_EQ(s.window.findChildren<QLabel *>(Globel::CaptionBarName).size(), 1);
}

TEST(Theme, EmptyCaptionDrawsNoBar)
{
    Globel::InitializeShade(256);
    Screen s;
    Globel::ApplyTheme(&s.window, "");
    EXPECT_EQ(s.window.findChild<QLabel *>(Globel::CaptionBarName), nullptr);
    EXPECT_FALSE(s.window.windowFlags() & Qt::FramelessWindowHint);
    s.window.show();
    EXPECT_EQ(PixelAt(s.box, 5, 5), QColor(255, 255, 255));
}

TEST(ColorScheme, NamedSchemes)
{
    struct Case {
        const char *name;
        QColor window;
        QColor label;  // a label, "as any other control" in most schemes
    };
    const Case cases[] = {
        {"Yellow", QColor(252, 235, 201), QColor(252, 235, 201)},
        {"Normal", QColor(224, 224, 224), QColor(224, 224, 224)},
        {"Green", QColor(213, 227, 230), QColor(213, 227, 230)},
        {"DarkGreen", QColor(180, 205, 209), QColor(180, 205, 209)},
        {"Rose", QColor(255, 0, 255), QColor(2, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        // A named QString is needed because ApplyColorScheme may rewrite its argument; a known
        // name must come back unchanged.
        QString name = c.name;
        Globel::ApplyColorScheme(&s.window, name);
        s.window.show();
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(Globel::LastColorScheme(), c.name);
        EXPECT_EQ(PixelAt(&s.window, 300, 370), c.window);
        EXPECT_EQ(PixelAt(s.transparent, s.transparent->width() - 2, 1), c.label);
        const QColor boxColour = PixelAt(s.box, 5, 5);
        EXPECT_EQ(boxColour, QString(c.name) == "Rose" ? QColor(2, 0, 0) : QColor(Qt::white));
    }
}

TEST(ColorScheme, UnknownNamePaintsNothingAndBecomesYellow)
{
    // Names are matched with regard to case, so "yellow" is as unknown as "Blue". The caller's
    // name and the remembered scheme become "Yellow", yet this call paints nothing.
    for (const char *unknown : {"yellow", "", "Blue"}) {
        SCOPED_TRACE(unknown);
        Screen s;
        s.window.show();
        const QColor before = PixelAt(&s.window, 300, 370);
        QString name = unknown;
        Globel::ApplyColorScheme(&s.window, name);
        EXPECT_EQ(name, "Yellow");
        EXPECT_EQ(Globel::LastColorScheme(), "Yellow");
        EXPECT_EQ(PixelAt(&s.window, 300, 370), before);
        EXPECT_TRUE(s.box->styleSheet().isEmpty());
    }
}

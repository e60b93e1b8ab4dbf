/*
 * Checks how histogram curves are decoded from the message text of each analyser model, how they
 * are scaled and drawn, and how the finished pictures are shared. The decoder tests build small
 * texts by hand in each model's layout and compare points and thresholds. The later tests go
 * through SetGraph and Cls_TestValues, whose last loaded pictures CellModule keeps and writes to
 * Grp.Tmp on request. CellModule and the settings are global, so the last test resets them.
 */
#include "analyser/CellModule.h"
#include "analyser/Cls_TestValues.h"
#include "analyser/Histograms.h"

#include "core/GlobelStartup.h"
#include "link/CellText.h"
#include "tests/support/TestProgramFolder.h"
#include "PtyAnalyser.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace Histogram;

namespace {

// A stored M60 text ending in a WBC curve of the given characters.
QString WithWbcCurve(const QByteArray &bytes)
{
    // Latin-1 turns each byte into exactly one character, so codes above 127 keep their value as
    // curve heights.
    return QStringLiteral("RESULTS 60 SID 1") + QString::fromLatin1(QByteArray("WBCGP ") + bytes);
}

// The colours of a picture, as names.
QSet<QString> Colours(const QImage &image)
{
    // A set of exact colours also exposes blended edge pixels: smoothed lines would add greys and
    // fail the comparisons below.
    QSet<QString> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.insert(QColor(image.pixel(x, y)).name());
    return out;
}

QVector<double> V(std::initializer_list<double> l)
{
    return QVector<double>(l);
}

} // namespace

TEST(Histograms, M60CurvesAreOneCharacterPerPoint)
{
    // A blank is code 32 and would give a height of 2, yet a curve of blanks counts as no data.
    // Without data the result is ten zeros: nine leading points and the closing one.
    EXPECT_EQ(DecodeM60(WithWbcCurve(QByteArray(128, ' ')), "WBCGP ").points, QVector<double>(10, 0));
    EXPECT_EQ(DecodeM60("no curve here", "WBCGP ").points, QVector<double>(10, 0));
    EXPECT_EQ(DecodeM60(WithWbcCurve("abcde"), "WBCGP ").points, QVector<double>(10, 0));  // five or fewer

    const Curve hundred = DecodeM60(WithWbcCurve(QByteArray(100, 'x')), "WBCGP ");
    // Nine leading points, the characters less the last five, and a closing zero: 100 characters
    // give 9 + 95 + 1 = 105 points. The first plotted height is 120 - 30 = 90.
    ASSERT_EQ(hundred.points.size(), 9 + 95 + 1);
    EXPECT_EQ(hundred.points[9], 'x' - 30);
    EXPECT_EQ(hundred.points.last(), 0);

    // The marker in any case; at most 128 characters are read; codes below
    // 30 count as 0.
    const Curve c = DecodeM60(QString::fromLatin1("wbcgp " + QByteArray(1, char(130)) + QByteArray(1, char(20))
                                                 + QByteArray(200, 'A')),
                              "WBCGP ");
    // Of the 202 characters 128 are read and 123 plotted, giving 133 points. Code 130 becomes 100;
    // code 20 would be -10 and is held at 0.
    ASSERT_EQ(c.points.size(), 9 + 123 + 1);
    EXPECT_EQ(c.points[9], 100);
    EXPECT_EQ(c.points[10], 0);
    EXPECT_EQ(PointX(StyleOf("M60", Wbc).x, 132), 265);

    // The value 100 is drawn at 125, 125 and 300.
    EXPECT_EQ(PointY(StyleOf("M60", Wbc), 100), -125);
    EXPECT_EQ(PointY(StyleOf("M60", Rbc), 100), -125);
    EXPECT_EQ(PointY(StyleOf("M60", Plt), 100), -300);
}

TEST(Histograms, DecodersOfTheOtherModels)
{
    // XP100: hexadecimal pairs; 31 x 2.5 = 77.5 is drawn at the even 78.
    const QString xp = QStringLiteral("xx\x02" "D2") + "1F0A" + QString(96, '0') + "FF";
    const Curve xpWbc = DecodeXP100(xp, Wbc);
    // 1F, 0A and 48 zero pairs make 50 points, and a closing zero makes 51. The FF after them is
    // already the first RBC point.
    ASSERT_EQ(xpWbc.points.size(), 51);
    EXPECT_EQ(xpWbc.points[0], 31);
    EXPECT_EQ(xpWbc.points[1], 10);
    EXPECT_EQ(xpWbc.points[50], 0);
    EXPECT_EQ(DecodeXP100(xp, Rbc).points[0], 255);
    EXPECT_EQ(DecodeXP100(xp, Plt).points, QVector<double>(36, 0));  // no STX D3
    EXPECT_EQ(PointY(StyleOf("XP100", Wbc), 31), -78);

    // Base64: padding and other characters play no part.
    for (const char *text : {"AQID", "AQID==", "AQ ID\r\n="})
        EXPECT_EQ(DecodeBase64Curve(QString::fromLatin1(text)).points, V({1, 2, 3, 0})) << text;
    // A lone pair without padding still gives its byte: '/' is 63 and 'w' is 48, so 63 x 4 + 48 /
    // 16 = 255. Each number is followed by a line break.
    EXPECT_EQ(ConvertBase64ToDecimal("/w"), "255\r\n");
    const QString bc = QStringLiteral("OBX|^WBC Histogram. Binary^99MRC||^Application^Octer-stream^Base64^AQID=||||||F");
    EXPECT_EQ(Decode("BC5150", bc, Wbc).points, V({1, 2, 3, 0}));
    EXPECT_TRUE(Decode("BC5150", bc, Rbc).points.isEmpty());  // no marker: axes only
    // Unlike M60, these models give no points at all when the marker or the end of the data is
    // absent.
    EXPECT_TRUE(Decode("NR3H", "^WBCHistogram||AQID", Wbc).points.isEmpty());  // no end

    // M18: the lists and thresholds at twice their numbers, halves to even.
    const QString m18 = QStringLiteral("WBC CURVE;1;2;3;WBC THRESHOLDS;10;20;30.5;RBC CURVE;4;5;RBC THRESHOLDS;7;x;"
                                       "PLT CURVE;6;PLT THRESHOLDS;12.25ALARMS;");
    const Curve m18Wbc = DecodeM18(m18, Wbc);
    EXPECT_EQ(m18Wbc.points, V({1, 2, 3, 0}));
    EXPECT_EQ(m18Wbc.thresholds, QVector<int>({20, 40, 61}));
    EXPECT_EQ(DecodeM18(m18, Rbc).thresholds, QVector<int>({14, 0}));  // not a number: 0
    // 12.25 doubled is 24.5, which goes to the even 24. The number also ends where ALARMS begins,
    // without a semicolon.
    EXPECT_EQ(DecodeM18(m18, Plt).thresholds, QVector<int>({24}));
    EXPECT_EQ(StyleOf("M18", Rbc).k, 1.25);
    EXPECT_EQ(StyleOf("M18", Rbc).fill, QColor(255, 0, 0));
    EXPECT_EQ(StyleOf("M18", Plt).k, 2.25);
    EXPECT_EQ(StyleOf("M18", Plt).fill, QColor(255, 255, 0));

    // C19: 768-character blocks and thresholds at fixed characters.
    QString c19(2500, QLatin1Char('0'));
    // Positions are counted from 1, so one is subtracted for QString.
    auto put = [](QString &s, int at, const char *text) { s.replace(at - 1, int(strlen(text)), QLatin1String(text)); };
    put(c19, 162, "001002");
    put(c19, 930, "010");
    put(c19, 1698, "100");
    // Eight three-digit thresholds in a row: the first four belong to WBC, the next two to RBC and
    // the last two to PLT. The curve blocks start at 162, 930 and 1698, 768 characters apart,
    // which is 256 points of three digits.
    put(c19, 122, "012034056078090100110120");
    const Curve c19Wbc = DecodeC19("C19", c19, Wbc);
    ASSERT_EQ(c19Wbc.points.size(), 256);
    EXPECT_EQ(c19Wbc.points.mid(0, 3), V({1, 2, 0}));
    EXPECT_EQ(c19Wbc.thresholds, QVector<int>({12, 34, 56, 78}));
    EXPECT_EQ(DecodeC19("BC36", c19, Rbc).points[0], 10);
    EXPECT_EQ(DecodeC19("C19", c19, Rbc).thresholds, QVector<int>({90, 100}));
    EXPECT_EQ(DecodeC19("C19", c19, Plt).points[0], 100);
    EXPECT_EQ(DecodeC19("C19", c19, Plt).thresholds, QVector<int>({110, 120}));
    // This model reads its thresholds nine characters earlier, from 113: three groups of zeros,
    // then the 012 at 122.
    EXPECT_EQ(DecodeC19("C19-J", c19, Wbc).thresholds, QVector<int>({0, 0, 0, 12}));
    // In this layout the blocks follow 100 leading characters in the order PLT, RBC, WBC, the
    // reverse of the one above.
    QString bc23 = QString(100, QLatin1Char('0')) + QString(768, QLatin1Char('7')) + "005" + QString(765, '0')
                   + "009" + QString(765, '0');
    EXPECT_EQ(DecodeC19("BC23", bc23, Wbc).points[0], 9);
    EXPECT_EQ(DecodeC19("BC23", bc23, Rbc).points[0], 5);
    EXPECT_EQ(DecodeC19("BC23", bc23, Plt).points[0], 777);
    EXPECT_EQ(DecodeC19("BC23", "short", Plt).points, QVector<double>(256, 0));

    // NK: items from 0, 256 and 512 after the at sign.
    QStringList nk;
    for (int i = 0; i < 700; ++i)
        nk << QString::number(i % 50);
    const Curve nkRbc = Decode("NK", "head@" + nk.join(';'), Rbc);
    // Items 256 to 384 make 129 points, with no closing zero added; their values are the index
    // modulo 50, so 6 comes first and 34 last.
    ASSERT_EQ(nkRbc.points.size(), 129);
    EXPECT_EQ(nkRbc.points[0], 256 % 50);
    EXPECT_EQ(nkRbc.points[128], (256 + 128) % 50);

    // Alfa: the "<v>" list and the thresholds of the "<hgdata>" text.
    const QString alfa = QStringLiteral("<n>WBC<m>X</m><k>a</k><w>b</w><d>30</d><d>40</d><d>50.5</d><hgdata>"
                                        "<v> 5 10\r15  </v>tail");
    const Curve alfaWbc = DecodeAlfa(alfa, "<n>WBC<m>", Wbc, false);
    EXPECT_EQ(alfaWbc.points, V({5, 10, 15}));
    // Thresholds are tripled and halves go to even: 50.5 x 3 = 151.5 becomes 152. Read as RBC, the
    // same block yields just its first threshold.
    EXPECT_EQ(alfaWbc.thresholds, QVector<int>({90, 120, 152}));
    EXPECT_EQ(DecodeAlfa(alfa, "<n>WBC<m>", Rbc, false).thresholds, QVector<int>({90}));
}

TEST(Histograms, PicturesAreWhiteWithBlackLinesAndTheCurvesFillColour)
{
    // Code 90 is a height of 60, so the curve is flat and leaves a large area to fill. At 128
    // characters each curve has the full length that is read and does not run into the next
    // marker.
    QByteArray curve(128, char(30 + 60));
    const QString message = QString::fromLatin1("RESULTS WBCGP " + curve + "RBCGP " + curve + "PLTGP " + curve);
    const QString colours[] = {"#00ff00", "#ff0000", "#ffff00"};
    for (int c = Wbc; c <= Plt; ++c) {
        const QImage filled = SetGraph("M60", message, c, true);
        EXPECT_EQ(filled.size(), QSize(171, 151));
        EXPECT_EQ(Colours(filled), QSet<QString>({"#ffffff", "#000000", colours[c - 1]})) << c;
        EXPECT_EQ(Colours(SetGraph("M60", message, c, false)), QSet<QString>({"#ffffff", "#000000"})) << c;
    }
    // A curve without data still shows its axes.
    const QImage empty = SetGraph("BC5150", QString(), Wbc, true);
    EXPECT_EQ(Colours(empty), QSet<QString>({"#ffffff", "#000000"}));
    // The picture reads back from its BMP bytes.
    const QImage back = QImage::fromData(CellModule::BmpBytes(empty), "BMP");
    EXPECT_EQ(back.size(), QSize(171, 151));
    // QImage equality takes the pixel format into account, and the BMP reader may choose another
    // one, so the format is matched first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), empty);
}

TEST(Histograms, CellModuleKeepsTheLastPicturesAndHandsThemOverThroughGrpTmp)
{
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    CellModule::Reset();
    const QString file = folder.FilePath("Grp.Tmp");
    // With no picture loaded there is neither a path nor a file; the file is written on request,
    // not at loading.
    EXPECT_EQ(CellModule::WbcGraphFile(), "");
    EXPECT_FALSE(QFile::exists(file));

    const QString stored = CellText::Convert(QString::fromLatin1(AnalyserMessages::Full("00042"))).values;
    Cls_TestValues values{"M60"};
    values.LoadValues(stored, false);
    ASSERT_TRUE(values.HasGraphs());
    EXPECT_EQ(CellModule::PltGraphFile(), file);
    QFile grp(file);
    ASSERT_TRUE(grp.open(QIODevice::ReadOnly));
    EXPECT_EQ(grp.readAll(), CellModule::BmpBytes(values.PltGraph()));
    grp.close();
    // A hand-over file that cannot be written: no path, and why.
    ASSERT_TRUE(QFile::remove(file));
    // A folder of the same name blocks the file even for a user who may write anywhere, which a
    // read-only flag would not.
    ASSERT_TRUE(QDir(folder.Path()).mkdir("Grp.Tmp"));
    QString error;
    EXPECT_EQ(CellModule::WbcGraphFile(&error), "");
    EXPECT_FALSE(error.isEmpty());

    // A model without histograms leaves the pictures as they were.
    Cls_TestValues hb5p{"HB5P"};
    hb5p.LoadValues(stored, false);
    EXPECT_FALSE(hb5p.HasGraphs());
    EXPECT_EQ(CellModule::WbcGraph(), values.WbcGraph());

    // The fill switch: the screen's reader when installed, else the setting.
    Globel::Settings.FillHistoGraph = 1;
    Cls_TestValues bySetting{"M60"};
    // Loading without the second argument leaves filling to the switch: the setting of 1 gives
    // green, then the installed reader's false wins over that same setting.
    bySetting.LoadValues(stored);
    EXPECT_TRUE(Colours(bySetting.WbcGraph()).contains("#00ff00"));
    CellModule::SetFillSwitchReader([] { return false; });
    Cls_TestValues byScreen{"M60"};
    byScreen.LoadValues(stored);
    EXPECT_FALSE(Colours(byScreen.WbcGraph()).contains("#00ff00"));
    CellModule::SetFillSwitchReader({});
    Globel::Settings.FillHistoGraph = 0;
    // Each collection keeps its own pictures.
    EXPECT_NE(bySetting.WbcGraph(), byScreen.WbcGraph());
    // The collection loaded last supplies the shared pictures.
    EXPECT_EQ(CellModule::WbcGraph(), byScreen.WbcGraph());
    CellModule::Reset();
}

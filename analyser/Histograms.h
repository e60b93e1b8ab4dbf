#pragma once
// The WBC, RBC and PLT histograms of a stored analyser message: where each
// model keeps its curves, how their points and threshold lines are decoded,
// and the one drawing of a curve on a white 171 x 151 picture.
//
// Decoding is pure: a model's decoder turns the message into points and
// thresholds, never failing (missing data gives zero points or none). The
// renderer draws them in the model's user coordinates:
//
//     QImage wbc = Histogram::SetGraph("M60", storedText, 1, fill);
#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

namespace Histogram {

// The drawing surface: 2565 x 2265 twips.
constexpr int SurfaceWidth = 171;
constexpr int SurfaceHeight = 151;

// Curve numbers.
constexpr int Wbc = 1;
constexpr int Rbc = 2;
constexpr int Plt = 3;

// The decoded data of one curve: the point values in order and the x of
// each threshold line (already scaled and rounded).
struct Curve {
    QVector<double> points;
    QVector<int> thresholds;
};

// How one curve of a model is drawn.
enum class XRule { OnePlusTwoI, FourI, OnePlusThreeI, OnePlusFourI, TwoPointSevenI, IPlusOne };
struct Style {
    int left = -10, width = 280, top = -340, height = 350;
    XRule x = XRule::OnePlusTwoI;
    double k = 1;
    QColor fill;
    bool closing = false;
};

// Whether the model draws histograms ("NK7222", "HB5P", "KX21" and unknown
// codes do not).
bool HasHistograms(const QString &model);
Style StyleOf(const QString &model, int curve);
// The x of point i under a rule, and the y a value is drawn at:
// -(k x value), a half rounding to the even neighbour.
int PointX(XRule rule, int i);
int PointY(const Style &style, double value);

// The points and thresholds of one curve of the message.
Curve Decode(const QString &model, const QString &message, int curve);

// Draws one curve: the fill lines (when fill), the curve from the origin,
// the closing line, the dotted thresholds and the axes. A half rounds to
// the even neighbour.
QImage Draw(const Style &style, const Curve &curve, bool fill);

// Decode and Draw for one curve of a model.
QImage SetGraph(const QString &model, const QString &message, int curve, bool fill);

// ------------------------------------------------------------ per model

Curve DecodeM60(const QString &message, const QString &marker);
Curve DecodeM18(const QString &message, int curve);
Curve DecodeXP100(const QString &message, int curve);
Curve DecodeNK(const QString &textAfterAt, int curve);
Curve DecodeNK6550(const QString &block, int curve);
Curve DecodeAlfa(const QString &message, const QString &marker, int curve, bool bdAlfa);
Curve DecodeBase64Curve(const QString &data);
Curve DecodeC19(const QString &model, const QString &message, int curve);

// ------------------------------------------------------ search routines

// From the first start (exact case; the whole message when missing): the
// text between the first ";" at or after it and the first end after it; ""
// when end is missing or stands before that ";".
QString CurveValue(const QString &message, const QString &start, const QString &end);
// The text between the end of the first start and the first end (exact
// case); "0" when either is missing or end does not follow start.
QString FindBetweenValue(const QString &message, const QString &start, const QString &end);
// The "<v>" list after the marker, its first character and last two cut,
// blanks made ";" ("" when shorter than four characters or missing); the
// last two characters of the message are never searched.
QString FindCurveValue(const QString &message, const QString &marker, const QString &open, const QString &close);
// The same with every line feed of the list taken as a blank.
QString FindCurveValueBDAlfa(const QString &message, const QString &marker, const QString &open,
                             const QString &close);
// The text between the first start and the first end after it (exact case),
// the message's last character not counted; "" when either is missing.
QString FindValueAlfa(const QString &message, const QString &start, const QString &end);

// ------------------------------------------------------------ converters

int HexDigitValue(QChar c);
// "1F" gives "31"; "" gives "0".
QString ConvertHexadecimalToDecimal(const QString &text);
// "5" gives "101"; 0 gives "0".
QString ConvertDecimalToBinary(const QString &text);
// "101" gives "5".
QString ConvertBinaryToDecimal(const QString &text);
// Base64 (RFC 4648 alphabet; other characters, padding included, skipped)
// to the decoded bytes as decimal numbers, each followed by CR LF.
QString ConvertBase64ToDecimal(const QString &text);

} // namespace Histogram

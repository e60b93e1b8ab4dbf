/*
 * Turns a stored analyser message into a histogram picture. Decode picks the decoder for the model
 * and gets points and thresholds; StyleOf independently picks the coordinate window, x rule, scale
 * and colour; Draw joins the two, and SetGraph runs the whole chain. The functions share no
 * mutable state. Models are told apart by their exact code in HasHistograms, StyleOf and Decode,
 * so a new model has to be entered in all three. The search routines cut the lists out of the
 * message, and the converters turn hexadecimal or Base64 text into numbers.
 */
#include "analyser/Histograms.h"

#include "analyser/Cls_TestValues.h"
#include "platform/values/Values.h"

#include <QPainter>
#include <QPen>
#include <QStringList>

namespace Histogram {

namespace {

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);

bool Is(const QString &model, const char *code)
{
    // Exact case: "m60" is not "M60".
    return model == QLatin1String(code);
}

bool IsC19Family(const QString &model)
{
    return Is(model, "C19") || Is(model, "BC36") || Is(model, "C19-J") || Is(model, "BC23");
}

// A half to the even neighbour; out of range counts as 0.
int RoundEven(double value)
{
    const auto r = Values::CInt(value);
    return r ? int(*r) : 0;
}

// The threshold at factor x the number of the text; 0 when missing or not a
// number.
int Threshold(const QString &text, double factor)
{
    const auto n = AnalyserText::ReadNumber(text);
    return n ? RoundEven(factor * *n) : 0;
}

QString Item(const QStringList &items, int i)
{
    // Short lists are normal input here: a missing item becomes an empty text, which Threshold
    // turns into 0.
    return i >= 0 && i < items.size() ? items.at(i) : QString();
}

// Characters from the 0-based start, at most n, clipped to the text.
QString Clip(const QString &text, qsizetype start, qsizetype n)
{
    // A negative start shortens the result instead of moving it: start -536 with n 768 gives the
    // characters 0 to 231.
    qsizetype from = qMax<qsizetype>(0, start);
    const qsizetype to = qMin<qsizetype>(text.size(), start + n);
    return to > from ? text.mid(from, to - from) : QString();
}

QString M60Marker(int curve)
{
    switch (curve) {
    case Wbc: return QStringLiteral("WBCGP ");
    case Rbc: return QStringLiteral("RBCGP ");
    // Curve numbers other than Wbc and Rbc fall to PLT, as in CurveName.
    default: return QStringLiteral("PLTGP ");
    }
}

const char *CurveName(int curve)
{
    return curve == Wbc ? "WBC" : curve == Rbc ? "RBC" : "PLT";
}

} // namespace

// ------------------------------------------------------------- the models

bool HasHistograms(const QString &model)
{
    return Is(model, "M60") || Is(model, "M18") || Is(model, "XP100") || Is(model, "NK") || Is(model, "NK6420")
           || Is(model, "NK6550") || Is(model, "Alfa") || Is(model, "BDAlfa") || Is(model, "NR3H")
           || Is(model, "BC5150") || Is(model, "H33S") || IsC19Family(model);
}

Style StyleOf(const QString &model, int curve)
{
    // Numbers out of range are clamped: 0 is styled as WBC and 4 as PLT.
    const int c = qBound(1, curve, 3) - 1;
    Style s;
    // k3 and fills take the values in the order WBC, RBC, PLT and keep the one for this curve.
    const auto k3 = [&](double w, double r, double p) { s.k = c == 0 ? w : c == 1 ? r : p; };
    const auto fills = [&](const QColor &w, const QColor &r, const QColor &p) { s.fill = c == 0 ? w : c == 1 ? r : p; };
    // The y range runs from -300 to 20, which leaves 20 units below the x axis.
    const auto lowScale = [&] {
        s.width = 266;
        s.top = -300;
        s.height = 320;
    };
    if (Is(model, "M60") || Is(model, "M18")) {
        if (Is(model, "M60"))
            k3(1.25, 1.25, 3);
        else
            k3(1.5, 1.25, 2.25);
        fills(Green, Red, Yellow);
        s.closing = true;
    } else if (Is(model, "XP100")) {
        lowScale();
        s.x = XRule::FourI;
        s.k = 2.5;
        fills(Yellow, Red, Green);
    } else if (Is(model, "NK") || Is(model, "NK6420")) {
        k3(1, 0.2, 5);
        fills(Yellow, Red, Green);
    } else if (Is(model, "NK6550")) {
        k3(1.2, 0.2, 2.5);
        // PLT points stand 4 units apart; WBC and RBC keep the default spacing of 2.
        if (c == 2)
            s.x = XRule::OnePlusFourI;
        fills(Yellow, Red, Green);
    } else if (Is(model, "Alfa") || Is(model, "BDAlfa")) {
        s.x = XRule::OnePlusThreeI;
        if (Is(model, "Alfa"))
            k3(3, 1, 3);
        else
            k3(10, 1, 12);
        fills(Green, Red, Yellow);
        s.closing = true;
    } else if (Is(model, "NR3H") || Is(model, "BC5150") || Is(model, "H33S")) {
        lowScale();
        s.x = XRule::TwoPointSevenI;
        if (Is(model, "NR3H")) {
            // The width is also the x at which Draw ends the x axis, so it changes more than the
            // horizontal scale.
            s.width = c == 0 ? 266 : c == 1 ? 250 : 350;
            k3(1, 3, 1);
        } else {
            s.k = Is(model, "BC5150") ? 2.1 : 1;
        }
        fills(Yellow, Red, Green);
    } else if (IsC19Family(model)) {
        lowScale();
        // The 256 points of DecodeC19 get x 1 to 256, which just fits a window running from -10 to
        // 256. The scale stays at its default of 1.
        s.x = XRule::IPlusOne;
        fills(Yellow, Red, Green);
        s.closing = true;
    }
    return s;
}

int PointX(XRule rule, int i)
{
    switch (rule) {
    case XRule::OnePlusTwoI: return 1 + 2 * i;
    case XRule::FourI: return 4 * i;
    case XRule::OnePlusThreeI: return 1 + 3 * i;
    case XRule::OnePlusFourI: return 1 + 4 * i;
    // Rounding makes the steps uneven: i = 0, 1, 2, 3 gives 0, 3, 5, 8.
    case XRule::TwoPointSevenI: return RoundEven(2.7 * i);
    case XRule::IPlusOne: return i + 1;
    }
    return i;
}

int PointY(const Style &style, double value)
{
    // The painter's y grows downwards, so a value has to be negated to rise above the axis. With k
    // 2.5 a value of 5 gives 12.5, rounded to 12 and drawn at -12.
    return -RoundEven(style.k * value);
}

Curve Decode(const QString &model, const QString &message, int curve)
{
    if (Is(model, "M60"))
        return DecodeM60(message, M60Marker(curve));
    if (Is(model, "M18"))
        return DecodeM18(message, curve);
    if (Is(model, "XP100"))
        return DecodeXP100(message, curve);
    if (Is(model, "NK") || Is(model, "NK6420")) {
        const qsizetype at = message.indexOf(QLatin1Char('@'));
        // The list starts behind the first "@"; without one the whole message is taken as the
        // list.
        return DecodeNK(at < 0 ? message : message.mid(at + 1), curve);
    }
    if (Is(model, "NK6550")) {
        const qsizetype etx = message.indexOf(QChar(3));
        QString text = etx < 0 ? message : message.mid(etx + 1);
        // One character replaces one character, so the fixed block offsets below still hold.
        text.replace(QChar(13), QLatin1Char(';'));
        const int start = curve == Wbc ? 0 : curve == Rbc ? 1536 : 3072;
        // The blocks start 1536 characters apart but 1530 are taken, leaving out the last six of
        // each. Clip shortens the block when the message ends early.
        return DecodeNK6550(Clip(text, start, 1530), curve);
    }
    if (Is(model, "Alfa") || Is(model, "BDAlfa")) {
        const QString marker = QStringLiteral("<n>%1<m>").arg(QLatin1String(CurveName(curve)));
        return DecodeAlfa(message, marker, curve, Is(model, "BDAlfa"));
    }
    if (Is(model, "NR3H") || Is(model, "BC5150") || Is(model, "H33S")) {
        const QString name = QLatin1String(CurveName(curve));
        const QString marker = Is(model, "NR3H")
                                   ? QStringLiteral("^%1Histogram||").arg(name)
                                   : QStringLiteral("^%1 Histogram. Binary^99MRC||^Application^Octer-stream^Base64^")
                                         .arg(name);
        const QString endMark = Is(model, "NR3H") ? QStringLiteral("==||||||F") : QStringLiteral("=||||||F");
        const qsizetype at = message.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        const qsizetype from = at + marker.size();
        // Searched from behind the marker, so the end mark of an earlier curve is not taken for
        // this one.
        const qsizetype end = message.indexOf(endMark, from, Qt::CaseInsensitive);
        if (end < 0)
            return {};
        return DecodeBase64Curve(message.mid(from, end - from));
    }
    if (IsC19Family(model))
        return DecodeC19(model, message, curve);
    // An unknown model gives no points and no thresholds; with the default style Draw then shows
    // the bare axes.
    return {};
}

QImage Draw(const Style &style, const Curve &curve, bool fill)
{
    QImage image(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // From here on coordinates are the style's user units, which the painter scales to the 171 x
    // 151 pixels.
    p.setWindow(QRect(style.left, style.top, style.width, style.height));
    QPen ink(Qt::black);
    // A cosmetic pen stays one pixel wide whatever the window scale; otherwise lines would grow or
    // shrink with the style's width and height.
    ink.setCosmetic(true);
    ink.setWidth(1);
    QPen fillPen = ink;
    fillPen.setColor(style.fill);

    // The curve starts at the origin, so its first segment joins the axes to point 0.
    QPointF at(0, 0);
    for (int i = 0; i < curve.points.size(); ++i) {
        const QPointF point(PointX(style.x, i), PointY(style, curve.points.at(i)));
        if (fill) {
            // The fill line is drawn before the curve segment, so the black segment lies over the
            // fill at its own point.
            p.setPen(fillPen);
            p.drawLine(QPointF(point.x(), 0), point);
        }
        p.setPen(ink);
        p.drawLine(at, point);
        at = point;
    }
    p.setPen(ink);
    if (style.closing)
        p.drawLine(at, QPointF(style.width, 0));
    QPen dotted = ink;
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    for (int t : curve.thresholds)
        p.drawLine(QPointF(t, 0), QPointF(t, style.top + 15));
    p.setPen(ink);
    // The axes come last. A threshold of 0, which is what a missing one decodes to, lies on the y
    // axis and is covered by this solid line.
    p.drawLine(QPointF(0, 0), QPointF(0, style.top));
    p.drawLine(QPointF(0, 0), QPointF(style.width, 0));
    p.end();
    return image;
}

QImage SetGraph(const QString &model, const QString &message, int curve, bool fill)
{
    return Draw(StyleOf(model, curve), Decode(model, message, curve), fill);
}

// ---------------------------------------------------------------- decoders

Curve DecodeM60(const QString &message, const QString &marker)
{
    Curve c;
    const qsizetype at = message.indexOf(marker, 0, Qt::CaseInsensitive);
    // At most 128 characters follow the marker. After trimming, the last five are not plotted.
    const QString text = at < 0 ? QString() : AnalyserText::TrimBlanks(message.mid(at + marker.size(), 128));
    const qsizetype n = text.size();
    if (at < 0 || n <= 5) {
        // Without usable data the result is a flat line of ten zeros, the same nine leading and
        // one closing zero that frame a real curve.
        c.points.fill(0, 10);
        return c;
    }
    // Nine zeros, n - 5 values and one zero make n + 5 points: 128 characters give 133.
    c.points.reserve(int(n) + 5);
    c.points.fill(0, 9);
    for (qsizetype i = 0; i < n - 5; ++i) {
        // A character below code 30 counts as 0.
        const int code = text.at(i).unicode();
        // The code is the value plus 30: "A" is 65 and gives 35.
        c.points.append(code >= 30 ? code - 30 : 0);
    }
    c.points.append(0);
    return c;
}

Curve DecodeM18(const QString &message, int curve)
{
    static const char *const starts[] = {"WBC CURVE;", "RBC CURVE;", "PLT CURVE;"};
    static const char *const ends[] = {"WBC THRESHOLDS;", "RBC THRESHOLDS;", "PLT THRESHOLDS;"};
    const int c = qBound(1, curve, 3) - 1;
    Curve out;
    // Splitting an empty text still yields one empty item, so a missing curve gives one point and
    // not none.
    const QStringList items =
        CurveValue(message, QLatin1String(starts[c]), QLatin1String(ends[c])).split(QLatin1Char(';'));
    for (const QString &item : items)
        out.points.append(Values::Val(item));
    if (c == 0) {
        // The thresholds end where the next section's heading begins, so the sections must follow
        // each other as WBC, RBC, PLT, ALARMS.
        const QStringList t = FindBetweenValue(message, QStringLiteral("WBC THRESHOLDS;"), QStringLiteral("RBC CURVE;"))
                                  .split(QLatin1Char(';'));
        for (int i = 0; i < 3; ++i)
            out.thresholds.append(Threshold(Item(t, i), 2));
    } else if (c == 1) {
        const QStringList t = FindBetweenValue(message, QStringLiteral("RBC THRESHOLDS;"), QStringLiteral("PLT CURVE;"))
                                  .split(QLatin1Char(';'));
        for (int i = 0; i < 2; ++i)
            out.thresholds.append(Threshold(Item(t, i), 2));
    } else {
        out.thresholds.append(
            Threshold(FindBetweenValue(message, QStringLiteral("PLT THRESHOLDS;"), QStringLiteral("ALARMS;")), 2));
    }
    return out;
}

Curve DecodeXP100(const QString &message, int curve)
{
    // WBC and RBC share the "D2" block, while PLT has "D3" to itself. The marker is three
    // characters long, so WBC data starts at + 3 and RBC data 100 characters later, at + 103.
    const QString marker = QString(QChar(2)) + (curve == Plt ? QStringLiteral("D3") : QStringLiteral("D2"));
    const qsizetype at = message.indexOf(marker);
    QString block;
    if (at >= 0)
        block = curve == Rbc ? message.mid(at + 103, 100) : message.mid(at + 3, curve == Plt ? 96 : 100);
    Curve c;
    const int last = curve == Plt ? 35 : 50;
    // Each point is two hexadecimal digits, "1F" being 31. WBC and RBC have 50 pairs, so the 51st
    // point reads an empty text and gives 0, bringing the curve down to the axis. Without the
    // marker every point is 0.
    for (int i = 0; i <= last; ++i)
        c.points.append(ConvertHexadecimalToDecimal(block.mid(i * 2, 2)).toDouble());
    return c;
}

Curve DecodeNK(const QString &textAfterAt, int curve)
{
    const QStringList items = textAfterAt.split(QLatin1Char(';'));
    const int start = curve == Wbc ? 0 : curve == Rbc ? 256 : 512;
    Curve c;
    // i steps by two but the item moves by one, so up to 129 neighbouring values are read: items 0
    // to 128 for WBC, 256 to 384 for RBC and 512 to 640 for PLT.
    for (int i = 0; i <= 256 && i <= items.size() - 2; i += 2) {
        const int item = start + i / 2;
        if (item >= items.size())
            break;
        c.points.append(Values::Val(items.at(item)));
    }
    return c;
}

Curve DecodeNK6550(const QString &block, int)
{
    const QStringList items = block.split(QLatin1Char(';'));
    Curve c;
    // Unlike DecodeNK this reads every second item (0, 2, 4 and so on), at most 129 points. Decode
    // has already cut out the curve's block, so the curve number is not needed.
    for (int i = 0; i <= 256 && i <= items.size() - 2; i += 2)
        c.points.append(Values::Val(items.at(i)));
    return c;
}

Curve DecodeAlfa(const QString &message, const QString &marker, int curve, bool bdAlfa)
{
    Curve c;
    QString list = bdAlfa ? FindCurveValueBDAlfa(message, marker, QStringLiteral("<v>"), QStringLiteral("</v>"))
                          : FindCurveValue(message, marker, QStringLiteral("<v>"), QStringLiteral("</v>"));
    // Alfa lists may also be separated by carriage returns; for BDAlfa the line feeds were already
    // made separators by its own search routine.
    if (!bdAlfa)
        list.replace(QChar(13), QLatin1Char(';'));
    for (const QString &item : list.split(QLatin1Char(';')))
        c.points.append(Values::Val(item));

    QString t = FindValueAlfa(message, marker, QStringLiteral("<hgdata>"));
    // The tags become separators so that the thresholds can be picked by position:
    // "a</m><k>b</k><w>c</w><d>10</d><d>20</d>" turns into a;b;c;10;20, with the first threshold
    // at item 3.
    for (const char *tag : {"</m><k>", "</k><w>", "</w><d>", "</d><d>"})
        t.replace(QLatin1String(tag), QStringLiteral(";"));
    t.remove(QStringLiteral("</d>"));
    const QStringList items = t.split(QLatin1Char(';'));
    // A threshold text ending in ";" still gives its picture.
    if (curve == Wbc) {
        // WBC has three thresholds, items 3 to 5, and the other curves one. Factor 3 matches the
        // three x units per point of the Alfa x rule.
        for (int i = 3; i <= 5; ++i)
            c.thresholds.append(Threshold(Item(items, i), 3));
    } else {
        c.thresholds.append(Threshold(Item(items, 3), 3));
    }
    return c;
}

Curve DecodeBase64Curve(const QString &data)
{
    Curve c;
    if (data.isEmpty())
        return c;
    // Every decoded byte ends with CR LF, so the split leaves an empty text at the end and the
    // curve gets one point more than there are bytes.
    for (const QString &item : ConvertBase64ToDecimal(data).split(QStringLiteral("\r\n")))
        c.points.append(Values::Val(item));
    return c;
}

Curve DecodeC19(const QString &model, const QString &message, int curve)
{
    const bool j = Is(model, "C19-J");
    const int c = qBound(1, curve, 3) - 1;
    QString block;
    if (Is(model, "BC23")) {
        // From the end: WBC the last 768 characters, RBC the 768 before...
        const qsizetype end = message.size() - 768 * c;
        block = Clip(message, end - 768, 768);
    } else {
        // Positions are 1-based, hence the - 1 below. A curve is 256 values of three characters,
        // 768 in all, so each start is the one before plus 768: 162, 930, 1698. For "C19-J"
        // everything sits 12 characters earlier.
        const int starts[] = {162, 930, 1698};
        const int startsJ[] = {150, 918, 1686};
        block = Clip(message, (j ? startsJ[c] : starts[c]) - 1, 768);
    }
    Curve out;
    out.points.reserve(256);
    for (int i = 0; i < 256; ++i)
        out.points.append(Values::Val(block.mid(3 * i, 3)));
    // Also 1-based, three characters for each threshold, and 9 earlier for "C19-J". "BC23" uses
    // the plain tables although its curves are counted from the end.
    static const int wbc[] = {122, 125, 128, 131}, wbcJ[] = {113, 116, 119, 122};
    static const int rbc[] = {134, 137}, rbcJ[] = {125, 128};
    static const int plt[] = {140, 143}, pltJ[] = {131, 134};
    const auto add = [&](const int *at, int n) {
        // The numbers are taken as x positions without a factor.
        for (int i = 0; i < n; ++i)
            out.thresholds.append(RoundEven(Values::Val(Clip(message, at[i] - 1, 3))));
    };
    if (c == 0)
        add(j ? wbcJ : wbc, 4);
    else if (c == 1)
        add(j ? rbcJ : rbc, 2);
    else
        add(j ? pltJ : plt, 2);
    return out;
}

// --------------------------------------------------------- search routines

QString CurveValue(const QString &message, const QString &start, const QString &end)
{
    qsizetype at = message.indexOf(start);
    qsizetype after = at < 0 ? 0 : at + start.size();
    if (at < 0)
        at = 0;
    // The searched markers end in ";", so this finds the marker's own one: "WBC CURVE;1;2;WBC
    // THRESHOLDS;" gives "1;2;". That last ";" makes one more, empty item when the caller splits
    // the text.
    const qsizetype semi = message.indexOf(QLatin1Char(';'), at);
    const qsizetype e = message.indexOf(end, after);
    if (semi < 0 || e < 0 || e <= semi)
        return QString();
    return message.mid(semi + 1, e - semi - 1);
}

QString FindBetweenValue(const QString &message, const QString &start, const QString &end)
{
    const qsizetype s = message.indexOf(start);
    const qsizetype e = message.indexOf(end);
    // The "0" reads as a threshold of 0 in the callers. Marks standing directly next to each other
    // give "" instead.
    if (s < 0 || e < 0 || e < s + start.size())
        return QStringLiteral("0");
    return message.mid(s + start.size(), e - s - start.size());
}

namespace {
QString CurveList(const QString &message, const QString &marker, const QString &open, const QString &close,
                  bool lineFeedsAsBlanks)
{
    const QString region = message.left(qMax<qsizetype>(0, message.size() - 2));
    const qsizetype m = region.indexOf(marker);
    if (m < 0)
        return QString();
    // Each search starts where the one before matched, so a list belonging to an earlier curve is
    // not picked up.
    const qsizetype v = region.indexOf(open, m);
    if (v < 0)
        return QString();
    const qsizetype e = region.indexOf(close, v + open.size());
    if (e < 0)
        return QString();
    QString between = region.mid(v + open.size(), e - v - open.size());
    // The cut below takes three characters, so a shorter text would have nothing left.
    if (between.size() <= 3)
        return QString();
    if (lineFeedsAsBlanks)
        between.replace(QChar(10), QLatin1Char(' '));
    // "x1 2 3yz" is cut to "1 2 3" and then becomes "1;2;3".
    between = between.mid(1, between.size() - 3);
    between.replace(QLatin1Char(' '), QLatin1Char(';'));
    return between;
}
} // namespace

QString FindCurveValue(const QString &message, const QString &marker, const QString &open, const QString &close)
{
    return CurveList(message, marker, open, close, false);
}

QString FindCurveValueBDAlfa(const QString &message, const QString &marker, const QString &open,
                             const QString &close)
{
    return CurveList(message, marker, open, close, true);
}

QString FindValueAlfa(const QString &message, const QString &start, const QString &end)
{
    // The last character is left out of the search for start; finding the end is left to
    // UpToEndMark.
    const qsizetype s = message.left(qMax<qsizetype>(0, message.size() - 1)).indexOf(start);
    return s < 0 ? QString() : AnalyserText::UpToEndMark(message, s + start.size(), end);
}

// -------------------------------------------------------------- converters

int HexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // Any other character counts as the digit 0 and still takes up a place: "1G" converts to 16.
    return 0;
}

QString ConvertHexadecimalToDecimal(const QString &text)
{
    // A double keeps long texts from wrapping round as an integer would; whole numbers are exact
    // up to 2^53.
    double sum = 0;
    for (QChar c : text)
        sum = sum * 16 + HexDigitValue(c);
    return Values::CStr(sum);
}

QString ConvertDecimalToBinary(const QString &text)
{
    // Negative numbers become 0 and a fraction is cut off, so 5.9 gives "101".
    quint64 n = quint64(qMax<double>(0, Values::Val(text)));
    if (n == 0)
        return QStringLiteral("0");
    QString out;
    while (n) {
        // The lowest bit comes out first, so digits are put in front: 5 builds "1", "01", "101".
        out.prepend(QLatin1Char(n & 1 ? '1' : '0'));
        n >>= 1;
    }
    return out;
}

QString ConvertBinaryToDecimal(const QString &text)
{
    double sum = 0;
    for (QChar c : text)
        sum = sum * 2 + (c == QLatin1Char('1') ? 1 : 0);
    return Values::CStr(sum);
}

QString ConvertBase64ToDecimal(const QString &text)
{
    QString out;
    // Four characters give three bytes of at most five characters each ("255" with CR LF), 15 in
    // all, so four per input character is enough.
    out.reserve(text.size() * 4);
    quint32 bits = 0;
    int count = 0;
    for (QChar ch : text) {
        const ushort c = ch.unicode();
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            continue;
        // Six bits are added per character and a byte is taken as soon as eight are waiting. "TW"
        // is 19 and 22, together 1238 in 12 bits; shifted right by 4 that is 77, and four bits
        // stay for the next byte. Older bits are masked off by 0xFF, and fewer than eight left at
        // the end are dropped.
        bits = (bits << 6) | quint32(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += QString::number((bits >> count) & 0xFF);
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

} // namespace Histogram

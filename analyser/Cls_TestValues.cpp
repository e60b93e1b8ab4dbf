/*
 * Reads an analyser message into parameter rows: FillValues takes each row's raw value by the rule
 * FindRowValue picks for the model, then TypeAndScale fits it to the row's data type and
 * arithmetic. The rules cut by fixed column, marker, separator or record, and report a missing
 * value either as unset or as an empty text. LoadValues runs this first and then, for models with
 * histograms, draws three pictures, keeps them here and passes them to CellModule.
 */
#include "analyser/Cls_TestValues.h"

#include "analyser/CellModule.h"
#include "analyser/Histograms.h"
#include "core/widgets/GlobelMain.h"
#include "core/GlobelText.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QStringList>

// ------------------------------------------------------------- the reading

namespace AnalyserText {

// Strips spaces only: tabs and carriage returns stay, so "5" followed by a carriage return is no
// number to ReadNumber.
QString TrimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return b == 0 && e == text.size() ? text : text.mid(b, e - b);
}

// The last character of the text is left out of the search, so an end mark counts only when it is
// complete before it: in "A=12;#" from 2, the mark ";" gives "12". Without a mark the result is
// empty, not the rest of the text.
QString UpToEndMark(const QString &text, qsizetype from, const QString &end)
{
    const QString region = text.left(qMax<qsizetype>(0, text.size() - 1));
    const qsizetype e = region.indexOf(end, from);
    return e < 0 ? QString() : region.mid(from, e - from);
}

std::optional<double> ReadNumber(const QString &text)
{
    const QString s = TrimBlanks(text);
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto digit = [&](qsizetype k) { return k < n && s.at(k) >= QLatin1Char('0') && s.at(k) <= QLatin1Char('9'); };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        if (!digit(i))
            return std::nullopt;
        while (digit(i))
            ++i;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);  // QString::toDouble reads the C locale
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace AnalyserText

namespace {

using AnalyserText::ReadNumber;
using AnalyserText::TrimBlanks;

bool IsUnset(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A value as a number when it reads as one: a double as it is, a text by
// the strict reading.
std::optional<double> AsNumber(const QVariant &v)
{
    if (IsUnset(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return ReadNumber(v.toString());
}

bool Is(const QString &model, const char *code)
{
    return model == QLatin1String(code);
}

// Takes Length characters beginning StrLen after the start of the marker: found at 10 with StrLen
// 4 and Length 5, it reads 14 to 18. What reads as a number is stored as a double, other text as
// it is; without the marker the value is unset.
QVariant MarkerValueM60(const Cls_TestValue &row, const QString &message)
{
    const qsizetype at = message.indexOf(row.TestStr, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QVariant();
    const QString text = TrimBlanks(message.mid(at + row.StrLen, row.Length));
    if (const auto n = ReadNumber(text))
        return *n;
    return text;
}

// Cuts like MarkerValueM60 but stops at a semicolon, so a value shorter than Length does not draw
// in the next field. The result is text throughout, empty without the marker.
QVariant MarkerValueM18(const Cls_TestValue &row, const QString &message)
{
    const qsizetype at = message.indexOf(row.TestStr, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString text = TrimBlanks(message.mid(at + row.StrLen, row.Length));
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        text.truncate(semi);
    return text;
}

// St counts from 1 and ED is used as a length, not an end column: St 5 with ED 3 gives the fifth
// to seventh characters.
QVariant ColumnValue(const Cls_TestValue &row, const QString &message)
{
    if (row.St < 1 || row.St > message.size())
        return QString();
    return message.mid(row.St - 1, row.ED);
}

QVariant LineValue(const Cls_TestValue &row, const QString &message)
{
    QString text = Globel::GetPiece(message, row.Position, QString(QChar(13)));
    // The start-of-text character goes before the trimming, so that blanks behind it are trimmed
    // too.
    text.remove(QChar(2));
    text = TrimBlanks(text);
    const QString name = row.Test.toUpper();
    if (name == QLatin1String("ID") || name == QLatin1String("DATE"))
        return text;
    return Values::Val(text);
}

QVariant RecordValue(const Cls_TestValue &row, const QString &message)
{
    if (row.Test == QLatin1String("DATE") || row.Test == QLatin1String("SID")) {
        // The order record: STX, frame number, "O".
        for (const QString &line : message.split(QStringLiteral("\r\n"))) {
            if (line.indexOf(QLatin1Char('O')) != 2)
                continue;
            const QStringList fields = line.split(QLatin1Char('|'));
            if (row.Test == QLatin1String("SID")) {
                if (fields.size() <= 2)
                    return QString();
                return QString(fields.at(2)).remove(QStringLiteral("AUTO_SID"));
            }
            if (fields.size() <= 6)
                return QString();
            const QString &f = fields.at(6);
            // The field opens with year, month and day as eight digits: "20261205" becomes
            // "05/12/2026".
            return f.mid(6, 2) + QLatin1Char('/') + f.mid(4, 2) + QLatin1Char('/') + f.left(4);
        }
        return QString();
    }
    const qsizetype at = message.indexOf(row.TestStr);
    if (at < 0)
        return QString();
    // The value is the piece after the first bar, looked for within 38 characters of the marker's
    // start: marker "A" in "A|7.2|x" gives "7.2".
    const QStringList pieces = message.mid(at, 38).split(QLatin1Char('|'));
    return pieces.size() > 1 ? pieces.at(1) : QString();
}

QVariant SegmentValue(const Cls_TestValue &row, const QString &message)
{
    QString field;
    const qsizetype at = message.indexOf(row.TestStr, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString segment = TrimBlanks(message.mid(at));
        const qsizetype cr = segment.indexOf(QChar(13));
        // A segment must end in a carriage return; one broken off at the end of the message gives
        // an empty field.
        segment = cr < 0 ? QString() : TrimBlanks(segment.left(cr + 1));
        const QStringList pieces = segment.split(QLatin1Char('|'));
        if (row.Position >= 0 && row.Position < pieces.size())
            field = pieces.at(row.Position);
        if (field.contains(QLatin1Char('^'))) {
            const QStringList parts = field.split(QLatin1Char('^'));
            // A field of four or more parts yields the fourth: "a^b^c^42" gives "42". With fewer
            // parts the field stays whole.
            if (parts.size() > 3)
                field = parts.at(3);
        }
    }
    // Only rows marked "OBR|" are reshaped below: from "20261205143000" the date becomes
    // "05/12/2026" and the time is formatted from "143000".
    if (row.TestStr != QLatin1String("OBR|"))
        return field;
    if (row.Test == QLatin1String("DATE")) {
        const QString date = field.mid(6, 2) + QLatin1Char('/') + field.mid(4, 2) + QLatin1Char('/') + field.left(4);
        return Values::IsScreenDate(date) ? date : QString();
    }
    if (row.Test == QLatin1String("TIME"))
        return Values::Format(field.mid(8, 6), QStringLiteral("##:##:##"));
    if (row.Test == QLatin1String("ID"))
        return Values::Val(field);
    return field;
}

} // namespace

QString Cls_TestValue::ValueText() const
{
    if (IsUnset(Value))
        return QString();
    if (Value.typeId() == QMetaType::Double)
        return Values::CStr(Value.toDouble());
    return Values::ValueText(Value);
}

// ------------------------------------------------------------ collection

Cls_TestValues::Cls_TestValues() : Cls_TestValues(Globel::MachineType) {}

Cls_TestValues::Cls_TestValues(const QString &machineType) : m_machine(machineType)
{
    Build();
}

void Cls_TestValues::Add(Cls_TestValue row)
{
    m_rows.append(std::move(row));
}

const Cls_TestValue *Cls_TestValues::Item(int position) const
{
    // Positions count from 1. The pointer leads into m_rows, so it must not be kept across an Add,
    // which may move the rows.
    return position >= 1 && position <= m_rows.size() ? &m_rows.at(position - 1) : nullptr;
}

const Cls_TestValue *Cls_TestValues::Item(const QString &name) const
{
    for (const Cls_TestValue &row : m_rows)
        if (row.Test.compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

QImage Cls_TestValues::Graph(int curve) const
{
    return curve >= 1 && curve <= 3 ? m_graphs[curve - 1] : QImage();
}

AnalyserHandOver Cls_TestValues::HandOver() const
{
    return AnalyserHandOver(*this);
}

// Model codes must match exactly, case included; a code without a rule leaves the value unset
// instead of failing.
QVariant Cls_TestValues::FindRowValue(const QString &model, const Cls_TestValue &row, const QString &message)
{
    if (Is(model, "C19") || Is(model, "BC36") || Is(model, "C19-J") || Is(model, "BC23") || Is(model, "XP100")
        || Is(model, "KX21"))
        return ColumnValue(row, message);
    if (Is(model, "M60"))
        return MarkerValueM60(row, message);
    if (Is(model, "M18"))
        return MarkerValueM18(row, message);
    if (Is(model, "NK") || Is(model, "NK6420") || Is(model, "NK7222"))
        return Globel::GetPiece(message, row.Position, QStringLiteral(";"));
    if (Is(model, "NK6550"))
        return LineValue(row, message);
    if (Is(model, "Alfa"))
        return FindValue(message, row.TestStr, row.EndStr);
    if (Is(model, "BDAlfa"))
        return FindValueBDAlfa(message, row.TestStr, row.EndStr);
    if (Is(model, "HB5P"))
        return RecordValue(row, message);
    if (Is(model, "BC5150") || Is(model, "H33S"))
        return SegmentValue(row, message);
    // "NR3H": no rule reads its values; they stay unset.
    return QVariant();
}

QVariant Cls_TestValues::TypeAndScale(const Cls_TestValue &row, const QVariant &value)
{
    switch (row.Data_Type) {
    case DataType::Date:
    case DataType::Time:
        // A bare number such as 930 gets the digit pattern; a text that already holds slashes or
        // colons does not read as a number and passes unchanged.
        if (const auto n = AsNumber(value))
            return Values::Format(*n, row.Data_Type == DataType::Date ? QStringLiteral("00/00/00")
                                                                       : QStringLiteral("00:00"));
        return value;
    case DataType::Number: {
        if (IsUnset(value))
            return value;  // an unset value stays unset, scaled or not
        const auto n = AsNumber(value);
        // Text in place of a number, such as "---", becomes empty, which differs from the unset
        // value kept above.
        if (!n)
            return QString();
        const bool operand = !IsUnset(row.forval) && !row.forval.toString().isEmpty();
        // Without an operand the value keeps its own form: the text "7.20" stays "7.20" and does
        // not turn into the double 7.2.
        if (!operand)
            return value;
        // From here the result is a double: "7.2" with "*" and 1000 gives 7200. An operator other
        // than these four leaves the value unscaled.
        const double f = row.forval.toDouble();
        if (row.oper == QLatin1String("+"))
            return *n + f;
        if (row.oper == QLatin1String("-"))
            return *n - f;
        if (row.oper == QLatin1String("*"))
            return *n * f;
        if (row.oper == QLatin1String("/"))
            return *n / f;
        return value;
    }
    default:
        return value;
    }
}

void Cls_TestValues::LoadValues(const QString &message)
{
    // The switch is read once per message, so its three pictures are drawn alike.
    LoadValues(message, CellModule::FillSwitch());
}

void Cls_TestValues::FillValues(const QString &message)
{
    // Each row is overwritten, with an unset value too, so nothing of an earlier message remains.
    for (Cls_TestValue &row : m_rows)
        row.Value = TypeAndScale(row, FindRowValue(m_machine, row, message));
}

void Cls_TestValues::LoadValues(const QString &message, bool fill)
{
    // Filled before the histogram check, so models without pictures get their values as well.
    FillValues(message);

    if (!Histogram::HasHistograms(m_machine))
        return;
    // The setters stand in curve order, so curve - 1 picks both the picture's place and its
    // setter; changing the order here would hand pictures over under the wrong name.
    void (*const handOver[3])(const QImage &) = {CellModule::SetWbcGraph, CellModule::SetRbcGraph,
                                                 CellModule::SetPltGraph};
    for (int curve = Histogram::Wbc; curve <= Histogram::Plt; ++curve) {
        m_graphs[curve - 1] = Histogram::SetGraph(m_machine, message, curve, fill);
        handOver[curve - 1](m_graphs[curve - 1]);
    }
    m_hasGraphs = true;
}

// ------------------------------------------------------ between markers

QString Cls_TestValues::FindValue(const QString &message, const QString &start, const QString &end)
{
    qsizetype at = message.indexOf(start);
    if (at < 0)
        return QString();
    // A character of code 48 ("0") or higher two places before the mark disqualifies this hit, and
    // the next one is taken without the same test. With start "P=" and end ";", "7 P=1; P=2;#"
    // gives "2", because "7" stands two places before the first hit.
    if (at >= 2 && message.at(at - 2).unicode() >= 48) {
        at = message.indexOf(start, at + start.size());
        if (at < 0)
            return QString();
    }
    return AnalyserText::UpToEndMark(message, at + start.size(), end);
}

QString Cls_TestValues::FindValueBDAlfa(const QString &message, const QString &start, const QString &end)
{
    QString search = message;
    // Marks other than these three are looked for from the results tag on, so an equal text in the
    // part before it is not taken for a result. Without the tag the whole message is searched.
    if (start != QLatin1String("DATE:") && start != QLatin1String("ID:") && start != QLatin1String("SEQ:")) {
        const qsizetype results = message.indexOf(QStringLiteral("<smpresults>"));
        if (results >= 0)
            search = message.mid(results);
    }
    const qsizetype at = search.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The position counts within the shortened text, so that text, not the message, must be passed
    // on.
    return AnalyserText::UpToEndMark(search, at + start.size(), end);
}

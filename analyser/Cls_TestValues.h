#pragma once
// The parameters of one stored analyser message.
//
// A Cls_TestValues is built from the parameter table of an analyser model
// (Globel::MachineType, compared exactly; a code without a table gives an
// empty collection), then filled once from a stored message by LoadValues.
// Its rows keep the table's order; names are keys compared without regard to
// case. Each collection also keeps the three histogram pictures of its own
// message, so a screen shows them from memory whatever was decoded since.
//
//     Cls_TestValues values;             // the table of Globel::MachineType
//     values.LoadValues(storedText);     // values, then the histograms
//     for (const Cls_TestValue &v : values)
//         if (v.printflag) list(v.Test, v.ValueText());
#include <QDate>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

#include "analyser/AnalyserHandOver.h"

// Type codes of a parameter's value.
namespace DataType {
constexpr qint32 Number = 4;
constexpr qint32 Text = 200;
constexpr qint32 Date = 133;
constexpr qint32 Time = 134;
constexpr qint32 DateTime = 7;
} // namespace DataType

// One parameter row: where its value lies in the message, how it is scaled
// and what type it has. Only the locator fields of the row's scheme are set;
// the others stay 0 or empty.
class Cls_TestValue {
public:
    qint16 Serial = 0;
    qint16 St = 0;        // first character (from 1) of a fixed-column value
    qint16 ED = 0;        // its number of characters
    bool printflag = false;
    QString oper;         // "+", "-", "*", "/" or ""
    QVariant forval;      // the operand, or null
    qint32 Data_Type = 0;
    QVariant Value;       // unset (invalid), a double or a QString
    QString Test;         // the name and key
    qint16 Position = 0;  // line or field number
    QString TestStr;      // marker
    QString EndStr;       // end marker
    qint16 StrLen = 0;    // offset from the marker to the value
    qint16 Length = 0;    // characters of a marker value

    // The value as the lists and result entry show it: "" when unset,
    // numbers by Values::CStr, texts as they are.
    QString ValueText() const;
};

class Cls_TestValues {
public:
    // The table of Globel::MachineType.
    Cls_TestValues();
    // The table of the given model code.
    explicit Cls_TestValues(const QString &machineType);

    QString MachineType() const { return m_machine; }

    // The rows in table order.
    int Count() const { return int(m_rows.size()); }
    // By 1-based position or by name (any case); null when absent.
    const Cls_TestValue *Item(int position) const;
    const Cls_TestValue *Item(const QString &name) const;

    QVector<Cls_TestValue>::const_iterator begin() const { return m_rows.cbegin(); }
    QVector<Cls_TestValue>::const_iterator end() const { return m_rows.cend(); }

    // Fills every row's value from the stored message, then draws the
    // WBC, RBC and PLT histograms (filled as CellModule::FillSwitch says),
    // keeps them and hands them to CellModule. Models without histograms
    // draw nothing and leave CellModule as it was.
    void LoadValues(const QString &message);
    void LoadValues(const QString &message, bool fill);
    // The values alone (the first two steps of LoadValues).
    void FillValues(const QString &message);

    // The histograms of this collection's message (null images until drawn,
    // and for models without histograms).
    bool HasGraphs() const { return m_hasGraphs; }
    QImage WbcGraph() const { return m_graphs[0]; }
    QImage RbcGraph() const { return m_graphs[1]; }
    QImage PltGraph() const { return m_graphs[2]; }
    QImage Graph(int curve) const;  // 1 WBC, 2 RBC, 3 PLT

    // The values and pictures as handed to result entry.
    AnalyserHandOver HandOver() const;

    // The CellData row the values were read from (ID 0 when none).
    struct Source {
        qint64 id = 0;
        QString sampleNo;
        QVariant capDate;
    };
    const Source &Row() const { return m_row; }
    void SetRow(const Source &row) { m_row = row; }

    // The value rules, one row at a time: the raw value the row's scheme
    // finds in the message, and the type and scaling step.
    static QVariant FindRowValue(const QString &machineType, const Cls_TestValue &row, const QString &message);
    static QVariant TypeAndScale(const Cls_TestValue &row, const QVariant &value);

    // The between-markers searches of the two "Alfa" models.
    static QString FindValue(const QString &message, const QString &start, const QString &end);
    static QString FindValueBDAlfa(const QString &message, const QString &start, const QString &end);

private:
    void Build();
    void Add(Cls_TestValue row);
    // The adders of the eight locating schemes.
    void AddColumnTest(const QString &test, qint16 serial, qint16 st, qint16 ed, bool print,
                       const QString &oper, qint32 type, const QVariant &forval);
    void AddMarkerTest(const QString &test, qint16 serial, const QString &marker, qint16 strLen, qint16 length,
                       bool print, const QString &oper, qint32 type, const QVariant &forval);
    void AddFieldTest(const QString &test, qint16 serial, qint16 field, bool print, const QString &oper,
                      qint32 type, const QVariant &forval);
    void AddLineTest(const QString &test, qint16 serial, qint16 line, bool print, const QString &oper,
                     qint32 type, const QVariant &forval);
    void AddBetweenTest(const QString &test, qint16 serial, const QString &start, const QString &end, bool print,
                        const QString &oper, qint32 type, const QVariant &forval);
    void AddBetweenTestBD(const QString &test, qint16 serial, const QString &start, const QString &end,
                          bool print, const QString &oper, qint32 type, const QVariant &forval);
    void AddRecordTest(const QString &test, qint16 serial, const QString &marker, bool print,
                       const QString &oper, qint32 type, const QVariant &forval);
    void AddSegmentTest(const QString &test, qint16 serial, const QString &marker, qint16 strLen,
                        qint16 field, bool print, const QString &oper, qint32 type, const QVariant &forval);

    QString m_machine;
    QVector<Cls_TestValue> m_rows;
    QImage m_graphs[3];
    bool m_hasGraphs = false;
    Source m_row;
};

namespace AnalyserText {
// The strict number reading of analyser texts: with blanks (spaces) around
// it removed, an optional sign, digits with at most one decimal point (at
// least one digit), and an optional exponent. The decimal point is always
// ".". Anything else gives nothing.
std::optional<double> ReadNumber(const QString &text);
// Spaces removed at both ends, nothing else.
QString TrimBlanks(const QString &text);
// The text from the 0-based position up to the first end mark after it,
// the text's last character never taken into the search; "" when no end
// mark follows.
QString UpToEndMark(const QString &text, qsizetype from, const QString &end);
} // namespace AnalyserText

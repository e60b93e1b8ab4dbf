#pragma once
// What the cell-counter data screen hands to result entry: the values of one
// stored analyser message, names and value texts in the parameter table's
// order, with that same message's WBC, RBC and PLT pictures. A copy, read
// only: what is decoded afterwards does not change it.
//
//     AnalyserHandOver values = collection.HandOver();
//     for (const AnalyserHandOver::Value &v : values.Values())
//         ... v.name, v.text
#include <QImage>
#include <QString>
#include <QVector>

class Cls_TestValues;

class AnalyserHandOver {
public:
    struct Value {
        QString name;  // the parameter's name (Cls_TestValue::Test)
        QString text;  // its value as result entry shows it (Cls_TestValue::ValueText)
    };

    AnalyserHandOver() = default;
    explicit AnalyserHandOver(const Cls_TestValues &values);
    // Values and pictures as given (pictures may be null images).
    AnalyserHandOver(QVector<Value> values, const QImage &wbc, const QImage &rbc, const QImage &plt);

    const QVector<Value> &Values() const { return m_values; }
    // 1 WBC, 2 RBC, 3 PLT; a null image for any other number.
    QImage Graph(int curve) const;

private:
    QVector<Value> m_values;
    QImage m_graphs[3];
};

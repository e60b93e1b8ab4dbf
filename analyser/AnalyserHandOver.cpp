/*
 * Formats a collection's values once, while copying it, so readers hold finished texts and
 * pictures without needing the collection; picture numbers 1 to 3 sit at array places 0 to 2.
 */
#include "analyser/AnalyserHandOver.h"

#include "analyser/Cls_TestValues.h"

AnalyserHandOver::AnalyserHandOver(const Cls_TestValues &values)
{
    for (const Cls_TestValue &value : values)
        m_values.push_back({value.Test, value.ValueText()});
    for (int curve = 1; curve <= 3; ++curve)
        m_graphs[curve - 1] = values.Graph(curve);
}

AnalyserHandOver::AnalyserHandOver(QVector<Value> values, const QImage &wbc, const QImage &rbc, const QImage &plt)
    : m_values(std::move(values)), m_graphs{wbc, rbc, plt}
{
}

QImage AnalyserHandOver::Graph(int curve) const
{
    return curve >= 1 && curve <= 3 ? m_graphs[curve - 1] : QImage();
}

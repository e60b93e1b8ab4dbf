#pragma once
// The test picker's store of ticked tests, apart from its window: one
// (GroupID, TestID) pair per ticked test, in the order of ticking.
#include <QPair>
#include <QString>
#include <QVector>

namespace TestList {

class Store {
public:
    // Adds the test when the catalogue has it (with its GroupID).
    void AddChosenTest(const QString &testId);
    // Removes every entry of the test.
    void RemoveChosenTest(const QString &testId);
    bool Contains(const QString &testId) const;
    // The TestIDs joined with ",", in the order of ticking.
    QString Result() const;
    const QVector<QPair<QString, QString>> &Rows() const { return m_rows; }

private:
    QVector<QPair<QString, QString>> m_rows;
};

} // namespace TestList

#pragma once
// " Test List": the test picker. Viewdoc() shows it modally and hands back
// the TestIDs ticked, group by group, joined with "," ("" when nothing was
// ticked or the picker was left with "E&xit" or Esc).
#include <QDialog>
#include <QString>

#include <memory>

#include "masters/TestListLogic.h"

class FlexGrid;

namespace Ui {
class Frm_TestList;
}

class Frm_TestList : public QDialog {
    Q_OBJECT
public:
    explicit Frm_TestList(QWidget *parent = nullptr);
    ~Frm_TestList() override;

    static QString Viewdoc(QWidget *parent = nullptr);

    void AddChosenTest(const QString &testId) { m_store.AddChosenTest(testId); }
    void RemoveChosenTest(const QString &testId) { m_store.RemoveChosenTest(testId); }
    QString Result() const { return m_result; }

    FlexGrid *Grd_TestGroup() const;
    FlexGrid *Grd_Tests() const;

public slots:
    void Cmd_Ok_Click();
    void Cmd_Exit_Click();

private:
    void GroupClicked(int row);
    void TestClicked(int row);

    std::unique_ptr<Ui::Frm_TestList> ui;
    TestList::Store m_store;
    QString m_result;
};

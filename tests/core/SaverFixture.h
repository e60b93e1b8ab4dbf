/*
 * Gives each test a program folder, opens the main databases in it and adds an empty Fixture
 * table, then builds a form whose box names equal column names. Message boxes are collected by the
 * prompter and program ends are counted, so a test can read how a save failed while the process
 * runs on. The connections, the extra field values and the failure end are global, so SetUp puts
 * them in a known state and TearDown clears or restores them. A derived fixture that overrides
 * SetUp has to call this one first.
 */
#pragma once
// A program folder with its databases open on the program's connections, a
// fixture table, a fixture entry form whose controls are named after its
// columns, and the scripted prompter.
#include "core/GlobelData.h"
#include "core/widgets/GlobelSave.h"
#include "core/GlobelStartup.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class SaverFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        // The CHECK lets a test make the database itself refuse a row: a Rate of -1 gets past the
        // savers' number check and fails here.
        Globel::Deredarion().ExecuteNative(QStringLiteral(
            "CREATE TABLE Fixture (DoctorID INTEGER, DoctorCode VARCHAR(10) COLLATE NOCASE, "
            "Doctor VARCHAR(50) COLLATE NOCASE, Rate DOUBLE CHECK (Rate IS NULL OR Rate >= 0), "
            "Dated DATETIME, Active BOOLEAN, Notes LONGTEXT COLLATE NOCASE)"));
        Globel::Settings.CompanyCode = QStringLiteral("C01");
        Globel::ClearExtraFieldValues();
        // Counts instead of ending the program. The lambda holds this, so TearDown must put the
        // previous end back before the fixture goes.
        previousEnd = Globel::SetSaveFailureEnd([this] { ++programEnds; });

        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("Frm_Fixture"));
        auto *layout = new QVBoxLayout(form.get());
        code = AddBox<QLineEdit>(layout, "DoctorCode");
        doctor = AddBox<QLineEdit>(layout, "Doctor");
        rate = AddBox<QLineEdit>(layout, "Rate");
        dated = AddBox<MaskedBox>(layout, "Dated");
        notes = AddBox<QLineEdit>(layout, "Notes");
        active = new QCheckBox(form.get());
        active->setObjectName(QStringLiteral("Active"));
        layout->addWidget(active);
    }

    void TearDown() override
    {
        Globel::SetSaveFailureEnd(previousEnd);
        Globel::ClearExtraFieldValues();
        // Deletes the boxes too, as the form is their parent; the raw pointers to them are dead
        // from here.
        form.reset();
        Globel::CloseDeredarions();
    }

    template <class T>
    T *AddBox(QVBoxLayout *layout, const char *name)
    {
        auto *box = new T(form.get());
        box->setObjectName(QString::fromUtf8(name));
        layout->addWidget(box);
        return box;
    }

    int Count(const QString &where = QString())
    {
        // The text is appended as it stands, so it must bring its own Where keyword.
        const auto rs = Globel::Deredarion().OpenRecordset(QStringLiteral("Select Count(*) From Fixture ") + where);
        return rs.Value(0).toInt();
    }

    void InsertRow(int id, const QString &code, const QString &name, const QVariant &rateValue,
                   const QVariant &date)
    {
        Globel::Deredarion().Execute(
            QStringLiteral("Insert Into Fixture (DoctorID, DoctorCode, Doctor, Rate, Dated, Active) "
                           "Values (?, ?, ?, ?, ?, 1)"),
            {id, code, name, rateValue, date});
    }

    // The texts of the message boxes shown, without the line break that
    // every box adds to its text.
    QStringList Boxes() const
    {
        QStringList texts;
        for (QString t : prompter.BoxTexts()) {
            while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n')))
                t.chop(1);
            texts << t;
        }
        return texts;
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Globel::ProgramEnd previousEnd;
    int programEnds = 0;
    std::unique_ptr<QWidget> form;
    QLineEdit *code = nullptr;
    QLineEdit *doctor = nullptr;
    QLineEdit *rate = nullptr;
    MaskedBox *dated = nullptr;
    QLineEdit *notes = nullptr;
    QCheckBox *active = nullptr;
};

/*
 * Runs each report test on its own program folder and puts the global print job, settings and page
 * state back to known values, so that these do not carry over from an earlier test. A test adds
 * rows and writes a template, runs its report, and then looks at the files in Temp or at the
 * recording printer. The databases are closed in TearDown, while the folder member still exists.
 */
#pragma once
// A program folder with its databases open, a table of report rows, the
// scripted prompter and the recording printer; templates are written into
// its Report folder by the test.
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/db/Recordset.h"
#include "platform/prompt/Prompter.h"
#include "platform/print/RecordingBackend.h"
#include "reports/Desig.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        // Rows starts empty, and its text columns compare without regard to case.
        Globel::Deredarion().ExecuteNative(QStringLiteral(
            "CREATE TABLE Rows (Id INTEGER, Patient VARCHAR(50) COLLATE NOCASE, Dept VARCHAR(20) COLLATE NOCASE, "
            "Amount DOUBLE, Notes LONGTEXT COLLATE NOCASE, AgeYear INTEGER, AgeMonth INTEGER, AgeDay INTEGER)"));
        QDir(folder.Path()).mkpath(QStringLiteral("Report"));
        QDir(folder.Path()).mkpath(QStringLiteral("Temp"));
        // The whole record is reset first; in the other order the reset would wipe the page
        // extension set below.
        Globel::PrintJob = Globel::PrintJobRecord();
        Globel::PrintJob.PageExtension = QStringLiteral(".TXT");
        Globel::Settings.LaserPrinting = 0;
        Globel::Settings.PrintReportHeader = true;
        Desig::InitPrinterCodes();
        Desig::Page = Desig::PageStateRecord();
    }
    void TearDown() override { Globel::CloseDeredarions(); }

    // The age is fixed at 34 years, 0 months and 0 days; a test that needs another has to insert
    // its own row.
    void AddRow(int id, const QString &patient, const QVariant &amount, const QString &dept = QStringLiteral("D1"),
                const QVariant &notes = QVariant())
    {
        Globel::Deredarion().Execute(
            QStringLiteral("Insert Into Rows (Id, Patient, Dept, Amount, Notes, AgeYear, AgeMonth, AgeDay) "
                           "Values (?, ?, ?, ?, ?, 34, 0, 0)"),
            {id, patient, dept, amount, notes});
    }

    // Writes Report/<name>.txt (lines joined by CR LF) as Windows-1252.
    void WriteTemplate(const QString &name, const QStringList &lines, const QString &extension = ".txt")
    {
        // The last line ends with CR LF too, so the lines A and B are written as A CR LF B CR LF.
        WriteBytes(folder.FilePath("Report/" + name + extension), Desig::ToPageBytes(lines.join("\r\n") + "\r\n"));
    }
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    static QByteArray ReadBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList TempFiles() const
    {
        // Sorted by name, so that a test can compare the whole list.
        return QDir(folder.FilePath("Temp")).entryList(QDir::Files, QDir::Name);
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Print::RecordingBackend printer;
};

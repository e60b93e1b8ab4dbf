/*
 * Checks how relative paths with backslashes are resolved against a folder, how the program folder
 * is found, and which names count as plain file names. The first two tests work in a real
 * temporary folder, because the spelling of an existing part comes from the disk.
 */
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, ResolveFindsExistingPartsWhateverTheirCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("temp/ALL"));
    QFile f(dir.path() + "/temp/ALL/001.lsr");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(Paths::ResolveIn(dir.path(), "TEMP\\all\\001.LSR"), dir.path() + "/temp/ALL/001.lsr");
    // A missing part takes its canonical spelling; the rest stays as written.
    EXPECT_EQ(Paths::ResolveIn(dir.path(), "netreport\\x.pdf"), dir.path() + "/NetReport/x.pdf");
    EXPECT_EQ(Paths::ResolveIn(dir.path(), "data\\celldata.mdb"), dir.path() + "/Data/CellData.mdb");
}

TEST(Paths, ProgramFolderFollowsTheEnvironment)
{
    QTemporaryDir dir;
    // The variable belongs to the whole process and names a folder that is deleted when the test
    // ends, so it is unset before later tests run.
    qputenv("TARVO_PROGRAM_FOLDER", dir.path().toUtf8());
    EXPECT_EQ(Paths::ProgramFolder(), QDir(dir.path()).absolutePath());
    // Neither part exists yet, so both are made in their canonical spelling.
    const QString made = Paths::EnsureFolder("temp\\all");
    EXPECT_EQ(made, dir.path() + "/Temp/All");
    EXPECT_TRUE(QDir(made).exists());
    qunsetenv("TARVO_PROGRAM_FOLDER");
}

TEST(Paths, PlainFileNames)
{
    struct Case { const char *name; bool ok; };
    const Case cases[] = {
        {"TestResult", true}, {"B0001.doc", true}, {"", false}, {"  ", false},
        {"../Data.mdb", false}, {"a/b", false}, {"a\\b", false}, {"..", false},
        {"/etc/passwd", false}, {"C:boot.ini", false},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(Paths::IsPlainFileName(c.name, &error), c.ok) << c.name;
        // A message is set exactly when the name is refused.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.name;
    }
}

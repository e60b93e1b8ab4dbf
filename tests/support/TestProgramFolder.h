#pragma once
// A program folder of its own for one test.
//
//     TestProgramFolder folder;              // Data.mdb + Data/CellData.mdb
//     TestProgramFolder demo(TestProgramFolder::Demo);
//     TestProgramFolder bare(TestProgramFolder::NoDatabases);
//     ASSERT_TRUE(folder.IsValid()) << folder.Error();
//
// The folder is a new temporary directory, removed again at the end. Its
// databases and shipped files (report definitions) are made by the same
// code as tarvo-makedb, with the user ADMIN
// whose password is AdminPassword. While the object lives,
// TARVO_PROGRAM_FOLDER names the folder (the old value comes back after).
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TestProgramFolder {
public:
    enum Kind {
        Seeded,       // the delivered seed rows only, and the shipped files
        Demo,         // seed rows and the demonstration laboratory
        NoDatabases,  // an empty folder (no shipped files either)
    };

    // The password of ADMIN in the built databases.
    static constexpr const char *AdminPassword = "Tarvo-Test-1";

    explicit TestProgramFolder(Kind kind = Seeded);
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder &) = delete;
    TestProgramFolder &operator=(const TestProgramFolder &) = delete;

    bool IsValid() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }

    QString Path() const;                            // the program folder
    QString MainDb() const;                          // .../Data.mdb
    QString CellDb() const;                          // .../Data/CellData.mdb
    QString FilePath(const QString &relative) const; // .../relative

private:
    QTemporaryDir m_dir;
    QString m_error;
    QByteArray m_oldFolder;
    bool m_hadOldFolder = false;
};

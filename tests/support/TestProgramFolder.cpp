/*
 * Gives each test its own program folder by copying the databases from a template built once per
 * kind, which spares every test the slow build. The constructor points TARVO_PROGRAM_FOLDER at the
 * new folder and the destructor puts the old value back. A failure on the way is kept as text in
 * m_error, and an empty m_error is what IsValid() takes for success.
 */
#include "tests/support/TestProgramFolder.h"

#include "core/schema/PasswordHash.h"
#include "core/schema/ProgramFiles.h"
#include "core/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// Hashing the password on purpose takes a while; one hash serves every
// folder of the test run.
const QString &AdminHash()
{
    static const QString hash = PasswordHash::Make(QString::fromLatin1(TestProgramFolder::AdminPassword));
    return hash;
}

// One built folder per kind and test run; each test gets a copy of its files.
struct Template {
    std::unique_ptr<QTemporaryDir> dir;
    QString error;
};

const Template &TemplateFor(bool demo)
{
    static Template templates[2];
    Template &t = templates[demo ? 1 : 0];
    // dir is set even when the build fails, so a broken template is not built again and each later
    // test gets the same error. The error must not stay empty then, as the constructor tells
    // failure by it.
    if (!t.dir) {
        t.dir = std::make_unique<QTemporaryDir>();
        Schema::FolderOptions options;
        options.adminHash = AdminHash();
        options.demo = demo;
        if (!t.dir->isValid())
            t.error = QStringLiteral("cannot make a temporary folder");
        else if (!Schema::BuildProgramFolder(t.dir->path(), options, &t.error) && t.error.isEmpty())
            t.error = QStringLiteral("building the program folder failed");
    }
    return t;
}

bool CopyFile(const QString &from, const QString &to, QString *error)
{
    if (!QFile::copy(from, to)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    // QFile::copy takes over the source's permissions, so the copy is made writable whatever the
    // template's are.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return true;
}

} // namespace

TestProgramFolder::TestProgramFolder(Kind kind)
{
    // qgetenv gives an empty value both for an unset variable and for one set to nothing; the flag
    // tells them apart for the destructor.
    m_hadOldFolder = qEnvironmentVariableIsSet("TARVO_PROGRAM_FOLDER");
    m_oldFolder = qgetenv("TARVO_PROGRAM_FOLDER");
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder");
        return;
    }
    // Set before the NoDatabases return, so an empty folder is named too.
    qputenv("TARVO_PROGRAM_FOLDER", QFile::encodeName(m_dir.path()));
    if (kind == NoDatabases)
        return;

    const Template &t = TemplateFor(kind == Demo);
    if (!t.error.isEmpty()) {
        m_error = t.error;
        return;
    }
    const QDir from(t.dir->path());
    // QFile::copy makes no folders, so the one for the cell database must exist first.
    QDir().mkpath(FilePath(QString::fromLatin1(Schema::CellFolderName)));
    const QString main = QString::fromLatin1(Schema::MainFileName);
    const QString cell = QString::fromLatin1(Schema::CellFolderName) + QLatin1Char('/')
        + QString::fromLatin1(Schema::CellFileName);
    if (CopyFile(from.filePath(main), MainDb(), &m_error) && CopyFile(from.filePath(cell), CellDb(), &m_error))
        ProgramFiles::AddMissing(m_dir.path(), &m_error);
}

TestProgramFolder::~TestProgramFolder()
{
    // Restores what the constructor found, so objects whose lives overlap must end in reverse
    // order. m_dir removes the folder afterwards.
    if (m_hadOldFolder)
        qputenv("TARVO_PROGRAM_FOLDER", m_oldFolder);
    else
        qunsetenv("TARVO_PROGRAM_FOLDER");
}

QString TestProgramFolder::Path() const
{
    return m_dir.path();
}

QString TestProgramFolder::MainDb() const
{
    return FilePath(QString::fromLatin1(Schema::MainFileName));
}

QString TestProgramFolder::CellDb() const
{
    return FilePath(QString::fromLatin1(Schema::CellFolderName) + QLatin1Char('/')
                    + QString::fromLatin1(Schema::CellFileName));
}

QString TestProgramFolder::FilePath(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

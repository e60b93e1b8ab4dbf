#pragma once
// Opening a file with the desktop's default application (a word-processor
// document, a PDF file). The program uses the desktop's own opener; tests
// install a recording double.
#include <QString>
#include <QStringList>

namespace Desktop {

class Opener {
public:
    virtual ~Opener();
    // Opens the file; false with a description when the desktop refused.
    virtual bool Open(const QString &path, QString *error) = 0;
};

// Opens through QDesktopServices.
class SystemOpener : public Opener {
public:
    bool Open(const QString &path, QString *error) override;
};

// Keeps every path it is asked to open and opens nothing; answers as set.
class RecordingOpener : public Opener {
public:
    bool Open(const QString &path, QString *error) override;

    QStringList opened;
    bool succeed = true;
    QString failure = QStringLiteral("No application opens this file.");
};

// The process-wide opener. Never null: before any is installed it is a
// SystemOpener.
Opener &CurrentOpener();
// Installs an opener (not owned); nullptr goes back to the SystemOpener.
// Returns the one installed before.
Opener *SetOpener(Opener *opener);

} // namespace Desktop

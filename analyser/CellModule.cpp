/*
 * Keeps one run-wide set of three pictures, a fill flag and the reader of the fill switch, and
 * writes a picture out as BMP bytes on request. The three file functions share one path, so each
 * successful write replaces the picture before it, and a caller must use the file before asking
 * for the next.
 */
#include "analyser/CellModule.h"

#include "core/GlobelStartup.h"
#include "platform/system/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace CellModule {

namespace {

struct State {
    QImage graphs[3];
    bool fill = false;
    std::function<bool()> fillReader;
};

State &Module()
{
    // Made on first use, so a call during static start-up finds it ready.
    static State state;
    return state;
}

QString WriteFile(const QImage &picture, QString *error)
{
    if (picture.isNull())
        return QString();
    const QString path = GraphFilePath();
    QSaveFile file(path);
    const QByteArray bytes = BmpBytes(picture);
    // QSaveFile puts the new file in place only at commit, so a failed write leaves the former
    // Grp.Tmp whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return path;
}

} // namespace

void SetWbcGraph(const QImage &picture) { Module().graphs[0] = picture; }
void SetRbcGraph(const QImage &picture) { Module().graphs[1] = picture; }
void SetPltGraph(const QImage &picture) { Module().graphs[2] = picture; }
QImage WbcGraph() { return Module().graphs[0]; }
QImage RbcGraph() { return Module().graphs[1]; }
QImage PltGraph() { return Module().graphs[2]; }

QString WbcGraphFile(QString *error) { return WriteFile(Module().graphs[0], error); }
QString RbcGraphFile(QString *error) { return WriteFile(Module().graphs[1], error); }
QString PltGraphFile(QString *error) { return WriteFile(Module().graphs[2], error); }

QString GraphFilePath()
{
    return QDir(Paths::ProgramFolder()).filePath(QStringLiteral("Grp.Tmp"));
}

QByteArray BmpBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

void SetFillGraph(bool fill) { Module().fill = fill; }
int FillGraph() { return Module().fill ? 1 : 0; }

bool FillSwitch()
{
    const State &s = Module();
    if (s.fillReader)
        return s.fillReader();
    return Globel::Settings.FillHistoGraph == 1;
}

void SetFillSwitchReader(std::function<bool()> reader)
{
    Module().fillReader = std::move(reader);
}

void Reset()
{
    State &s = Module();
    for (QImage &g : s.graphs)
        g = QImage();
    // The reader stays installed: it belongs to the open screen, which removes it itself.
    s.fill = false;
}

} // namespace CellModule

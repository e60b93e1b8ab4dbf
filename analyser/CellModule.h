#pragma once
// The histogram pictures of the message decoded last, for the whole run,
// and the hand-over file Grp.Tmp in the program folder through which
// result printing takes them (as BMP bytes).
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace CellModule {

// Keep a picture (a null image clears it).
void SetWbcGraph(const QImage &picture);
void SetRbcGraph(const QImage &picture);
void SetPltGraph(const QImage &picture);
QImage WbcGraph();
QImage RbcGraph();
QImage PltGraph();

// Writes the picture as a BMP file to Grp.Tmp (replacing it) and returns
// the file's path; "" and no file written when no such picture is held. A
// file that cannot be written gives "" with the description in *error.
QString WbcGraphFile(QString *error = nullptr);
QString RbcGraphFile(QString *error = nullptr);
QString PltGraphFile(QString *error = nullptr);
// The path of the hand-over file.
QString GraphFilePath();

// The bytes of a picture as a BMP file.
QByteArray BmpBytes(const QImage &picture);

// The fill flag the screens set from their "Print &Fill Graph" boxes.
void SetFillGraph(bool fill);
int FillGraph();

// Whether histograms are drawn filled: the open cell-counter data screen's
// "Print &Fill Graph" box when it has installed its reader, else the
// setting "FILL HISTO GRAPH".
bool FillSwitch();
// The cell-counter data screen installs the reader of its box while open
// (an empty function removes it).
void SetFillSwitchReader(std::function<bool()> reader);

// Forgets the pictures and the flag (tests).
void Reset();

} // namespace CellModule

#pragma once
// Painting laid-out pages, and the files made from them: PDF and the
// word-processor document (RTF under the name the caller gives, ".doc").
#include "platform/reportengine/ReportLayout.h"

#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace ReportEngine {

// Paints one page. The painter's unit is one point (1/72 inch) and its
// origin the page's top-left corner, as the print backend hands painters
// over; fonts keep their sizes on any device.
void PaintPage(QPainter &painter, const LaidOutReport &report, int index);

// Paints every page onto a paged device (QPrinter, QPdfWriter) whose page
// layout is already set, each page on a new sheet. False with a description
// when the device cannot be painted on.
bool PaintDocument(QPagedPaintDevice &device, const LaidOutReport &report, QString *error);

// Writes the pages as a PDF file (written anew).
bool WritePdf(const LaidOutReport &report, const QString &path, QString *error);

// The pages as an RTF document: each line of positioned texts as a
// paragraph with tab stops at the items' places, rich texts as they are,
// a page break between pages, on paper of the report's size (or the size
// given). Pictures, lines and boxes are left out.
QString WordDocument(const LaidOutReport &report, const QPageSize &paper = QPageSize());

// Writes WordDocument into the file (written anew).
bool WriteWordDocument(const LaidOutReport &report, const QString &path, QString *error,
                       const QPageSize &paper = QPageSize());

} // namespace ReportEngine

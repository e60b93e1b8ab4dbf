#pragma once
// Laying out a report: the pages of positioned items that a definition makes
// from the rows of detached recordsets. Layout runs synchronously and
// touches no window; the pages are then painted (ReportPainter.h), shown
// (ReportViewer.h) or written to a file.
#include "platform/db/Recordset.h"
#include "platform/reportengine/ReportDefinition.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class QTextDocument;

namespace ReportEngine {

// One thing on a page; positions in millimetres from the page's top-left
// corner.
struct PageItem {
    enum Kind { Text, Line, Box, Picture, RichText };
    Kind kind = Text;
    QRectF rect;
    QString text;        // Text: one line; RichText: its plain text
    FontSpec font;       // Text
    Align align = Align::Left;
    double lineWidth = 0.3;  // Line, Box (mm)
    QImage image;        // Picture
    std::shared_ptr<QTextDocument> document;  // RichText, laid out at 96 dots per inch
    QString pagePattern; // a page number's pattern, filled in when all pages are known
};

struct Page {
    QVector<PageItem> items;
};

struct LaidOutReport {
    QString name;
    QSizeF pageSizeMm;
    QPageLayout pageLayout;  // size and orientation, no margins
    QVector<Page> pages;
};

// What a run gives the definition.
struct ReportData {
    Db::Recordset rows;                       // the main report's rows
    QMap<QString, Db::Recordset> subreports;  // by sub-report name (any case)
    QMap<QString, QString> parameters;        // by parameter name (exact case)
    // Values of parameter fields inside one sub-report (by sub-report name
    // in lower case, then parameter name), before the report's own.
    QMap<QString, QMap<QString, QString>> subreportParameters;
    QDateTime printDate;                      // invalid: now
};

// Lays the rows out. Never fails for a loaded definition: a column the rows
// lack prints blank, a picture that cannot be read prints nothing.
LaidOutReport Layout(const Definition &definition, const ReportData &data);

// The names of the parameter fields a section prints, in the order they
// stand in its bands.
QStringList ParameterFieldsOf(const Section &section);

// Formats known by name to every definition ("format": "AmountInWords").
// The program registers them at start; a registered name wins over a
// pattern of the same text.
using NamedFormat = std::function<QString(const QVariant &value)>;
void RegisterFormat(const QString &name, NamedFormat format);

// A value as a field prints it: a registered format, else a pattern of
// Values::Format (dd/MM/yyyy, 0.00, ...), else the value as text.
QString FormatValue(const QVariant &value, const QString &format);

// The font of a face description, at its size in points.
QFont MakeFont(const FontSpec &face);

// The plain lines of every page ("y x text", ordered as laid out), the form
// tests compare pages in.
QString PagesAsText(const LaidOutReport &report);

} // namespace ReportEngine

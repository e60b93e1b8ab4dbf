#pragma once
// A report definition: the JSON file Report/<name>.rpt below the program
// folder (FORMAT.md beside this file describes it with an example).
//
// Sizes and positions are millimetres; a band's items are placed relative to
// the band's top-left corner inside the page margins. Loading checks the
// whole file and throws DefinitionError naming the file and the fault; a
// definition that loaded lays out without further checks.
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <stdexcept>

namespace ReportEngine {

class DefinitionError : public std::runtime_error {
public:
    explicit DefinitionError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

enum class ItemKind {
    Text,       // a fixed text
    Field,      // a column of the current row
    Sum,        // the sum of a column over a group, the page or the report
    Count,      // the number of rows (or of non-empty values of a column)
    PageNumber, // "%1" the page, "%2" the number of pages
    PrintDate,  // the date of the run in a format
    Parameter,  // the value of a parameter field
    Picture,    // an image from a blob column
    RichText,   // an RTF (or plain) text column, laid out in its width
    Line,       // from (x, y) to (x + width, y + height)
    Box,        // a rectangle
    Subreport,  // a named sub-report with its own rows
};

enum class Scope { Group, Page, Report };
enum class Align { Left, Centre, Right };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &o) const
    {
        return family == o.family && size == o.size && bold == o.bold && italic == o.italic
            && underline == o.underline;
    }
};

struct Item {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    QString text;      // Text: the text; PageNumber: its pattern
    QString column;    // Field, Sum, Count, Picture, RichText
    QString format;    // Field, Sum, Count, PrintDate, Parameter: a pattern or a named format
    QString name;      // Parameter, Subreport
    Scope scope = Scope::Report;
    int groupLevel = -1;  // Sum and Count of Scope::Group: the group (0 = outermost)
    FontSpec font;
    Align align = Align::Left;
    bool grow = true;     // texts: the item grows with its wrapped lines
    double lineWidth = 0.3;
    QString linkColumn;   // Subreport: its rows whose linkColumn ...
    QString linkTo;       // ... equals this column of the current row
};

struct Band {
    bool present = false;
    double height = 0;
    QVector<Item> items;
};

struct Group {
    QString column;
    bool newPage = false;  // each group after the first starts on a new page
    Band header;
    Band footer;
};

// The bands of a report or of one of its sub-reports (a sub-report has no
// page header or footer).
struct Section {
    QVector<Group> groups;
    Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
};

struct Parameter {
    QString name;
    QString defaultValue;
};

struct Definition : Section {
    QString file;  // the file it was read from, as messages name it
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(15, 15, 15, 15);  // mm
    QVector<Parameter> parameters;
    QMap<QString, Section> subreports;  // keyed by the name in lower case
    QMap<QString, QString> subreportNames;  // lower case -> the name as written

    // The page in millimetres, turned by the orientation.
    QSizeF PageSizeMm() const;
    // The page for printers and PDF files: size and orientation, no margins
    // (the engine places everything itself).
    QPageLayout PageLayout() const;
    // The sub-report of that name (any case), or nullptr.
    const Section *Subreport(const QString &name) const;
    // Whether the definition has a parameter field of that name (exact case).
    bool HasParameter(const QString &name) const;
};

// Reads a definition from JSON text; fileLabel names it in messages.
// Throws DefinitionError.
Definition ParseDefinition(const QByteArray &bytes, const QString &fileLabel);

// Reads the file. Throws DefinitionError (a missing or unreadable file too).
Definition LoadDefinitionFile(const QString &path, const QString &fileLabel);

// The path of Report/<name>.rpt below the program folder, the name found
// without regard to case. Throws DefinitionError when the name is no plain
// file name ("../x", "/", "\", an absolute name) or no such file exists.
QString DefinitionPath(const QString &name);

// DefinitionPath, then LoadDefinitionFile.
Definition LoadDefinition(const QString &name);

} // namespace ReportEngine

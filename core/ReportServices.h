#pragma once
// What the core's start-up and pick lists ask of the report engine. The
// engine lives in reports/, above the core; the program installs its
// services at start (Reports::Install), so the core names them without
// linking the engine. Until they are installed, start-up builds no printer
// codes and the pick lists offer no printed listing.
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Globel {

// The visible rows of a pick list, to be written as a plain-text listing.
struct Listing {
    struct Column {
        QString head;
        int widthTwips = 0;  // 100 or less: not printed
    };
    QString caption;                // the window's caption
    QVector<Column> columns;
    QVector<QStringList> rows;      // the cells of each row, in grid order
    QVector<int> rowHeights;        // twips; 100 or less: a hidden row
    double letterWidthTwips = 120;  // the width of "A" in the window's font
};

struct ReportServices {
    // Builds the template engine's printer codes (start-up).
    std::function<void()> InitPrinterCodes;
    // Writes a listing as page files for the print preview; false with the
    // description when a file cannot be written.
    std::function<bool(const Listing &listing, QString *error)> WriteListing;
};

// The installed services (empty functions until the program installs them).
ReportServices &ReportEngine();

} // namespace Globel

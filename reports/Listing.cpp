/*
 * Turns the rows of a pick list into numbered text pages on disk and offers this to the core as a
 * service. WriteListing works out the column widths and the page head, resets the shared Page
 * state, then adds rows to Page.PageText until the line limit makes closePage write the page out.
 * Reports::Install has to run before the core can reach it through Globel::ReportEngine().
 */
#include "reports/Listing.h"

#include "core/GlobelStartup.h"
#include "reports/Desig.h"

#include <QFile>

#include <cmath>

namespace Desig {

namespace {

// Ends the page: the form feed, NNN.LSR and its copy NNN.TXT.
bool closePage(QString *error)
{
    Page.PageText += PrinterCodes.FormFeed;
    const QString lsr = PageFilePath(Page.PageNo, QStringLiteral(".LSR"));
    const QString txt = PageFilePath(Page.PageNo, QStringLiteral(".TXT"));
    if (!WritePageFile(lsr, Page.PageText, error))
        return false;
    // QFile::copy does not overwrite, so a copy of the same name has to go first.
    QFile::remove(txt);
    if (!QFile::copy(lsr, txt)) {
        if (error)
            *error = QStringLiteral("The page file %1 cannot be copied.").arg(txt);
        return false;
    }
    return true;
}

} // namespace

bool WriteListing(const Globel::Listing &listing, QString *error)
{
    Page.PageLayout.PageLength = ListingPageLength;
    QVector<int> widths;
    QString heads;
    for (const Globel::Listing::Column &c : listing.columns) {
        // 1000 twips at a letter width of 120 give floor(8.33) + 1 = 9 characters. Width 0 marks a
        // column left out; it stays in the list so that widths and cells share one index.
        const int width = c.widthTwips <= 100 || listing.letterWidthTwips <= 0
                              ? 0
                              : int(std::floor(c.widthTwips / listing.letterWidthTwips)) + 1;
        widths.append(width);
        if (width > 0)
            heads += AlignLeft(c.head, width);
    }

    ResetReport();
    Globel::PrintJob.TempFolder.clear();
    ClearTempFolder(Globel::PrintJob.TempFolder);

    const QString head = QStringLiteral("\r\n") + listing.caption + QStringLiteral("\r\n") + heads
                         + QStringLiteral("\r\n") + QString(80, '=') + QStringLiteral("\r\n");
    Page.PageText += head;
    Page.LineCount = qint16(Page.LineCount + 5);

    for (int r = 0; r < listing.rows.size(); ++r) {
        // Checked before the row is added, so a full page is closed when a further row comes; the
        // last page is left to the call after the loop.
        if (Page.LineCount >= ListingPageLength) {
            if (!closePage(error))
                return false;
            // Replaces the text, as the old page is already on disk. PageNo moves on after
            // closePage has used it for the file names.
            Page.PageText = head;
            Page.LineCount = 1;
            ++Page.PageNo;
        }
        // A row without a height counts as 300 twips and is printed.
        if (listing.rowHeights.value(r, 300) <= 100)
            continue;
        const QStringList &cells = listing.rows.at(r);
        QString line;
        for (int c = 0; c < widths.size(); ++c)
            if (widths.at(c) > 0)
                line += AlignLeft(cells.value(c), widths.at(c));
        Page.PageText += line + NewLines(1);
    }
    // A listing without rows still gets one page, with the head alone.
    return closePage(error);
}

} // namespace Desig

namespace Reports {

void Install()
{
    Globel::ReportServices &services = Globel::ReportEngine();
    services.InitPrinterCodes = Desig::InitPrinterCodes;
    services.WriteListing = Desig::WriteListing;
}

} // namespace Reports

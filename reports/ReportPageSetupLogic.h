#pragma once
// The widget-free half of the report page setup: the one row of table
// ReportPageSetup (margins, the header and footer and whether they print,
// the captions of the page-header fields with their positions, the column
// captions, the end-of-report and signature lines, the signature flags and
// picture) loaded into the screen's fields and saved back whole.
//
// The save replaces the row in one transaction: deleted, inserted with
// every column bound in order, then the signature's bytes, so a failure
// keeps the old row. The signature picture is shown from Images/Sig.tmp
// (a bitmap file the save rewrites), not from the table; without a picture
// the row's Signature holds "0".
#include "core/EntryLogic.h"

#include <QImage>
#include <QStringList>

namespace Reports {

class ReportPageSetupLogic : public Entry::Logic {
public:
    ReportPageSetupLogic();

    // The eight page-header fields: the caption's column, its position's
    // column follows with "Pos" in front.
    static const QStringList &Captions();
    // The list controls in the window's order, and the entries of each.
    static const QStringList &Lists();
    static QStringList Entries(const QString &list);
    // The columns of the insert, in order.
    static const QStringList &Columns();

    // Reads the row (all four flags ticked when there is none) and the
    // signature file.
    void Load();
    // Sets the header or footer of every row at once ("Header" or "Footer").
    static void StoreText(const QString &column, const QString &rtf);

    // The signature picture (null: none).
    QImage Signature;
    // The path of Images/Sig.tmp.
    static QString SignatureFile();

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override {}
};

} // namespace Reports

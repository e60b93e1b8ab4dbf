/*
 * Moves the report page setup between the screen's fields and its table. The column list serves
 * both ways: bindings() makes typed fields from it, and Write walks it again to build the insert.
 * Validate turns the list texts into exact entries, which Write then stores. The signature is no
 * field: it travels as an image and a bitmap file beside them.
 */
#include "reports/ReportPageSetupLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/prompt/Prompter.h"
#include "platform/system/Paths.h"
#include "platform/values/Values.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace Reports {

namespace {

// Shared by bindings, Load and Write: a column named here becomes a tick box, is read as "1" or
// "0" and is stored as a number. It must also stand in Columns().
const QStringList flagColumns = {QStringLiteral("IsHeaderPrint"), QStringLiteral("IsFooterPrint"),
                                 QStringLiteral("IsSignaturePrint"), QStringLiteral("IsPrintPageNo")};

Entry::Bindings bindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("ReportPageSetup");
    for (const QString &column : ReportPageSetupLogic::Columns()) {
        // A column that none of the tests below claims stays plain text, as the captions and
        // signature lines do.
        Entry::Kind kind = Entry::Kind::Text;
        if (column == QLatin1String("Signature"))
            continue;  // a picture, kept beside the fields
        if (ReportPageSetupLogic::Lists().contains(column))
            kind = Entry::Kind::Combo;
        else if (column == QLatin1String("Header") || column == QLatin1String("Footer"))
            kind = Entry::Kind::RichText;
        else if (flagColumns.contains(column))
            kind = Entry::Kind::Check;
        b.fields.append({column, kind});
    }
    return b;
}

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

ReportPageSetupLogic::ReportPageSetupLogic() : Logic(bindings()) {}

const QStringList &ReportPageSetupLogic::Captions()
{
    static const QStringList captions = {"Dated",  "RegNo",  "PatientName", "AgeSex",
                                         "Doctor", "Sample", "Centre",      "TakenFrom"};
    return captions;
}

const QStringList &ReportPageSetupLogic::Lists()
{
    // Built once from Captions(): two margins and eight positions make ten lists. A caption added
    // there gets its position list here, but its two columns must be added to Columns() by hand.
    static const QStringList lists = [] {
        QStringList l{QStringLiteral("TopMargin"), QStringLiteral("BottomMargin")};
        for (const QString &caption : Captions())
            l << QStringLiteral("Pos") + caption;
        return l;
    }();
    return lists;
}

QStringList ReportPageSetupLogic::Entries(const QString &list)
{
    // Margins run from 1 to 10. Positions run from 0 to 8, enough for eight captions at different
    // places, with 0 as the one value that several may share.
    return list.endsWith(QLatin1String("Margin")) ? numbers(1, 10) : numbers(0, 8);
}

const QStringList &ReportPageSetupLogic::Columns()
{
    // These names go into the SQL text as they stand and are also the keys of the fields, so each
    // must match its table column and any mention in the other lists.
    static const QStringList columns = {
        "TopMargin",   "Dated",       "PosDated",     "RegNo",         "PosRegNo",      "PatientName",
        "PosPatientName", "AgeSex",   "PosAgeSex",    "Doctor",        "PosDoctor",     "Sample",
        "PosSample",   "Centre",      "PosCentre",    "TakenFrom",     "PosTakenFrom",  "Investigation",
        "Result",      "Unit",        "Normal",       "EndOfReport",   "LeftSign1",     "LeftSign2",
        "CenterSign1", "CenterSign2", "RightSign1",   "RightSign2",    "BottomMargin",  "Header",
        "IsHeaderPrint", "Footer",    "IsFooterPrint", "Signature",    "IsSignaturePrint", "IsPrintPageNo"};
    return columns;
}

QString ReportPageSetupLogic::SignatureFile()
{
    return Paths::Resolve(QStringLiteral("Images")) + QStringLiteral("/Sig.tmp");
}

void ReportPageSetupLogic::Load()
{
    Fields.Clear();
    for (const QString &flag : flagColumns)
        Fields[flag] = QStringLiteral("1");  // as the window is designed
    Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select * From ReportPageSetup"));
    if (!rs.Eof()) {
        for (const QString &name : Fields.Names()) {
            const QVariant value = rs.Value(name);
            // Only a stored 1 ticks the box; a stored 2 leaves it unticked just as 0 does.
            if (flagColumns.contains(name))
                Fields[name] = Values::Val(value) == 1 ? QStringLiteral("1") : QStringLiteral("0");
            else
                Fields[name] = Globel::NullToText(value);
        }
    }
    // Cleared first, so that a picture from an earlier load does not remain when the file is gone.
    Signature = QImage();
    if (QFileInfo::exists(SignatureFile()))
        Signature.load(SignatureFile());
}

void ReportPageSetupLogic::StoreText(const QString &column, const QString &rtf)
{
    // The name only chooses between two fixed statements and never enters the SQL; anything but
    // "Footer" writes the header. The update runs at once, apart from the save.
    const QString sql = column == QLatin1String("Footer") ? QStringLiteral("Update ReportPageSetup Set Footer = ?")
                                                          : QStringLiteral("Update ReportPageSetup Set Header = ?");
    Globel::Deredarion().Execute(sql, {rtf});
}

bool ReportPageSetupLogic::Validate()
{
    // A field without a caption gives up its position. This has to precede the uniqueness test:
    // with Dated blank and both PosDated and PosRegNo at 3, PosDated becomes 0 and no clash is
    // reported.
    for (const QString &caption : Captions())
        if (Fields[caption].trimmed().isEmpty())
            Fields[QStringLiteral("Pos") + caption] = QStringLiteral("0");

    // Every list's text is one of its entries.
    for (const QString &list : Lists()) {
        // A reference, so that the assignment at the end of the loop changes the field itself. It
        // turns " 3 " into "3", which the next test needs because it compares texts. A text of
        // blanks alone is not empty and is refused, as it matches no entry.
        QString &text = Fields[list];
        if (text.isEmpty())
            continue;
        const QStringList entries = Entries(list);
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (found == entries.end())
            return Refuse(QStringLiteral("Please Select Entry From List."), Entry::Channel::Information, list);
        text = *found;
    }

    // No two fields at one position but 0.
    for (int i = 0; i < Captions().size(); ++i) {
        const QString first = QStringLiteral("Pos") + Captions().at(i);
        // Starting at i + 1 compares each pair once, 28 for eight captions. The first clash ends
        // the check with the focus on the earlier field: when PosDated and PosSample are both 3,
        // PosDated gets it.
        for (int j = i + 1; j < Captions().size(); ++j) {
            const QString second = QStringLiteral("Pos") + Captions().at(j);
            if (Fields[first] == Fields[second] && Values::Val(Fields[first]) != 0) {
                const QString text = QStringLiteral("Please,Select Unique Position From List.");
                Forms::MessageRequest box;
                box.text = text;
                box.title = QStringLiteral("Information");
                box.icon = Forms::Icon::Information;
                Forms::CurrentPrompter().Message(box);
                Focus(first);
                return Refused(text, Entry::Channel::Information);
            }
        }
    }
    return true;
}

Globel::SaveStatus ReportPageSetupLogic::Write(Db::Connection &db)
{
    // No transaction is opened here, so the caller's must already be running; without it a failed
    // insert would lose the row deleted here.
    db.Execute(QStringLiteral("Delete from ReportpageSetup"));
    QVariantList values;
    QStringList marks;
    for (const QString &column : Columns()) {
        // Each pass adds one mark and one value, which keeps the values in step with the column
        // names joined below.
        marks << QStringLiteral("?");
        if (column == QLatin1String("Signature"))
            values << QByteArray("0");  // replaced below when there is a picture
        else if (flagColumns.contains(column))
            values << (Fields[column] == QLatin1String("1") ? 1 : 0);
        else if (column.startsWith(QLatin1String("Pos")) || column == QLatin1String("BottomMargin"))
            values << qint64(Values::Val(Fields[column]));
        else
            values << Fields[column];
    }
    db.Execute(QStringLiteral("Insert Into ReportPageSetup (") + Columns().join(QStringLiteral(", "))
                   + QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
               values);

    if (!Signature.isNull()) {
        const QString path = SignatureFile();
        // Saving an image does not create folders, so a missing Images folder is made first.
        QDir().mkpath(QFileInfo(path).path());
        if (!Signature.save(path, "BMP"))
            throw std::runtime_error(("The signature cannot be written as " + path).toStdString());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error((file.errorString() + QStringLiteral(": ") + path).toStdString());
        // The bytes are read back from the file just written, so the table holds the same bitmap
        // that Load shows. The update needs no Where, as the table now has only the row inserted
        // above.
        db.Execute(QStringLiteral("Update ReportPageSetup Set Signature = ?"), {file.readAll()});
    }
    return Globel::SaveStatus::Saved;
}

} // namespace Reports

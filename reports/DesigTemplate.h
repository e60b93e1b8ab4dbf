#pragma once
// Report templates: Report/<name>.txt (and .Lsr), plain Windows-1252 text
// with sections, each between an opening tag on a line of its own and a
// closing tag that is the opening tag without its "[" and with "]" after it:
//
//   [RH  report header        [PH  page header       [DETAIL  once per row
//   [GH<column>  group header [PF  page footer       [RF  report footer
//   [Setting  the page layout (six "label/value" pairs separated by ",")
//
// Every line of a section is "/" followed by cells separated by "/"; a cell
// is kind;content;width;alignment;style:
//
//   /LBL;Name:;8;0;0/FLD;Patient;20;0;1/FM;AGE();16;1;0
//
// kinds LBL (a text), FLD (a column), GT (Grand(column), a running total),
// FM (a formula), SUP (nothing); alignment 0 left, 1 right, 2 centre; style
// 0 to 11 (Desig::StyleOf). A column value starting with "*" prints bold
// without it; one holding a CR prints on lines of its own.
#include "reports/Desig.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace Db {
class Recordset;
}

namespace Desig {

// The amount in words, Indian numbering, in capitals: 1234.5 gives
// " ONE THOUSAND TWO HUNDRED THIRTY FOUR AND  PAISE  FIFTY ONLY". The
// amount is taken in whole paise (rounded); a negative amount is worded by
// its absolute value; from ten million on the crores are worded in front of
// the lakhs.
QString AmountInWords(double amount);

class Template {
public:
    struct GroupLevel {
        QString column;  // as written after "[GH"
        QString header;  // its section text
    };

    Template() = default;
    // A template whose lines end with LF alone reads as one with CR LF.
    explicit Template(const QString &text);
    const QString &Text() const { return m_text; }

    // The section of an opening tag ("[RH", "[GHDept", ...): the text after
    // the tag up to the CR LF in front of the closing tag, blanks trimmed
    // from both ends; empty when a tag is missing or nothing stands
    // between them. Tags are found without regard to case.
    QString SectionText(const QString &openingTag) const;
    // The closing tag of an opening tag: "[RH" gives "RH]".
    static QString ClosingTag(const QString &openingTag);
    // The lines a section prints: its CR LF pairs.
    static qint16 LineCount(const QString &section);
    // The printed lines of a section: every piece after the first when
    // split at CR LF.
    static QStringList Lines(const QString &section);

    // Reads the settings block into the layout (reset first). False, with
    // the description, when there is no block or a value is no number.
    bool ReadSettings(PageLayoutRecord &layout, QString *error) const;

    // The group levels, in the order of the file ("[GH" written in capitals).
    QVector<GroupLevel> GroupLevels() const;
    // The columns named by "Grand(" in the report footer, else in the page
    // footer, in order (a column named twice is listed twice).
    QStringList GrandFields() const;

private:
    QString m_text;
};

// Which pages a cell is made for.
enum class Pass { Text, Laser };

// What a cell is made from besides its own text.
struct CellContext {
    const Db::Recordset *row = nullptr;  // the current record
    Pass pass = Pass::Text;
    int pageNo = 1;
    bool pageContinued = false;
    const QStringList *grandFields = nullptr;
    const QVector<double> *grandTotals = nullptr;
    bool totalsStarted = false;  // a row has been added to the totals
    QDate today;                 // DATE, DATEMMM
    QTime now;                   // TIME
};

// One cell made ready to print.
struct CellOutput {
    enum class Kind {
        Nothing,    // SUP, an unknown kind, an empty cell: no text, no width
        Text,       // text (aligned in the width) in a style
        MultiLine,  // a column value holding CR: its pieces, split at CR
        Error,      // the section stops here ("Err create text")
    };
    Kind kind = Kind::Nothing;
    QString text;
    int style = 0;
    bool bold = false;  // an asterisk value: bold inside the style's codes
    QStringList pieces;
};

// Makes one cell ("LBL;Name:;8;0;0") on the context's row. A formula
// without "(" shows "Fm not found " and the formula (text pages) or
// "Fm not found" (laser pages) and makes an empty cell.
CellOutput MakeCell(const QString &cell, const CellContext &context);

} // namespace Desig

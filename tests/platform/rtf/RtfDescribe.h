/*
 * Turns a QTextDocument into one string that a test can compare. DescribeDocument walks the blocks
 * and the text fragments in each, and DescribeRtf first reads RTF into a temporary document and
 * describes that. Lengths are turned back into twips and sizes kept in points, so expected strings
 * can carry the numbers of the RTF control words.
 */
#pragma once
// A readable account of a document's text and formats, for comparing what
// was read with what was meant: one line per paragraph,
//   [align li ri fi sb sa tabs] {family size flags colour}text...
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace
// beside QString; failures then show readable text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString DescribeDocument(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        QString line = QStringLiteral("[");
        line += (a & Qt::AlignJustify) ? "j" : (a & Qt::AlignHCenter) ? "c" : (a & Qt::AlignRight) ? "r" : "l";
        // Margins are doubles; rounding brings \li720 back as 720 even if the conversion left a
        // small fraction.
        const auto tw = [](double u) { return QString::number(std::lround(u * Rtf::TwipsPerUnit)); };
        // A zero length prints nothing, so \ri0 and an absent \ri look alike.
        if (bf.leftMargin()) line += " li" + tw(bf.leftMargin());
        if (bf.rightMargin()) line += " ri" + tw(bf.rightMargin());
        if (bf.textIndent()) line += " fi" + tw(bf.textIndent());
        if (bf.topMargin()) line += " sb" + tw(bf.topMargin());
        if (bf.bottomMargin()) line += " sa" + tw(bf.bottomMargin());
        for (const QTextOption::Tab &t : bf.tabPositions())
            line += QStringLiteral(" tx%1%2").arg(t.type == QTextOption::RightTab ? "r" : t.type == QTextOption::CenterTab ? "c" : "").arg(tw(t.position));
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) line += " page";
        line += "]";
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            const QStringList fam = cf.fontFamilies().toStringList();
            line += "{" + (fam.isEmpty() ? QStringLiteral("-") : fam.first()) + " " + QString::number(cf.fontPointSize());
            if (cf.fontWeight() >= QFont::DemiBold) line += " b";
            if (cf.fontItalic()) line += " i";
            if (cf.fontUnderline()) line += " u";
            // The property is tested, not the colour: automatic text prints nothing, explicit
            // black prints #000000.
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) line += " " + cf.foreground().color().name();
            QString text = f.text();
            text.replace(QChar::LineSeparator, QStringLiteral("<line>")).replace('\t', QStringLiteral("<tab>"));
            line += "}" + text;
        }
        lines << line;
    }
    return lines.join('\n');
}

inline QString DescribeRtf(const QString &rtf)
{
    QTextDocument doc;
    Rtf::ReadRtf(rtf, &doc);
    return DescribeDocument(doc);
}

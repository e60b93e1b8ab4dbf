// Reading and writing a 20-page set of rich-text report pages as RTF, beside
// QTextDocument's own HTML round trip of the same pages. Prints the time per
// page of each and their ratio.
#include "bench/BenchTimes.h"
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Pages = 20;

// One laser page of a patient's result report: a centred heading, the
// patient lines, about thirty result lines on tab stops with the abnormal
// ones bold, a justified remark and a right-aligned signature.
void BuildPage(QTextDocument &doc, int page)
{
    doc.setDefaultFont(QFont("Arial", 10));
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{"Arial"});
    plain.setFontPointSize(10);
    QTextCharFormat heading = plain;
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat note = plain;
    note.setFontItalic(true);
    note.setForeground(QColor(0, 0, 128));

    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat lines;
    // The measures are in twips, 1440 to the inch, and are divided into the document's own units.
    // The margin of 849 is about 15 mm, and the tab stops below lie at about 50, 80 and 110 mm.
    lines.setLeftMargin(849 / Rtf::TwipsPerUnit);
    QList<QTextOption::Tab> tabs;
    for (int t : {2835, 4535, 6235})
        tabs << QTextOption::Tab(t / Rtf::TwipsPerUnit, QTextOption::LeftTab);
    lines.setTabPositions(tabs);
    // Copied from lines, so the remark keeps the same left margin and tab stops.
    QTextBlockFormat justified = lines;
    justified.setAlignment(Qt::AlignJustify);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);

    // A new document already holds one empty block. Formatting that one, instead of inserting
    // another, avoids a blank paragraph at the top.
    c.setBlockFormat(centre);
    c.insertText(QString::fromUtf8("CITY PATHOLOGY LABORATORY — Page %1").arg(page + 1), heading);
    c.insertBlock(centre);
    c.insertText("12 Hospital Road, Phone 555 0100", plain);
    c.insertBlock(lines);
    c.insertText(QString("Patient\tMr. Patient %1\tReg. No.\t%2").arg(page).arg(1000 + page), plain);
    c.insertBlock(lines);
    c.insertText("Doctor\tDr. Referring\tDate\t21/12/2026", plain);
    c.insertBlock(lines);
    c.insertText("Investigation\tResult\tUnit\tNormal", bold);
    for (int i = 0; i < 30; ++i) {
        c.insertBlock(lines);
        c.insertText(QString("Test line %1\t").arg(i + 1), plain);
        c.insertText(QString::number(4.5 + i * 0.37, 'f', 2), i % 7 == 0 ? bold : plain);
        c.insertText(QString::fromUtf8("\tx10³/µL\t4.0 - 11.0"), plain);
    }
    c.insertBlock(justified);
    c.insertText(QString::fromUtf8("Remark: the sample was received in good condition and processed within "
                                   "two hours of collection; values marked bold lie outside the reference "
                                   "range and should be read together with the clinical findings. "),
                 note);
    c.insertBlock(right);
    c.insertText("Pathologist", bold);
}

// Holds each page as both RTF and HTML, taken from the same document, so the two benchmarks start
// from equal content.
struct PageSet {
    std::vector<QString> rtf;
    std::vector<QString> html;
    PageSet()
    {
        for (int p = 0; p < Pages; ++p) {
            QTextDocument doc;
            BuildPage(doc, p);
            rtf.push_back(Rtf::WriteRtf(&doc));
            html.push_back(doc.toHtml());
        }
    }
};

// Built at the first call and kept. Both benchmarks fetch it before their loops, so making the
// pages is not timed.
const PageSet &Set()
{
    static const PageSet set;
    return set;
}

void BM_RtfReadWrite(benchmark::State &state)
{
    const PageSet &set = Set();
    for (auto _ : state) {
        for (const QString &page : set.rtf) {
            // Each page gets a new document, so nothing read from one page carries into the next;
            // the HTML benchmark does the same, and both therefore pay for constructing it.
            QTextDocument doc;
            Rtf::ReadRtf(page, &doc);
            QString out = Rtf::WriteRtf(&doc);
            // Makes the result count as used, so the compiler cannot drop the writing as dead
            // code.
            benchmark::DoNotOptimize(out);
        }
    }
    // One iteration handles the whole set, so it counts as 20 items.
    state.SetItemsProcessed(state.iterations() * Pages);
}
BENCHMARK(BM_RtfReadWrite)->Unit(benchmark::kMillisecond);

void BM_HtmlReadWrite(benchmark::State &state)
{
    const PageSet &set = Set();
    for (auto _ : state) {
        for (const QString &page : set.html) {
            QTextDocument doc;
            doc.setHtml(page);
            QString out = doc.toHtml();
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * Pages);
}
BENCHMARK(BM_HtmlReadWrite)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes(argc, argv, [](const Bench::TimesReporter &reporter) {
        const double rtf = reporter.Of("BM_RtfReadWrite");
        const double html = reporter.Of("BM_HtmlReadWrite");
        // A reported time covers one iteration of 20 pages, so it is divided by Pages and turned
        // from seconds into microseconds: 0.04 s would print as 2000 us.
        if (rtf > 0 && html > 0)
            std::printf("\nPer page: RTF read+write %.1f us, HTML read+write %.1f us, ratio RTF/HTML %.2f\n",
                        rtf / Pages * 1e6, html / Pages * 1e6, rtf / html);
    });
}

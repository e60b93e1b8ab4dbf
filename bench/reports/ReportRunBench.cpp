// A 1,000-row template report run (text pages and laser pages) beside a
// bare loop that writes the same page files by hand: the same rows read
// from the same query, the same cells padded into text pages with the same
// codes, the same runs of text put into a rich-text document per page and
// written as RTF. Prints the time of each and their ratio.
#include "bench/BenchTimes.h"
#include "bench/MainDbBench.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"
#include "platform/values/Values.h"
#include "reports/Desig.h"
#include "reports/DesigRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 1000;
// Must agree with Length/60 in the template's settings below, or the bare loop would break its
// pages elsewhere.
constexpr int PageLength = 60;
const char *const Query = "Select Id, Patient, Dept, Amount From Rows Order By Dept, Id";

// Adds to the bench database a table of its own, a template file and the printer settings. Both
// benchmarks work on this one set of rows.
struct Fixture : Bench::MainDb {
    Fixture()
    {
        Globel::Deredarion().ExecuteNative(QStringLiteral(
            "CREATE TABLE Rows (Id INTEGER, Patient VARCHAR(50) COLLATE NOCASE, Dept VARCHAR(20) COLLATE NOCASE, "
            "Amount DOUBLE)"));
        // One transaction around all the inserts spares SQLite a commit for every row.
        Globel::Deredarion().BeginTrans();
        // The remainder by 7 spreads the rows over Dept 0 to Dept 6, so ordering by Dept gives
        // seven blocks of 142 or 143 rows. The amounts add up to 6,256,250.
        for (int i = 1; i <= Rows; ++i)
            Globel::Deredarion().Execute(QStringLiteral("Insert Into Rows Values (?, ?, ?, ?)"),
                                         {i, QStringLiteral("Patient number %1").arg(i),
                                          QStringLiteral("Dept %1").arg(i % 7), i * 12.5});
        Globel::Deredarion().CommitTrans();
        QDir(folder.Path()).mkpath(QStringLiteral("Report"));
        QDir(folder.Path()).mkpath(QStringLiteral("Temp"));
        // Each section opens with a bracket and its name and closes with the name and a bracket.
        // The bare loop copies the widths and bold runs of the detail, heading and footer cells by
        // hand, so an edit here calls for the same edit there.
        const QStringList lines = {
            "[Setting", "Width/80,Length/60,FF/1,x/0,y/0,Last/0", "Setting]",
            "[RH", "/LBL;DEPARTMENT LISTING;40;2;7", "/FM;DATE();12;0;0/FM;PAGENUMBER();20;1;0", "", "RH]",
            "[PH", "/LBL;Listing;20;0;1/FM;PAGENUMBERFROM();30;1;0", "PH]",
            "[GHDept", "/LBL;Department ;11;0;0/FLD;Dept;10;0;10", "GHDept]",
            "[DETAIL", "/FLD;Id;5;1;0/LBL; ;1;0;0/FLD;Patient;20;0;1/FLD;Dept;8;0;0/FLD;Amount;10;1;0", "DETAIL]",
            "[PF", "/FM;PAGENUMBERCONTINUE();30;0;0", "/LBL;Total;10;0;0/GT;Grand(Amount);12;1;1", "PF]",
            "[RF", "/LBL;Grand total;12;0;1/GT;Grand(Amount);12;1;1", "RF]"};
        // The file's base name is what BM_TemplateRun passes to CreateReport.
        QFile f(folder.FilePath("Report/Bench.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(Desig::ToPageBytes(lines.join("\r\n") + "\r\n"));
        Globel::PrintJob.PageExtension = QStringLiteral(".TXT");
        Desig::InitPrinterCodes();
    }
};

// Built at the first call and shared from then on. Both benchmarks call it before their loops, so
// filling the table is not timed.
Fixture &Setup()
{
    static Fixture fixture;
    return fixture;
}

void BM_TemplateRun(benchmark::State &state)
{
    Setup();
    for (auto _ : state) {
        Desig::CreateReport(QString::fromLatin1(Query), QStringLiteral("Bench"));
        benchmark::DoNotOptimize(Desig::Page.PageNo);
    }
    // A message shown during the run counts as a failure, and the text of the first one becomes
    // the error of the benchmark.
    if (!Setup().prompter.Records().isEmpty())
        state.SkipWithError(Setup().prompter.Records().first().text.toStdString().c_str());
    state.counters["pages"] = Desig::Page.PageNo;
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_TemplateRun)->Unit(benchmark::kMillisecond);

// The same pages by hand.
void BM_BareLoop(benchmark::State &state)
{
    // Needed before the printer codes are used, since the fixture's constructor is what calls
    // InitPrinterCodes.
    Setup();
    const Desig::PrinterCodesRecord &codes = Desig::PrinterCodes;
    const QString temp = Desig::TempFolder();
    for (auto _ : state) {
        QString folder = temp;
        Desig::ClearTempFolder(folder);
        Db::Recordset rs = Globel::OpenRecordset(QString::fromLatin1(Query));
        // The first pass writes the text pages and the second the laser pages. Both go through the
        // same recordset, rewound by MoveFirst, so the query is opened once per iteration.
        for (int pass = 0; pass < 2; ++pass) {
            const bool laser = pass == 1;
            QTextDocument doc;
            QTextCursor cursor(&doc);
            QTextCharFormat plain, bold;
            plain.setFontFamilies({QStringLiteral("Courier New")});
            plain.setFontPointSize(10);
            bold = plain;
            bold.setFontWeight(QFont::Bold);
            QString text = codes.Typeface + codes.CondensedOff;
            int page = 1, lines = 0;
            double total = 0;
            QString dept;
            // Bold is a character format on a laser page, but on a text page it is a pair of
            // printer codes around the padded text. Callers pad first, so the codes do not count
            // towards a cell's width.
            const auto put = [&](const QString &s, bool isBold) {
                if (laser)
                    cursor.insertText(s, isBold ? bold : plain);
                else
                    text += isBold ? codes.BoldOn + s + codes.BoldOff : s;
            };
            const auto endLine = [&] {
                if (laser)
                    cursor.insertBlock();
                else
                    text += QStringLiteral("\r\n");
                ++lines;
            };
            // Prints the total as it stands at the call: the sum of the rows written so far,
            // carried over from page to page.
            const auto footer = [&] {
                put(QStringLiteral("Total").leftJustified(10), false);
                put(Values::CStr(total).rightJustified(12), true);
                endLine();
            };
            // Page 1 is named 001.TXT or 001.LSR. Only the text page ends in a form feed.
            // Afterwards the buffers and the line count start afresh for the next page, while
            // total and dept carry on.
            const auto writePage = [&] {
                const QString name = temp + QStringLiteral("%1%2").arg(page, 3, 10, QChar('0')).arg(laser ? ".LSR" : ".TXT");
                Desig::WritePageFile(name, laser ? Rtf::WriteRtf(&doc) : text + codes.FormFeed, nullptr);
                text.clear();
                doc.clear();
                // The cursor is placed anew because the document it wrote into has just been
                // emptied.
                cursor = QTextCursor(&doc);
                lines = 0;
                ++page;
            };
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                if (lines > PageLength - 2) {
                    footer();
                    writePage();
                    put(QStringLiteral("Listing").leftJustified(20), true);
                    endLine();
                }
                const QString d = Globel::NullToText(rs.Value(2));
                // The rows come ordered by Dept, so a change of value starts a new block. Since
                // dept outlives the page, a block that runs over a page break does not get its
                // heading again.
                if (d != dept) {
                    put(QStringLiteral("Department ") + d.leftJustified(10), false);
                    endLine();
                    dept = d;
                }
                put(Globel::NullToText(rs.Value(0)).rightJustified(5) + ' ', false);
                // The third argument cuts a longer text at the cell's width instead of letting it
                // push the following cells to the right.
                put(Globel::NullToText(rs.Value(1)).leftJustified(20, ' ', true), true);
                put(d.leftJustified(8, ' ', true) + Globel::NullToText(rs.Value(3)).rightJustified(10), false);
                endLine();
                // Added after the row is written and after the page test above, so a footer drawn
                // for a page break covers just the rows already printed.
                total += Values::Val(rs.Value(3));
            }
            // The page still open when the rows run out has not met the page test, so it is closed
            // here.
            footer();
            writePage();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes<QApplication>(argc, argv, [](const Bench::TimesReporter &reporter) {
        const double run = reporter.Of("BM_TemplateRun"), bare = reporter.Of("BM_BareLoop");
        if (run > 0 && bare > 0) {
            // CPU time is shown beside elapsed time because both sides write files, and waiting
            // for the disk counts in the one but not in the other.
            const double runCpu = reporter.CpuOf("BM_TemplateRun"), bareCpu = reporter.CpuOf("BM_BareLoop");
            std::printf("\n%d rows, both passes: template run %.1f ms (CPU %.1f ms), bare loop %.1f ms (CPU %.1f ms); "
                        "ratio %.2f, CPU %.2f (goal: within 5)\n",
                        Rows, run * 1e3, runCpu * 1e3, bare * 1e3, bareCpu * 1e3, run / bare,
                        bareCpu > 0 ? runCpu / bareCpu : 0.0);
        }
    });
}

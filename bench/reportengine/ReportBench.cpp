// Laying out a 1,000-row report and writing it as a PDF file, against a bare
// QPainter loop that draws the same texts at the same places into a
// QPdfWriter. Prints both times and their ratio.
#include "bench/BenchTimes.h"
#include "platform/reportengine/ReportPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// With fifty rows to a group, a thousand rows give twenty groups, GROUP 0 to GROUP 19.
constexpr int Rows = 1000;

// The heights and positions here are repeated as plain numbers in BM_BarePainterPdf: 8 for the
// page heading, 7 for the group heading, 6 for a row and 6 for a group footer. A change on one
// side has to be made on the other, or the two benchmarks no longer draw the same page.
const char *Definition = R"({"format": "tarvo-report", "version": 1,
  "groups": [{"column": "GroupName",
    "header": {"height": 7, "items": [{"kind": "field", "column": "GroupName", "x": 0, "y": 1, "width": 180}]},
    "footer": {"height": 6, "items": [{"kind": "sum", "column": "Rate", "format": "0.00", "x": 150, "y": 0, "width": 30}]}}],
  "bands": {
    "pageHeader": {"height": 8, "items": [{"kind": "text", "text": "Rate List", "x": 0, "y": 0, "width": 120},
                                          {"kind": "pageNumber", "x": 150, "y": 0, "width": 30}]},
    "detail": {"height": 6, "items": [
      {"kind": "field", "column": "TestCode", "x": 0, "y": 0, "width": 25},
      {"kind": "field", "column": "TestName", "x": 25, "y": 0, "width": 110},
      {"kind": "field", "column": "Rate", "format": "0.00", "x": 150, "y": 0, "width": 30}]}}})";

// Cells go into one flat list, row after row in the order of the columns, so column c of row r
// stands at r * 4 + c. The bare loop reads them back by that rule.
Db::Recordset MakeRows()
{
    auto data = std::make_shared<Db::RecordsetData>();
    for (const char *c : {"GroupName", "TestCode", "TestName", "Rate"}) {
        Db::ColumnInfo info;
        info.name = info.baseName = QString::fromLatin1(c);
        data->columns << info;
    }
    for (int i = 0; i < Rows; ++i) {
        // Row 60, for example, becomes GROUP 1, T0060 and a rate of 59, since 60 % 17 is 9. Rates
        // run from 50 to 66. Rows of one group stand together, which the bare loop's group breaks
        // depend on.
        data->values << QStringLiteral("GROUP %1").arg(i / 50) << QStringLiteral("T%1").arg(i, 4, 10, QChar('0'))
                     << QStringLiteral("Test number %1 of the laboratory's catalogue").arg(i) << QVariant(50.0 + i % 17);
    }
    data->rowCount = Rows;
    return Db::Recordset(data);
}

// The definition is parsed at the first call and kept, so later iterations spend their time on
// layout and writing alone.
const ReportEngine::Definition &Def()
{
    static const ReportEngine::Definition def = ReportEngine::ParseDefinition(Definition, "bench.rpt");
    return def;
}

void BM_EngineLayoutAndPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    ReportEngine::ReportData data;
    data.rows = MakeRows();
    for (auto _ : state) {
        const ReportEngine::LaidOutReport report = ReportEngine::Layout(Def(), data);
        QString error;
        ReportEngine::WritePdf(report, dir.filePath("engine.pdf"), &error);
    }
}
BENCHMARK(BM_EngineLayoutAndPdf)->Unit(benchmark::kMillisecond);

// The same texts at the places the engine gives them, drawn by hand: every
// row's three texts, group headings and footers, a heading on each page.
void BM_BarePainterPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const Db::Recordset rows = MakeRows();
    const Db::RecordsetData *data = rows.Data();
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath("bare.pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Dots per millimetre, as an inch has 25.4 mm; at 1200 dpi that is about 47.2. Positions
        // below stay in millimetres until text() scales them.
        const double px = writer.logicalDpiY() / 25.4;
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        double y = 15;
        int page = 1;
        // The x given is relative to the left margin, so 15 mm is added here, while y already
        // counts from the top of the sheet.
        auto text = [&](double x, double w, const QString &s, int align) {
            painter.drawText(QRectF((15 + x) * px, y * px, w * px, 5 * px), align | Qt::AlignTop, s);
        };
        auto heading = [&] {
            text(0, 120, QStringLiteral("Rate List"), Qt::AlignLeft);
            text(150, 30, QString::number(page), Qt::AlignLeft);
            y += 8;
        };
        heading();
        QString group;
        double sum = 0;
        for (int r = 0; r < data->rowCount; ++r) {
            const QVariant *row = &data->values[r * 4];
            // An A4 sheet is 297 mm high, and a 15 mm margin leaves 282. The 13 is a group heading
            // of 7 plus a row of 6, so a row at y = 269 stays on the page and one any lower opens
            // the next.
            if (y + 13 > 282) {
                writer.newPage();
                ++page;
                y = 15;
                heading();
            }
            // An empty group marks the first row, which has no earlier group to total. For later
            // groups the footer of the old one must be drawn before sum is set back to zero.
            if (row[0].toString() != group) {
                if (!group.isEmpty()) {
                    text(150, 30, QString::number(sum, 'f', 2), Qt::AlignLeft);
                    y += 6;
                }
                group = row[0].toString();
                sum = 0;
                text(0, 180, group, Qt::AlignLeft);
                y += 7;
            }
            text(0, 25, row[1].toString(), Qt::AlignLeft);
            text(25, 110, row[2].toString(), Qt::AlignLeft);
            text(150, 30, QString::number(row[3].toDouble(), 'f', 2), Qt::AlignLeft);
            sum += row[3].toDouble();
            y += 6;
        }
        // The footer is otherwise drawn when the next group begins, so the last group needs its
        // own here.
        text(150, 30, QString::number(sum, 'f', 2), Qt::AlignLeft);
        // Ending the painter finishes the document, which keeps that work inside the timed
        // iteration.
        painter.end();
    }
}
BENCHMARK(BM_BarePainterPdf)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes(argc, argv, [](const Bench::TimesReporter &reporter) {
        const double engine = reporter.Of("BM_EngineLayoutAndPdf");
        const double bare = reporter.Of("BM_BarePainterPdf");
        // Nothing is printed unless both times are positive, which also keeps the division off
        // zero. The times are in seconds, hence the factor 1e3 for milliseconds.
        if (engine > 0 && bare > 0)
            std::printf("\n1,000 rows to PDF: engine %.1f ms, bare painter %.1f ms, ratio %.2f (goal: within 3)\n",
                        engine * 1e3, bare * 1e3, engine / bare);
    });
}

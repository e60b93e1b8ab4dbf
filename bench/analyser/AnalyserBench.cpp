// Decoding stored analyser messages (their values and the points of their
// three curves) and drawing histograms with their BMP bytes, each beside a
// baseline in the same process: finding the message's markers alone, and
// filling and writing a blank picture. Prints the time per message and per
// histogram, their targets (50 us and 1 ms) and the ratio to the baseline.
#include "analyser/CellModule.h"
#include "analyser/Cls_TestValues.h"
#include "analyser/Histograms.h"
#include "link/CellText.h"
#include "PtyAnalyser.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Messages = 10000;
constexpr int Histograms = 1000;

// Keys come in pairs, "decode" with "decode_baseline" and "draw" with "draw_baseline"; main finds
// the baseline by adding that suffix, so a renamed key loses its ratio.
std::map<std::string, double> g_best;  // microseconds per item, best run

// Takes the time of a whole batch and keeps the smallest average per item, so a run slowed by
// other load does not spoil the figure. A batch of 10000 messages that took 400 ms gives 400000 /
// 10000 = 40 us. The clock is read before the map is touched, which keeps the bookkeeping out of
// the measurement.
void record(const std::string &name, Clock::time_point begin, int items)
{
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / items;
    auto it = g_best.find(name);
    if (it == g_best.end() || us < it->second)
        g_best[name] = us;
}

// Stored texts as TarvoLink writes them, for different samples and patients.
const QVector<QString> &StoredMessages()
{
    // Built once, on the first call, and shared by the benchmarks that read it. They call this
    // before their timed loops, so the building is not measured.
    static const QVector<QString> texts = [] {
        QVector<QString> out;
        out.reserve(Messages);
        for (int i = 0; i < Messages; ++i) {
            // Sample numbers run from 10000 to 19999 and differ for each message, while the
            // patient names repeat after 97.
            const QByteArray m = AnalyserMessages::Full(QString::number(10000 + i),
                                                        QStringLiteral("PATIENT %1").arg(i % 97));
            out.append(CellText::Convert(QString::fromLatin1(m.chopped(1))).values);
        }
        return out;
    }();
    return texts;
}

void DecodeMessages(benchmark::State &state)
{
    const QVector<QString> &texts = StoredMessages();
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (const QString &text : texts) {
            // A new table for each message, so its construction counts as part of the decoding
            // time. The baseline builds its table once, outside the loop.
            Cls_TestValues values{QStringLiteral("M60")};
            values.FillValues(text);
            for (int c = Histogram::Wbc; c <= Histogram::Plt; ++c)
                benchmark::DoNotOptimize(Histogram::Decode(QStringLiteral("M60"), text, c));
            benchmark::DoNotOptimize(values.Count());
        }
        record("decode", begin, Messages);
    }
}

void FindMarkersOnly(benchmark::State &state)
{
    const QVector<QString> &texts = StoredMessages();
    const Cls_TestValues table{QStringLiteral("M60")};
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (const QString &text : texts) {
            // The sum only gives the searches a result that must be computed; a marker that is not
            // found adds -1, which does no harm.
            qsizetype sum = 0;
            for (const Cls_TestValue &row : table)
                sum += text.indexOf(row.TestStr, 0, Qt::CaseInsensitive);
            for (const char *m : {"WBCGP ", "RBCGP ", "PLTGP "})
                sum += text.indexOf(QLatin1String(m), 0, Qt::CaseInsensitive);
            benchmark::DoNotOptimize(sum);
        }
        record("decode_baseline", begin, Messages);
    }
}

void DrawHistograms(benchmark::State &state)
{
    const QString text = StoredMessages().first();
    Histogram::Curve curves[3];
    // Decoded ahead of the timed loop, so that only drawing and the BMP bytes are measured. Curve
    // numbers start at 1, the array at 0.
    for (int c = 0; c < 3; ++c)
        curves[c] = Histogram::Decode(QStringLiteral("M60"), text, c + 1);
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < Histograms; ++i) {
            // The curve changes with i % 3 and the last argument of Draw with i % 2, so six
            // pictures in a row cover each pairing once: i = 0 gives curve 1 with 0, i = 3 gives
            // curve 1 with 1.
            const int c = i % 3;
            const QImage picture = Histogram::Draw(Histogram::StyleOf(QStringLiteral("M60"), c + 1), curves[c], i % 2);
            benchmark::DoNotOptimize(CellModule::BmpBytes(picture));
        }
        record("draw", begin, Histograms);
    }
}

void BlankPictures(benchmark::State &state)
{
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < Histograms; ++i) {
            QImage picture(Histogram::SurfaceWidth, Histogram::SurfaceHeight, QImage::Format_RGB32);
            picture.fill(Qt::white);
            benchmark::DoNotOptimize(CellModule::BmpBytes(picture));
        }
        record("draw_baseline", begin, Histograms);
    }
}

// Each iteration is a whole batch, so the fixed count of 5 gives record five averages to choose
// the best from.
BENCHMARK(DecodeMessages)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FindMarkersOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DrawHistograms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BlankPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is made, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto line = [](const char *what, const std::string &key, double target) {
        // A benchmark left out by a command line filter has no entry and gets no line.
        if (!g_best.count(key))
            return;
        const double us = g_best[key];
        // 0 stands for a baseline that did not run; the ratio is then left out, which also avoids
        // dividing by zero.
        const double base = g_best.count(key + "_baseline") ? g_best[key + "_baseline"] : 0;
        std::printf("%-36s %9.2f us (target %.0f us, %s)", what, us, target, us < target ? "met" : "NOT met");
        if (base > 0)
            std::printf(", %.1f x the baseline (%.2f us)", us / base, base);
        std::printf("\n");
    };
    line("decode one stored message", "decode", 50);
    line("draw one histogram with its BMP", "draw", 1000);
    // A missed target shows only in the printed text and does not change the exit code.
    return 0;
}

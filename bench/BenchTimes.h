#pragma once
// A console reporter that also keeps each benchmark's real time per
// iteration, so that a benchmark program can print the ratio of two runs.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace Bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;  // per iteration, by benchmark name

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a benchmark, or 0 when it did not run.
    double Of(const std::string &name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }
};

// The main of a benchmark program on the offscreen Qt platform: runs the
// benchmarks the command line picks, then hands their times to summary.
inline int RunWithTimes(int argc, char **argv, const std::function<void(const TimesReporter &)> &summary)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench

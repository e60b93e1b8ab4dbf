#pragma once
// A console reporter that also keeps each benchmark's real and CPU time per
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
    std::map<std::string, double> seconds, cpu;  // per iteration, by benchmark name

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
                cpu[r.benchmark_name()] = r.cpu_accumulated_time / static_cast<double>(r.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // The real time of a benchmark, or 0 when it did not run.
    double Of(const std::string &name) const { return find(seconds, name); }
    // Its CPU time, or 0 when it did not run.
    double CpuOf(const std::string &name) const { return find(cpu, name); }

private:
    static double find(const std::map<std::string, double> &times, const std::string &name)
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
};

// The main of a benchmark program on the offscreen Qt platform: runs the
// benchmarks the command line picks, then hands their times to summary.
// A program that shows widgets passes QApplication as App.
template <class App = QGuiApplication>
int RunWithTimes(int argc, char **argv, const std::function<void(const TimesReporter &)> &summary)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench

// Makes the generated folder of a plan (or finds it in the cache) and prints
// its path and the time it took:
//   tarvo-labdata [tenyears|oneday|small] [ROOT]
#include "bench/labdata/LabData.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString which = args.value(0, QStringLiteral("tenyears"));
    const QString root = args.value(1, QStringLiteral(TARVO_BENCH_DATA));
    LabData::Plan plan;
    if (which == QLatin1String("tenyears"))
        plan = LabData::TenYears();
    else if (which == QLatin1String("oneday"))
        plan = LabData::OneDay();
    else if (which == QLatin1String("small"))
        plan = LabData::Small();
    else {
        std::fputs("usage: tarvo-labdata [tenyears|oneday|small] [ROOT]\n", stderr);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    const QString folder = LabData::CachedFolder(root, plan, &error);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "tarvo-labdata: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s (%.1f s)\n", qPrintable(folder), timer.elapsed() / 1000.0);
    return 0;
}

// The pseudo-terminal analyser by hand, for trying TarvoLink out:
//
//   tarvo-analyser-sim LINK [COUNT] [PAUSE_MS]
//
// makes LINK a symbolic link to a new pseudo-terminal (point the port at it
// with "Serial/Com1=LINK" in TarvoLab.ini), waits for Enter, then sends
// COUNT full messages (sample numbers 1 upwards), PAUSE_MS apart, and keeps
// the line open until Enter is pressed again.
#include "PtyAnalyser.h"

#include <QString>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LINK [COUNT] [PAUSE_MS]\n", argv[0]);
        return 2;
    }
    const QString link = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::stoi(argv[2]) : 5;
    const int pause = argc > 3 ? std::stoi(argv[3]) : 1000;
    PtyAnalyser analyser(link);
    if (!analyser.IsOpen() || !analyser.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", analyser.Error().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s -> %s\nStart TarvoLink, then press Enter to send %d messages.\n",
                link.toLocal8Bit().constData(), analyser.SlavePath().toLocal8Bit().constData(), count);
    std::getchar();
    for (int i = 1; i <= count; ++i) {
        analyser.Send(AnalyserMessages::Full(QStringLiteral("%1").arg(i, 5, 10, QChar('0'))), 64, 2);
        analyser.WaitSent();
        std::printf("sent sample %d\n", i);
        std::fflush(stdout);
        if (i < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    std::printf("Press Enter to close the line.\n");
    std::getchar();
    return 0;
}

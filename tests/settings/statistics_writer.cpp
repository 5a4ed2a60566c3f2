// One game's statistics saves, as a separate process, so that a test can run
// two at once on one file:
//
//   statistics_writer FILE PREFIX NAMES SAVES
//       SAVES saves; at save i every name PREFIX0 .. PREFIX(NAMES-1) gains one
//       turn, one bank of i points and a best turn of i.
//   statistics_writer FILE --hold [MS]
//       takes the file's lock, says "locked" and waits to be killed, or
//       lets the lock go after MS milliseconds and ends.

#include <unistd.h>

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StatisticsFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if ((argc == 3 || argc == 4) && std::string(argv[2]) == "--hold") {
        QLockFile lock(QString::fromLocal8Bit(argv[1]) + QStringLiteral(".lock"));
        if (!lock.tryLock(10000)) return 2;
        std::puts("locked");
        std::fflush(stdout);
        if (argc == 3) {
            for (;;) ::pause();
        }
        ::usleep(static_cast<useconds_t>(std::atoi(argv[3])) * 1000);
        return 0;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: statistics_writer FILE PREFIX NAMES SAVES\n");
        return 2;
    }
    koroda::StatisticsFile file(QString::fromLocal8Bit(argv[1]));
    const auto load = file.Load();
    if (load.outcome != koroda::StatisticsLoad::Outcome::NoFile &&
        load.outcome != koroda::StatisticsLoad::Outcome::Read) {
        return 3;
    }
    const std::string prefix = argv[2];
    const int names = std::atoi(argv[3]);
    const int saves = std::atoi(argv[4]);
    for (int i = 1; i <= saves; ++i) {
        koroda::StatisticsTable played;
        for (int k = 0; k < names; ++k) {
            koroda::NameStatistics& n = played[prefix + std::to_string(k)];
            n.turns = 1;
            n.banks = 1;
            n.bankedPoints = i;
            n.bestTurn = i;
        }
        const auto save = file.Add(played, 10000);
        if (save.outcome != koroda::StatisticsSave::Outcome::Saved) {
            std::fprintf(stderr, "save %d: outcome %d\n", i, static_cast<int>(save.outcome));
            return 4;
        }
    }
    return 0;
}

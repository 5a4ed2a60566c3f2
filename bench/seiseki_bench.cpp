// The statistics window (成績) with many names: how long it takes to open,
// from building the window to its first picture, at 1,000 and at 100,000
// names, and how long a click on a head (a sort) and a refresh after another
// game's save take at 100,000. The names and figures are made up, of every
// length a player types, some far longer than the column. Each figure is the
// best of a few openings.
//
//   seiseki_bench [most ms to open at 100,000 names]   (default 300; exit
//   status 1 when it is missed)

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <cstdlib>

#include "Fonts.h"
#include "SEISEKI.h"

namespace {

constexpr int kRepeats = 3;

koroda::StatisticsTable Table(int names) {
    koroda::StatisticsTable table;
    std::uint64_t seed = 12345;
    const auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((seed >> 33) % below);
    };
    const QString pieces[] = {QStringLiteral("あなた"), QStringLiteral("並野凡太"),
                              QStringLiteral("Player"), QStringLiteral("寿限無")};
    for (int k = 0; k < names; ++k) {
        QString name = pieces[k % 4] + QString::number(k);
        if (k % 997 == 0) name = name.repeated(8);
        koroda::NameStatistics n;
        n.games = 1 + next(50);
        n.rounds = n.games * (1 + next(10));
        n.roundsWon = next(n.rounds + 1);
        n.turns = n.rounds * (1 + next(20));
        n.banks = next(n.turns + 1);
        n.pokas = n.turns - n.banks;
        n.onePokas = next(n.pokas + 1);
        n.cheatPenalties = next(3);
        n.bankedPoints = n.banks * (50 + next(2000));
        n.turnPoints = n.bankedPoints - n.onePokas * 1000;
        if (n.banks > 0) n.bestTurn = 50 + next(5000);
        n.bestRound = next(12000);
        n.settlementPoints = (next(200) - 100) * 1000;
        table.emplace(name.toStdString(), n);
    }
    return table;
}

struct Figures {
    double openMs = 0;
    double sortMs = 0;
    double refreshMs = 0;
};

// The best of kRepeats openings, each built, shown and drawn once.
Figures Measure(const koroda::StatisticsTable& table) {
    Figures best;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<koroda::SEISEKI>(table, koroda::SEISEKI::Reset{});
        window->show();
        QApplication::processEvents();
        // The first picture, drawn now rather than when the platform asks.
        [[maybe_unused]] const QPixmap picture = window->grab();
        Figures f;
        f.openMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        auto* grid = window->findChild<QTableView*>(QStringLiteral("grdSEISEKI"));
        clock.restart();
        grid->sortByColumn(13, Qt::DescendingOrder);
        [[maybe_unused]] const QPixmap sorted = grid->viewport()->grab();
        f.sortMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        clock.restart();
        window->Refresh();
        [[maybe_unused]] const QPixmap refreshed = grid->viewport()->grab();
        f.refreshMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        window.reset();
        QApplication::processEvents();

        if (repeat == 0 || f.openMs < best.openMs) best.openMs = f.openMs;
        if (repeat == 0 || f.sortMs < best.sortMs) best.sortMs = f.sortMs;
        if (repeat == 0 || f.refreshMs < best.refreshMs) best.refreshMs = f.refreshMs;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const double mostMs = argc > 1 ? std::atof(argv[1]) : 300.0;
    QApplication app(argc, argv);
    koroda::InstallFontSubstitutions();
    const Figures small = Measure(Table(1'000));
    const Figures large = Measure(Table(100'000));
    const bool ok = large.openMs <= mostMs;
    std::printf(
        "statistics window opened: %.1f ms at 1000 names, %.1f ms at 100000 names "
        "(at most %.0f: %s)\n",
        small.openMs, large.openMs, mostMs, ok ? "met" : "MISSED");
    std::printf("at 100000 names: sorted by a head in %.1f ms, refreshed in %.1f ms\n",
                large.sortMs, large.refreshMs);
    return ok ? 0 : 1;
}

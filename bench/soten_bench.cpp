// The score history window's round lines: appending one to the hidden window
// (where the engine writes them while a game runs) must cost the same at the
// 10th round as at the 30,000th. Prints the time per append at each size and
// their ratio, and how long the first showing takes afterwards.
//
//   soten_bench [max ratio]   (default 2; exit status 1 when it is missed)

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "SOTEN.h"

namespace {

constexpr int kAppends = 200;
constexpr int kRepeats = 5;

QString Line(int round) {
    return QStringLiteral("第%1回戦     -1000      2000     -1000         0").arg(round, 2);
}

// Nanoseconds per append to a hidden window that holds `lines` lines, the
// best of kRepeats batches; with `firstShowNs`, also how long showing it
// takes then, with the one scroll to its last line.
double NsPerAppend(int lines, double* firstShowNs = nullptr) {
    double best = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        koroda::SOTEN soten;
        for (int k = 1; k <= lines; ++k) soten.AppendRoundLine(Line(k));
        QElapsedTimer clock;
        clock.start();
        for (int k = 1; k <= kAppends; ++k) soten.AppendRoundLine(Line(lines + k));
        const double ns = static_cast<double>(clock.nsecsElapsed()) / kAppends;
        if (repeat == 0 || ns < best) best = ns;
        if (firstShowNs != nullptr && repeat == 0) {
            clock.restart();
            soten.show();
            *firstShowNs = static_cast<double>(clock.nsecsElapsed());
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const double maxRatio = argc > 1 ? std::atof(argv[1]) : 2.0;
    QApplication app(argc, argv);
    double showNs = 0;
    const double small = NsPerAppend(10);
    const double large = NsPerAppend(30'000, &showNs);
    const double ratio = large / small;
    const bool ok = ratio <= maxRatio;
    std::printf(
        "score history append, window hidden: %.0f ns at round 10, %.0f ns at round 30000, "
        "ratio %.2f (at most %.1f: %s)\n",
        small, large, ratio, maxRatio, ok ? "met" : "MISSED");
    std::printf("score history shown after 30200 rounds: %.2f ms\n", showNs / 1e6);
    return ok ? 0 : 1;
}

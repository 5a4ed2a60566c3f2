// The timer the chain of play runs on: on the program's precise clock a
// pause lasts what it asks, a held step waits only what was left of its
// pause, and the cup's ticks run one after another and then their step.

#include <QElapsedTimer>
#include <QList>
#include <QTest>

#include "ManualClock.h"
#include "StepTimer.h"

using namespace koroda;
using koroda::testing::ManualClock;

namespace {

// A step that only counts its runs.
struct Counter {
    int runs = 0;
    static void Run(void* counter, std::uint32_t) { ++static_cast<Counter*>(counter)->runs; }
    Step step() { return {&Counter::Run, this, 0}; }
};

// Pauses asked one after the other, each from the step before it, as the
// chain of play asks them; each is measured on a clock of its own.
struct Chain {
    StepTimer* timer = nullptr;
    QList<int> pauses;
    qsizetype next = 0;
    QElapsedTimer since;
    QList<qint64> measured;

    static void Run(void* chain, std::uint32_t) { static_cast<Chain*>(chain)->Ran(); }
    void Ran() {
        measured << since.elapsed();
        StartNext();
    }
    void StartNext() {
        if (next == pauses.size()) return;
        since.start();
        timer->Start(pauses[next++], {&Chain::Run, this, 0});
    }
};

}  // namespace

class StepTimerTest : public QObject {
    Q_OBJECT

  private slots:
    void pausesLastWhatTheyAskOnThePreciseClock();
    void aHeldStepWaitsOnlyWhatWasLeft();
    void ticksRunOneAfterAnotherThenTheirStep();
};

// The one check in real time: the pauses of a computer's turn, each at
// least as long as asked and never so much longer that a person would see it.
void StepTimerTest::pausesLastWhatTheyAskOnThePreciseClock() {
    PreciseClock clock;
    StepTimer timer(clock);
    QList<QPair<int, qint64>> reported;
    connect(&timer, &StepTimer::stepRun, [&reported](int asked, qint64 waited) {
        reported.append({asked, waited});
    });
    Chain chain;
    chain.timer = &timer;
    chain.pauses = {419, 521, 427, 100, 100, 100, 100, 425, 500, 1000};
    chain.StartNext();
    QTRY_COMPARE_WITH_TIMEOUT(chain.measured.size(), chain.pauses.size(), 30000);
    QCOMPARE(reported.size(), chain.pauses.size());
    for (qsizetype i = 0; i < chain.pauses.size(); ++i) {
        const int asked = chain.pauses[i];
        for (const qint64 waited : {chain.measured[i], reported[i].second}) {
            const QString what = QString("%1 ms step ran after %2 ms").arg(asked).arg(waited);
            QVERIFY2(waited >= asked, qPrintable(what));
            QVERIFY2(waited <= asked + 250, qPrintable(what));
        }
        QCOMPARE(reported[i].first, asked);
    }
}

// While a window the user opened is showing, the step waits; holds nest (a
// dialog opened from a dialog), and once the last is gone the step waits
// what was left of its pause. A step asked for while held waits all of its.
void StepTimerTest::aHeldStepWaitsOnlyWhatWasLeft() {
    ManualClock clock;
    StepTimer timer(clock);
    QList<qint64> waited;
    connect(&timer, &StepTimer::stepRun, [&waited](int, qint64 ms) { waited << ms; });
    Counter step;

    timer.Start(419, step.step());
    clock.Advance(100);
    timer.Hold();
    timer.Hold();
    clock.Advance(5000);
    timer.Resume();
    clock.Advance(5000);
    QCOMPARE(step.runs, 0);
    QVERIFY(timer.Pending());
    timer.Resume();
    clock.Advance(318);
    QCOMPARE(step.runs, 0);
    clock.Advance(1);
    QCOMPARE(step.runs, 1);
    QCOMPARE(waited, QList<qint64>{100 + 5000 + 5000 + 319});
    QVERIFY(!timer.Pending());

    timer.Hold();
    timer.Start(500, step.step());
    clock.Advance(1000);
    timer.Resume();
    clock.Advance(499);
    QCOMPARE(step.runs, 1);
    clock.Advance(1);
    QCOMPARE(step.runs, 2);

    // A resume without a hold changes nothing.
    timer.Resume();
    timer.Start(100, step.step());
    clock.Advance(100);
    QCOMPARE(step.runs, 3);
}

// The cup's run of ticks is the step waiting: each tick in turn, then its
// step right after the last. A new step replaces a run, and Cancel drops
// it with its step.
void StepTimerTest::ticksRunOneAfterAnotherThenTheirStep() {
    ManualClock clock;
    StepTimer timer(clock);
    QList<int> asked;
    connect(&timer, &StepTimer::stepRun, [&asked](int ms, qint64) { asked << ms; });
    QList<int> ticks;
    auto tick = [&ticks](int n) { ticks << n; };
    Counter done;

    timer.StartTicks(12, 25, tick, done.step());
    clock.Advance(5 * 25);
    QCOMPARE(ticks, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(timer.Ticks(), 5);
    QCOMPARE(done.runs, 0);
    clock.Advance(7 * 25);
    QCOMPARE(ticks.size(), 12);
    QCOMPARE(ticks.last(), 12);
    QCOMPARE(done.runs, 1);
    QCOMPARE(timer.Ticks(), 0);
    QVERIFY(!timer.Pending());
    QCOMPARE(asked, QList<int>(12, 25));

    Counter other;
    ticks.clear();
    timer.StartTicks(12, 100, tick, done.step());
    clock.Advance(300);
    timer.Start(419, other.step());
    QCOMPARE(timer.Ticks(), 0);
    clock.Advance(10000);
    QCOMPARE(ticks, (QList<int>{1, 2, 3}));
    QCOMPARE(done.runs, 1);
    QCOMPARE(other.runs, 1);

    timer.StartTicks(12, 100, tick, done.step());
    clock.Advance(100);
    timer.Cancel();
    QCOMPARE(timer.Ticks(), 0);
    QVERIFY(!timer.Pending());
    clock.Advance(10000);
    QCOMPARE(ticks.size(), 4);
    QCOMPARE(done.runs, 1);
}

QTEST_GUILESS_MAIN(StepTimerTest)
#include "step_timer_test.moc"

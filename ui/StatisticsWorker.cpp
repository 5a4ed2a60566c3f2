#include "StatisticsWorker.h"

#include <QDir>
#include <QUuid>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "StatisticsFile.h"

namespace koroda {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = StatisticsSave::Outcome;

// After another game's save, which takes a few milliseconds.
constexpr auto kRetry = std::chrono::milliseconds(50);
// A reset is a question the user waits on: given up after a second.
constexpr auto kResetGivesUp = std::chrono::milliseconds(1000);
// How long the destructor lets the thread finish the step it is in (a small
// file's save), so that it leaves no temporary file behind.
constexpr auto kLetFinish = std::chrono::milliseconds(50);
// A file up to this size is read and written again in some 40 ms: larger,
// the end does not try it, and keeps what is left beside it at once.
constexpr std::int64_t kQuickToRewrite = 8 * 1024 * 1024;

}  // namespace

struct StatisticsWorker::Core {
    enum class State {
        Unread,     // the file not yet read
        Idle,       // nothing waits
        Saving,     // a save waits for another game's lock: tried again shortly, however long
        Resetting,  // a reset waits for the lock: tried again shortly, given up after a second
        Ended,      // End() has taken what was left: nothing is done any more
    };
    struct Job {
        Ask ask;
        std::uint64_t number;
        StatisticsTable played;
    };

    Core(QString path_, Listener listener_)
        : path(std::move(path_)),
          file(path),
          runId(QUuid::createUuid().toString(QUuid::Id128)),
          listener(std::move(listener_)) {
        // A write puts its file in place only while the run has not ended:
        // once End() has taken what is being saved, that part is End()'s.
        file.SetCommitGate([this](const std::function<bool()>& replace) {
            const std::lock_guard lock(m);
            if (state == State::Ended || !replace()) return false;
            if (committing) committing->clear();
            return true;
        });
    }

    void Run();
    void Do(Ask ask);
    void EnsureLoaded();
    void CatchUp();
    void TryToSave(bool once);
    void TryToReset(bool once);
    // Under m, as every one below.
    void Told(const StatisticsSave& save);
    void SaidAtEnd(const StatisticsSave& save);
    void Report(bool always = false);
    void Tell(const QString& text) {
        if (state != State::Ended && listener.tell) listener.tell(text);
    }
    void Seen() {
        mark = file.Mark();
        mayWrite = file.MayWrite();
    }
    QString Where() const { return QDir::toNativeSeparators(path); }

    const QString path;

    std::mutex m;
    std::condition_variable wake;
    // Under m: shared with the thread that hands parts over and ends.
    std::deque<Job> queue;
    State state = State::Unread;
    std::optional<Clock::time_point> retryAt;
    bool stopping = false;
    bool finished = false;
    // Handed over and not yet in the file.
    StatisticsTable played;
    // Being added by the save under way.
    StatisticsTable saving;
    // While a reset waits: what was played before it was asked for, which it
    // forgets once done and which stays this run's if it fails.
    StatisticsTable beforeReset;
    // The last hand-over taken.
    std::uint64_t through = 0;
    // The last hand-over a reset has emptied the statistics after, since the
    // last report.
    std::uint64_t resetThrough = 0;
    // The file as last seen, for a part kept at the end.
    QString mark;
    bool mayWrite = true;
    // What the end's try comes to.
    QString endSaid;
    bool keepLeft = true;
    int partsKept = 0;

    // The worker's thread's own.
    StatisticsFile file;
    const QString runId;
    Listener listener;
    // What a write that lands puts in the file (cleared then, under m).
    StatisticsTable* committing = nullptr;
    Clock::time_point resetSince;
    std::uint64_t resetAsked = 0;
    std::uint64_t reported = 0;
    // Something the keeper's copy cannot know of on its own has changed (a
    // part dealt with or forgotten).
    bool changed = false;
    bool toldFailure = false;
    bool toldTooLarge = false;
};

void StatisticsWorker::Core::Run() {
    std::unique_lock lock(m);
    for (;;) {
        const auto ready = [this] {
            return stopping || !queue.empty() || (retryAt && Clock::now() >= *retryAt);
        };
        if (retryAt) {
            wake.wait_until(lock, *retryAt, ready);
        } else {
            wake.wait(lock, ready);
        }
        if (stopping) break;
        if (!queue.empty()) {
            Job job = std::move(queue.front());
            queue.pop_front();
            AddStatistics(played, job.played);
            through = job.number;
            lock.unlock();
            Do(job.ask);
            lock.lock();
        } else if (retryAt && Clock::now() >= *retryAt) {
            retryAt.reset();
            const State waiting = state;
            lock.unlock();
            if (waiting == State::Saving) TryToSave(false);
            if (waiting == State::Resetting) TryToReset(false);
            lock.lock();
        }
    }
    finished = true;
    wake.notify_all();
}

void StatisticsWorker::Core::Do(Ask ask) {
    std::unique_lock lock(m);
    const State now = state;
    lock.unlock();
    switch (ask) {
        case Ask::Look:
            EnsureLoaded();
            CatchUp();
            break;
        case Ask::Save:
            // A save that waits already takes this part along; a reset that
            // waits saves what came after it once it is done.
            if (now == State::Unread || now == State::Idle) TryToSave(false);
            break;
        case Ask::Reset:
            // One reset at a time; this one is the one already waiting.
            if (now == State::Resetting) break;
            EnsureLoaded();
            lock.lock();
            if (state == State::Ended) return;
            AddStatistics(beforeReset, std::exchange(played, {}));
            state = State::Resetting;
            retryAt.reset();
            resetSince = Clock::now();
            resetAsked = through;
            lock.unlock();
            TryToReset(false);
            break;
        case Ask::End:
            // A reset asked for just before goes first, as it was asked.
            if (now == State::Resetting) TryToReset(true);
            if (file.KnownSize() <= kQuickToRewrite) TryToSave(true);
            lock.lock();
            if (state != State::Ended && listener.endTried) listener.endTried();
            lock.unlock();
            break;
    }
    lock.lock();
    Report();
}

void StatisticsWorker::Core::EnsureLoaded() {
    {
        const std::lock_guard lock(m);
        if (state != State::Unread) return;
    }
    const StatisticsLoad load = file.Load();
    const std::lock_guard lock(m);
    if (state == State::Ended) return;
    Seen();
    state = State::Idle;
    switch (load.outcome) {
        case StatisticsLoad::Outcome::NoFile:
        case StatisticsLoad::Outcome::Read:
            break;
        // Another game holds the lock, maybe moving the damaged file aside:
        // the save that waits for the lock reads it again, and moves it aside
        // itself if need be.
        case StatisticsLoad::Outcome::Busy:
            state = State::Saving;
            retryAt = Clock::now() + kRetry;
            break;
        case StatisticsLoad::Outcome::SetAside:
            Tell(QStringLiteral("成績ファイルが壊れていたので、次の名前で残しました。\n") +
                 QDir::toNativeSeparators(load.asidePath) +
                 QStringLiteral("\n成績は新しく記録します。"));
            break;
        case StatisticsLoad::Outcome::TooLarge:
            Tell(QStringLiteral("成績ファイルが大きすぎるため、読み込みませんでした。\n") +
                 Where() +
                 QStringLiteral("\nこのファイルはそのままにして、今回の成績は保存しません。"));
            break;
        case StatisticsLoad::Outcome::Unreadable:
            Tell(QStringLiteral("成績ファイルを読めませんでした。\n") + Where() +
                 QStringLiteral("\nこのファイルはそのままにして、今回の成績は保存しません。"));
            break;
    }
    // Parts that games ended while the lock was taken left: added at once.
    if (state == State::Idle && file.PartsWaiting()) {
        state = State::Saving;
        retryAt = Clock::now();
    }
    Report();
}

// Whether the file has been reset by another game since the last look,
// which ends what this run had to add: what was played before the look
// belongs to the time before the reset.
void StatisticsWorker::Core::CatchUp() {
    {
        const std::lock_guard lock(m);
        if (state == State::Unread || state == State::Ended) return;
    }
    const bool reset = file.Refresh();
    const std::lock_guard lock(m);
    if (state == State::Ended) return;
    Seen();
    if (!reset) return;
    played.clear();
    beforeReset.clear();
    resetThrough = through;
    changed = true;
}

// once: the end's one try, which never waits for the lock.
void StatisticsWorker::Core::TryToSave(bool once) {
    EnsureLoaded();
    {
        const std::lock_guard lock(m);
        // A reset that waits for the lock would forget what this save adds:
        // it saves once it is done.
        if (state == State::Ended || (state == State::Resetting && !once)) return;
        retryAt.reset();
        AddStatistics(saving, std::exchange(played, {}));
        committing = &saving;
    }
    const StatisticsSave save = file.Add(saving);
    const std::lock_guard lock(m);
    committing = nullptr;
    if (state == State::Ended) return;
    Seen();
    if (save.Done()) {
        changed = true;
        if (save.outcome == Outcome::ResetMeanwhile) resetThrough = through;
    } else {
        AddStatistics(played, saving);
    }
    saving.clear();
    if (once) {
        state = State::Idle;
        SaidAtEnd(save);
        return;
    }
    if (save.outcome == Outcome::Busy) {
        state = State::Saving;
        retryAt = Clock::now() + kRetry;
        return;
    }
    state = State::Idle;
    Told(save);
    Report();
}

void StatisticsWorker::Core::Told(const StatisticsSave& save) {
    switch (save.outcome) {
        case Outcome::Saved:
        case Outcome::ResetMeanwhile:
        case Outcome::Busy:
        case Outcome::LeftAlone:
            return;
        case Outcome::SetAside:
            Tell(QStringLiteral("成績ファイルが壊れていたので、次の名前で残しました。\n") +
                 QDir::toNativeSeparators(save.asidePath) +
                 QStringLiteral("\n成績は新しく記録します。"));
            return;
        case Outcome::TableTooLarge:
            // Once a run is enough: the next round would only say it again.
            if (std::exchange(toldTooLarge, true)) return;
            Tell(QStringLiteral("成績が大きくなりすぎたため、成績ファイルに保存できません。\n") +
                 Where() + QStringLiteral("\n前に保存した成績はそのまま残ります。"));
            return;
        case Outcome::NotWritten:
            if (std::exchange(toldFailure, true)) return;
            Tell(QStringLiteral("成績ファイルを書き込めませんでした。\n") + Where() +
                 QStringLiteral("\n書き込めるようになるまで、成績は保存されません。"));
            return;
        case Outcome::FileTooLarge:
            Tell(QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。\n") + Where() +
                 QStringLiteral("\nこれからの成績は保存しません。"));
            return;
        case Outcome::Unreadable:
            Tell(QStringLiteral("成績ファイルを読めなくなったため、そのままにしました。\n") +
                 Where() + QStringLiteral("\nこれからの成績は保存しません。"));
            return;
    }
}

// What the end's try leaves to say. Another game's lock, or a file that
// cannot be written now, leave what is left to a part of this run's.
void StatisticsWorker::Core::SaidAtEnd(const StatisticsSave& save) {
    const QString lost = QStringLiteral("\n今回の成績は保存されません。");
    switch (save.outcome) {
        case Outcome::Saved:
        case Outcome::ResetMeanwhile:
        case Outcome::SetAside:
        case Outcome::LeftAlone:
        case Outcome::Busy:
        case Outcome::NotWritten:
            return;
        case Outcome::TableTooLarge:
            // A part would be as large, and never added either.
            keepLeft = false;
            if (toldTooLarge) return;
            endSaid =
                QStringLiteral("成績が大きくなりすぎたため、成績ファイルに書き込めませんでした。") +
                lost;
            return;
        case Outcome::FileTooLarge:
            endSaid = QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。") + lost;
            return;
        case Outcome::Unreadable:
            endSaid =
                QStringLiteral("成績ファイルを読めなくなったため、そのままにしました。") + lost;
            return;
    }
}

void StatisticsWorker::Core::TryToReset(bool once) {
    EnsureLoaded();
    {
        const std::lock_guard lock(m);
        if (state == State::Ended) return;
        committing = &beforeReset;
    }
    const StatisticsSave save = file.Reset();
    std::unique_lock lock(m);
    committing = nullptr;
    if (state == State::Ended) return;
    Seen();
    if (save.outcome == Outcome::Busy && !once && Clock::now() - resetSince < kResetGivesUp) {
        retryAt = Clock::now() + kRetry;
        return;
    }
    changed = true;
    if (save.Done()) {
        resetThrough = resetAsked;
    } else if (save.outcome != Outcome::LeftAlone) {
        // The table stays as it was, in the file and on the screen.
        AddStatistics(played, beforeReset);
        switch (save.outcome) {
            case Outcome::Busy:
                Tell(
                    QStringLiteral("ほかのゲームが成績ファイルを使っているため、"
                                   "成績をリセットできませんでした。\n"
                                   "もう一度お試しください。"));
                break;
            case Outcome::FileTooLarge:
                Tell(QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。\n") +
                     Where() + QStringLiteral("\n成績はリセットされていません。"));
                break;
            case Outcome::Unreadable:
                Tell(QStringLiteral("成績ファイルを読めないため、そのままにしました。\n") +
                     Where() + QStringLiteral("\n成績はリセットされていません。"));
                break;
            default:
                Tell(QStringLiteral("成績ファイルを書き込めなかったため、"
                                    "成績をリセットできませんでした。\n") +
                     Where());
                break;
        }
    }
    beforeReset.clear();
    state = State::Idle;
    // What was played while the reset waited stays: it came after it.
    Report(true);
    if (listener.resetDone) listener.resetDone();
    const bool more = !played.empty();
    lock.unlock();
    if (more && !once) TryToSave(false);
}

void StatisticsWorker::Core::Report(bool always) {
    if (state == State::Ended || !listener.heard) return;
    const std::uint64_t version = file.KnownVersion();
    if (!always && !changed && version == reported && resetThrough == 0) return;
    changed = false;
    reported = version;
    StatisticsTable table = file.Known();
    AddStatistics(table, played);
    listener.heard(through, std::move(table), std::exchange(resetThrough, 0));
}

StatisticsWorker::StatisticsWorker(QString path, Listener listener)
    : m_core(std::make_shared<Core>(std::move(path), std::move(listener))),
      m_thread([core = m_core] { core->Run(); }) {}

StatisticsWorker::~StatisticsWorker() {
    End();
    std::unique_lock lock(m_core->m);
    m_core->stopping = true;
    m_core->wake.notify_all();
    const bool finished =
        m_core->wake.wait_for(lock, kLetFinish, [this] { return m_core->finished; });
    lock.unlock();
    // A thread still in the disk's hands holds the core on its own and
    // touches nothing else; the part it was saving is End()'s.
    if (finished) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

void StatisticsWorker::Take(Ask ask, std::uint64_t number, StatisticsTable played) {
    {
        const std::lock_guard lock(m_core->m);
        if (m_core->state == Core::State::Ended) return;
        m_core->queue.push_back({ask, number, std::move(played)});
    }
    m_core->wake.notify_all();
}

QString StatisticsWorker::End() {
    Core& c = *m_core;
    std::unique_lock lock(c.m);
    if (c.state == Core::State::Ended) return {};
    c.state = Core::State::Ended;
    c.retryAt.reset();
    StatisticsTable left = std::exchange(c.played, {});
    AddStatistics(left, std::exchange(c.saving, {}));
    AddStatistics(left, std::exchange(c.beforeReset, {}));
    for (const Core::Job& job : c.queue) AddStatistics(left, job.played);
    c.queue.clear();
    const QString mark = c.mark;
    const bool keep = c.mayWrite && c.keepLeft;
    const QString said = c.endSaid;
    const QString id = c.runId + QLatin1Char('-') + QString::number(++c.partsKept);
    lock.unlock();
    c.wake.notify_all();
    if (left.empty() || !keep) return said;
    if (WriteStatisticsPart(c.path, id, left, mark)) return said;
    return QStringLiteral("成績ファイルを書き込めませんでした。\n") + c.Where() +
           QStringLiteral("\n今回の成績は保存されません。");
}

}  // namespace koroda

#include "StatisticsKeeper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "Controls.h"
#include "FirstPaint.h"
#include "StatisticsFile.h"

namespace koroda {
namespace {

const char kTitle[] = "成績";
// After another game's save, which takes a few milliseconds.
constexpr int kRetryMs = 50;
// How long a reset, the end of the run and the first look at a damaged file
// go on trying while another game holds the file: within what a close
// should take.
constexpr int kGiveUpMs = 1000;

using Outcome = StatisticsSave::Outcome;

// Another game's save lasts a few milliseconds; a lock held for about a
// second is given up.
class Retry {
  public:
    // The timer is the owner's child, so that it moves to the owner's thread
    // with it.
    Retry(QObject* owner, std::function<void()> again) : m_timer(new QTimer(owner)) {
        m_timer->setSingleShot(true);
        m_timer->setInterval(kRetryMs);
        QObject::connect(m_timer, &QTimer::timeout, owner, std::move(again));
    }
    // The second counts from now rather than from the first try that found
    // the lock taken.
    void Begin() { m_since.start(); }
    // After a try that found the lock taken: whether to try again, which then
    // happens shortly; false once the second is over.
    bool Again() {
        if (!m_since.isValid()) m_since.start();
        if (m_since.elapsed() >= kGiveUpMs) {
            Stop();
            return false;
        }
        m_timer->start();
        return true;
    }
    // After a try that was the last one.
    void Stop() {
        m_timer->stop();
        m_since.invalidate();
    }
    bool Pending() const { return m_timer->isActive(); }

  private:
    QTimer* m_timer;
    QElapsedTimer m_since;
};

}  // namespace

// The file's side: owns the statistics file and what this run has handed
// over and not yet saved. Lives on the keeper's thread; everything it is
// asked comes as a queued call, in the order asked, and everything it says
// goes back to the keeper the same way.
class StatisticsKeeper::Worker : public QObject {
  public:
    explicit Worker(StatisticsKeeper* keeper)
        : m_keeper(keeper),
          m_loadRetry(this, [this] { EnsureLoaded(); }),
          m_saveRetry(new QTimer(this)),
          m_resetRetry(this, [this] { TryToReset(); }),
          m_exitRetry(this, [this] { TryToSaveAtExit(); }) {
        m_saveRetry->setSingleShot(true);
        m_saveRetry->setInterval(kRetryMs);
        connect(m_saveRetry, &QTimer::timeout, this, [this] { TryToSave(); });
    }

    void Take(Ask ask, std::uint64_t number, StatisticsTable played) {
        m_through = number;
        switch (ask) {
            case Ask::Load:
            case Ask::Look:
                EnsureLoaded();
                // What was played before the look belongs to the time before
                // a reset that the look finds.
                if (!CatchUp()) AddStatistics(m_played, played);
                break;
            case Ask::Save:
                AddStatistics(m_played, played);
                TryToSave();
                break;
            case Ask::Reset:
                AddStatistics(m_played, played);
                // One reset at a time; this one is the one already waiting.
                if (!m_resetRetry.Pending()) {
                    AddStatistics(m_beforeReset, std::exchange(m_played, {}));
                    TryToReset();
                }
                break;
            case Ask::SaveAtExit:
                AddStatistics(m_played, played);
                m_saveRetry->stop();
                m_loadRetry.Stop();
                ++m_exitsAsked;
                m_exitRetry.Begin();
                TryToSaveAtExit();
                break;
        }
        Report();
    }

    // Before the thread ends: nothing is tried again any more.
    void Stop() {
        m_loadRetry.Stop();
        m_saveRetry->stop();
        m_resetRetry.Stop();
        m_exitRetry.Stop();
    }

  private:
    void EnsureLoaded();
    // Whether the file has been reset by another game since the last look,
    // which ends what this run had to add.
    bool CatchUp();
    void TryToSave();
    void TryToReset();
    void TryToSaveAtExit();
    void Told(const StatisticsSave& save);
    QString Where() const { return QDir::toNativeSeparators(m_file.Path()); }

    // Tells the keeper the table as it now stands, when that is more than
    // the keeper can know on its own (it adds up what it hands over itself).
    void Report(bool always = false) {
        const std::uint64_t version = m_file.KnownVersion();
        if (!always && !m_changed && version == m_reported) return;
        m_changed = false;
        m_reported = version;
        StatisticsTable table = m_file.Known();
        AddStatistics(table, m_played);
        Send([through = m_through, table = std::move(table)](StatisticsKeeper& k) mutable {
            k.Heard(through, std::move(table));
        });
    }
    void Tell(QString text) {
        Send([text = std::move(text)](StatisticsKeeper& k) { k.Tell(text); });
    }
    template <class F>
    void Send(F f) {
        QMetaObject::invokeMethod(
            m_keeper, [keeper = m_keeper, f = std::move(f)]() mutable { f(*keeper); },
            Qt::QueuedConnection);
    }

    StatisticsKeeper* const m_keeper;
    StatisticsFile m_file;
    bool m_loaded = false;
    // Handed over and not yet in the file.
    StatisticsTable m_played;
    // The last hand-over taken.
    std::uint64_t m_through = 0;
    // The version of the file's table last reported.
    std::uint64_t m_reported = 0;
    // Something the keeper's copy cannot know of on its own has changed (a
    // part dealt with or forgotten).
    bool m_changed = false;
    Retry m_loadRetry;
    // The round's save is tried again until it lands, however long that is.
    QTimer* m_saveRetry;
    Retry m_resetRetry;
    // While a reset waits: what was played before it was asked for, which it
    // forgets once done and which stays this run's if it fails.
    StatisticsTable m_beforeReset;
    Retry m_exitRetry;
    int m_exitsAsked = 0;
    bool m_toldFailure = false;
    bool m_toldTooLarge = false;
};

void StatisticsKeeper::Worker::EnsureLoaded() {
    if (m_loaded) return;
    const StatisticsLoad load = m_file.Load();
    if (load.outcome == StatisticsLoad::Outcome::Busy && m_loadRetry.Again()) return;
    m_loadRetry.Stop();
    m_loaded = true;
    switch (load.outcome) {
        case StatisticsLoad::Outcome::NoFile:
        case StatisticsLoad::Outcome::Read:
        // Given up: the next save moves the damaged file aside, under the
        // lock, and says so then.
        case StatisticsLoad::Outcome::Busy:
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
    Report();
}

bool StatisticsKeeper::Worker::CatchUp() {
    if (!m_loaded || !m_file.Refresh()) return false;
    m_played.clear();
    m_beforeReset.clear();
    m_changed = true;
    return true;
}

void StatisticsKeeper::Worker::TryToSave() {
    m_saveRetry->stop();
    // A reset that waits for the lock would forget what this save adds, and
    // the end of the run saves everything itself: each tries this again once
    // it is done.
    if (m_resetRetry.Pending() || m_exitsAsked > 0) return;
    EnsureLoaded();
    const StatisticsSave save = m_file.Add(m_played);
    if (save.Done()) {
        m_played.clear();
        m_changed = true;
    }
    if (save.outcome == Outcome::Busy) {
        m_saveRetry->start();
        return;
    }
    Told(save);
    Report();
}

void StatisticsKeeper::Worker::Told(const StatisticsSave& save) {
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
            if (std::exchange(m_toldTooLarge, true)) return;
            Tell(QStringLiteral("成績が大きくなりすぎたため、成績ファイルに保存できません。\n") +
                 Where() + QStringLiteral("\n前に保存した成績はそのまま残ります。"));
            return;
        case Outcome::NotWritten:
            if (std::exchange(m_toldFailure, true)) return;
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

void StatisticsKeeper::Worker::TryToReset() {
    EnsureLoaded();
    const StatisticsSave save = m_file.Reset();
    if (save.outcome == Outcome::Busy && m_resetRetry.Again()) return;
    m_resetRetry.Stop();
    const StatisticsTable before = std::exchange(m_beforeReset, {});
    m_changed = true;
    if (!save.Done() && save.outcome != Outcome::LeftAlone) {
        // The table stays as it was, in the file and on the screen.
        AddStatistics(m_played, before);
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
    // What was played while the reset waited stays: it came after it.
    Report(true);
    Send([](StatisticsKeeper& k) { k.ResetDone(); });
    if (m_exitsAsked > 0) {
        TryToSaveAtExit();
    } else if (!m_played.empty()) {
        TryToSave();
    }
}

void StatisticsKeeper::Worker::TryToSaveAtExit() {
    // A reset asked for just before goes first, as it was asked; it ends
    // within its second, and the save follows it.
    if (m_resetRetry.Pending() || m_exitsAsked == 0) return;
    const StatisticsSave save = m_file.Add(m_played);
    if (save.Done()) {
        m_played.clear();
        m_changed = true;
    }
    if (save.outcome == Outcome::Busy && m_exitRetry.Again()) return;
    m_exitRetry.Stop();
    const QString lost = QStringLiteral("\n今回の成績は保存されません。");
    QString said;
    switch (save.outcome) {
        case Outcome::Saved:
        case Outcome::ResetMeanwhile:
        case Outcome::SetAside:
        case Outcome::LeftAlone:
            break;
        case Outcome::Busy:
            said = QStringLiteral(
                       "ほかのゲームが成績ファイルを使い続けているため、"
                       "書き込めませんでした。") +
                   lost;
            break;
        case Outcome::TableTooLarge:
            if (m_toldTooLarge) break;
            said =
                QStringLiteral("成績が大きくなりすぎたため、成績ファイルに書き込めませんでした。") +
                lost;
            break;
        case Outcome::NotWritten:
            said = QStringLiteral("成績ファイルを書き込めませんでした。") + lost;
            break;
        case Outcome::FileTooLarge:
            said = QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。") + lost;
            break;
        case Outcome::Unreadable:
            said = QStringLiteral("成績ファイルを読めなくなったため、そのままにしました。") + lost;
            break;
    }
    Report();
    for (int i = std::exchange(m_exitsAsked, 0); i > 0; --i) {
        Send([said](StatisticsKeeper& k) { k.ExitDone(said); });
    }
}

StatisticsKeeper::StatisticsKeeper(const Settings& settings)
    : m_settings(settings), m_worker(new Worker(this)), m_watch(*this) {
    m_thread.setObjectName(QStringLiteral("statistics"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

StatisticsKeeper::~StatisticsKeeper() {
    StopFollowing();
    // After whatever was asked before: the worker goes on its own thread,
    // where its timers are.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker] {
            worker->Stop();
            delete worker;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

void StatisticsKeeper::Follow(Game& game, QWidget* window) {
    StopFollowing();
    m_game = &game;
    m_window = window;
    m_recorder.emplace(m_played, game.State(), m_settings);
    m_recorder->roundRecorded = [this] { Save(); };
    m_game->AddListener(&m_watch);
    m_game->AddListener(&*m_recorder);
    if (window) {
        AfterFirstPaint(window, [keeper = QPointer<StatisticsKeeper>(this)] {
            if (keeper) keeper->HandOver(Ask::Load);
        });
    }
}

void StatisticsKeeper::StopFollowing() {
    if (m_game) {
        m_game->RemoveListener(&*m_recorder);
        m_game->RemoveListener(&m_watch);
    }
    m_game = nullptr;
    m_recorder.reset();
}

void StatisticsKeeper::HandOver(Ask ask) {
    const std::uint64_t number = ++m_lastHandOver;
    // What goes with a reset is forgotten by it, or given back if it fails.
    if (!m_played.empty() && ask != Ask::Reset) m_handed.emplace_back(number, m_played);
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, ask, number, played = std::exchange(m_played, {})]() mutable {
            worker->Take(ask, number, std::move(played));
        },
        Qt::QueuedConnection);
}

void StatisticsKeeper::Heard(std::uint64_t through, StatisticsTable table) {
    m_heard = std::move(table);
    while (!m_handed.empty() && m_handed.front().first <= through) m_handed.pop_front();
    emit Changed();
}

const StatisticsTable& StatisticsKeeper::Table() {
    HandOver(Ask::Look);
    Show();
    return m_shown;
}

void StatisticsKeeper::Show() {
    m_shown = m_heard;
    for (const auto& [number, played] : m_handed) AddStatistics(m_shown, played);
    AddStatistics(m_shown, m_played);
}

void StatisticsKeeper::Reset(std::function<void()> done) {
    if (done) m_resetDone.push_back(std::move(done));
    // One reset at a time; this one is the one already waiting.
    if (std::exchange(m_resetAsked, true)) return;
    HandOver(Ask::Reset);
}

void StatisticsKeeper::ResetDone() {
    m_resetAsked = false;
    Show();
    for (const auto& done : std::exchange(m_resetDone, {})) done();
}

void StatisticsKeeper::Save() {
    HandOver(Ask::Save);
}

void StatisticsKeeper::SaveAtExit(std::function<void(const QString&)> done) {
    m_exits.push_back({std::move(done), std::make_unique<QEventLoopLocker>()});
    HandOver(Ask::SaveAtExit);
}

void StatisticsKeeper::ExitDone(const QString& lost) {
    if (m_exits.empty()) return;
    Exit exit = std::move(m_exits.front());
    m_exits.pop_front();
    // Told before the program may end on its own: the message waits for an
    // answer.
    if (exit.done) exit.done(lost);
}

void StatisticsKeeper::Tell(const QString& text) {
    // From the event loop, never from inside the chain of play, as every
    // window the user is shown.
    controls::ShowMessage(m_window, QMessageBox::Warning, QString::fromUtf8(kTitle), text);
}

}  // namespace koroda

#include "StatisticsKeeper.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "Controls.h"
#include "FirstPaint.h"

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

}  // namespace

StatisticsKeeper::Retry::Retry(QObject* owner, std::function<void()> again) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kRetryMs);
    QObject::connect(&m_timer, &QTimer::timeout, owner, std::move(again));
}

bool StatisticsKeeper::Retry::Again() {
    if (!m_since.isValid()) m_since.start();
    if (m_since.elapsed() >= kGiveUpMs) {
        Stop();
        return false;
    }
    m_timer.start();
    return true;
}

void StatisticsKeeper::Retry::Stop() {
    m_timer.stop();
    m_since.invalidate();
}

StatisticsKeeper::StatisticsKeeper(const Settings& settings)
    : m_settings(settings),
      m_watch(*this),
      m_loadRetry(this, [this] { EnsureLoaded(); }),
      m_resetRetry(this, [this] { TryToReset(); }),
      m_exitRetry(this, [this] { TryToSaveAtExit(); }) {
    m_saveRetry.setSingleShot(true);
    m_saveRetry.setInterval(kRetryMs);
    connect(&m_saveRetry, &QTimer::timeout, this, &StatisticsKeeper::Save);
}

StatisticsKeeper::~StatisticsKeeper() {
    StopFollowing();
}

void StatisticsKeeper::Follow(Game& game, QWidget* window) {
    StopFollowing();
    m_game = &game;
    m_window = window;
    m_recorder.emplace(m_played, game.State(), m_settings);
    m_recorder->roundRecorded = [this] { Save(); };
    m_game->AddListener(&m_watch);
    m_game->AddListener(&*m_recorder);
    if (window && !m_loaded) {
        AfterFirstPaint(window, [keeper = QPointer<StatisticsKeeper>(this)] {
            if (keeper) keeper->EnsureLoaded();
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

QString StatisticsKeeper::Where() const {
    return QDir::toNativeSeparators(m_file.Path());
}

void StatisticsKeeper::EnsureLoaded() {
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
            TellLater(QStringLiteral("成績ファイルが壊れていたので、次の名前で残しました。\n") +
                      QDir::toNativeSeparators(load.asidePath) +
                      QStringLiteral("\n成績は新しく記録します。"));
            break;
        case StatisticsLoad::Outcome::TooLarge:
            TellLater(QStringLiteral("成績ファイルが大きすぎるため、読み込みませんでした。\n") +
                      Where() +
                      QStringLiteral("\nこのファイルはそのままにして、今回の成績は保存しません。"));
            break;
        case StatisticsLoad::Outcome::Unreadable:
            TellLater(QStringLiteral("成績ファイルを読めませんでした。\n") + Where() +
                      QStringLiteral("\nこのファイルはそのままにして、今回の成績は保存しません。"));
            break;
    }
}

const StatisticsTable& StatisticsKeeper::Table() {
    CatchUp();
    m_shown = m_file.Known();
    AddStatistics(m_shown, m_played);
    return m_shown;
}

void StatisticsKeeper::CatchUp() {
    EnsureLoaded();
    if (m_loaded && m_file.Refresh()) {
        m_played.clear();
        m_beforeReset.clear();
    }
}

void StatisticsKeeper::Reset(std::function<void()> done) {
    if (done) m_resetDone.push_back(std::move(done));
    // One reset at a time; this one is the one already waiting.
    if (m_resetRetry.Pending()) return;
    AddStatistics(m_beforeReset, std::exchange(m_played, {}));
    TryToReset();
}

void StatisticsKeeper::TryToReset() {
    EnsureLoaded();
    const StatisticsSave save = m_file.Reset();
    if (save.outcome == Outcome::Busy && m_resetRetry.Again()) return;
    m_resetRetry.Stop();
    const StatisticsTable before = std::exchange(m_beforeReset, {});
    if (save.Done() || save.outcome == Outcome::LeftAlone) {
        // What was played while the reset waited stays: it came after it.
        m_shown = m_file.Known();
        AddStatistics(m_shown, m_played);
    } else {
        // The table stays as it was, in the file and on the screen.
        AddStatistics(m_played, before);
        switch (save.outcome) {
            case Outcome::Busy:
                TellLater(
                    QStringLiteral("ほかのゲームが成績ファイルを使っているため、"
                                   "成績をリセットできませんでした。\n"
                                   "もう一度お試しください。"));
                break;
            case Outcome::FileTooLarge:
                TellLater(QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。\n") +
                          Where() + QStringLiteral("\n成績はリセットされていません。"));
                break;
            case Outcome::Unreadable:
                TellLater(QStringLiteral("成績ファイルを読めないため、そのままにしました。\n") +
                          Where() + QStringLiteral("\n成績はリセットされていません。"));
                break;
            default:
                TellLater(QStringLiteral("成績ファイルを書き込めなかったため、"
                                         "成績をリセットできませんでした。\n") +
                          Where());
                break;
        }
    }
    for (const auto& done : std::exchange(m_resetDone, {})) done();
    if (m_exitDone) TryToSaveAtExit();
}

void StatisticsKeeper::Save() {
    m_saveRetry.stop();
    EnsureLoaded();
    // A reset that waits for the lock would forget what this save adds.
    const StatisticsSave save =
        m_resetRetry.Pending() ? StatisticsSave{Outcome::Busy, {}} : m_file.Add(m_played);
    if (save.Done()) m_played.clear();
    if (save.outcome == Outcome::Busy) {
        m_saveRetry.start();
        return;
    }
    Told(save);
}

void StatisticsKeeper::Told(const StatisticsSave& save) {
    switch (save.outcome) {
        case Outcome::Saved:
        case Outcome::ResetMeanwhile:
        case Outcome::Busy:
        case Outcome::LeftAlone:
            return;
        case Outcome::SetAside:
            TellLater(QStringLiteral("成績ファイルが壊れていたので、次の名前で残しました。\n") +
                      QDir::toNativeSeparators(save.asidePath) +
                      QStringLiteral("\n成績は新しく記録します。"));
            return;
        case Outcome::TableTooLarge:
            // Once a run is enough: the next round would only say it again.
            if (std::exchange(m_toldTooLarge, true)) return;
            TellLater(
                QStringLiteral("成績が大きくなりすぎたため、成績ファイルに保存できません。\n") +
                Where() + QStringLiteral("\n前に保存した成績はそのまま残ります。"));
            return;
        case Outcome::NotWritten:
            if (std::exchange(m_toldFailure, true)) return;
            TellLater(QStringLiteral("成績ファイルを書き込めませんでした。\n") + Where() +
                      QStringLiteral("\n書き込めるようになるまで、成績は保存されません。"));
            return;
        case Outcome::FileTooLarge:
            TellLater(QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。\n") +
                      Where() + QStringLiteral("\nこれからの成績は保存しません。"));
            return;
        case Outcome::Unreadable:
            TellLater(QStringLiteral("成績ファイルを読めなくなったため、そのままにしました。\n") +
                      Where() + QStringLiteral("\nこれからの成績は保存しません。"));
            return;
    }
}

void StatisticsKeeper::SaveAtExit(std::function<void(const QString&)> done) {
    m_saveRetry.stop();
    m_loadRetry.Stop();
    m_exitDone = std::move(done);
    m_keepRunning = std::make_unique<QEventLoopLocker>();
    m_exitRetry.Begin();
    TryToSaveAtExit();
}

void StatisticsKeeper::TryToSaveAtExit() {
    // A reset asked for just before goes first, as it was asked; it ends
    // within its second, and the save follows it.
    if (m_resetRetry.Pending()) return;
    const StatisticsSave save = m_file.Add(m_played);
    if (save.Done()) m_played.clear();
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
    // Told before the program may end on its own: the message waits for an
    // answer.
    if (auto done = std::exchange(m_exitDone, {})) done(said);
    m_keepRunning.reset();
}

void StatisticsKeeper::TellLater(const QString& text) {
    // Never from inside the chain of play: the message waits for the event
    // loop, as every window the user is shown does.
    QTimer::singleShot(0, this, [this, text] {
        controls::ShowMessage(m_window, QMessageBox::Warning, QString::fromUtf8(kTitle), text);
    });
}

}  // namespace koroda

#include "StatisticsKeeper.h"

#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "Controls.h"
#include "FirstPaint.h"
#include "StatisticsFile.h"

namespace koroda {
namespace {

const char kTitle[] = "成績";
// Well within what a close may take, and far beyond a small file's save.
constexpr int kExitBudgetMs = 100;

}  // namespace

StatisticsKeeper::StatisticsKeeper(const Settings& settings) : m_settings(settings) {
    m_exitBudget.setSingleShot(true);
    m_exitBudget.setInterval(kExitBudgetMs);
    connect(&m_exitBudget, &QTimer::timeout, this, &StatisticsKeeper::FinishExit);
    // Everything the worker says comes to the window's thread through its
    // event loop; the worker says nothing once it has been ended.
    const auto post = [this](auto f) {
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    };
    StatisticsWorker::Listener listener;
    listener.heard = [this, post](std::uint64_t through, StatisticsTable table,
                                  std::uint64_t resetThrough) {
        post([this, through, table = std::move(table), resetThrough]() mutable {
            Heard(through, std::move(table), resetThrough);
        });
    };
    listener.tell = [this, post](QString text) {
        post([this, text = std::move(text)] { Tell(text); });
    };
    listener.resetDone = [this, post] { post([this] { ResetDone(); }); };
    listener.endTried = [this, post] { post([this] { FinishExit(); }); };
    m_worker =
        std::make_unique<StatisticsWorker>(StatisticsFile::DefaultPath(), std::move(listener));
}

StatisticsKeeper::~StatisticsKeeper() {
    StopFollowing();
    m_worker.reset();
}

void StatisticsKeeper::Follow(Game& game, QWidget* window) {
    StopFollowing();
    m_game = &game;
    m_window = window;
    m_recorder.emplace(m_played, game.State(), m_settings);
    m_recorder->roundRecorded = [this] {
        const std::uint64_t number = HandOver(Ask::Save);
        if (m_recorder->RoundCountedGame()) m_gameCountedIn = number;
    };
    m_game->AddListener(this);
    if (window) {
        AfterFirstPaint(window, [keeper = QPointer<StatisticsKeeper>(this)] {
            if (keeper) keeper->HandOver(Ask::Look);
        });
    }
}

void StatisticsKeeper::StopFollowing() {
    if (m_game) m_game->RemoveListener(this);
    m_game = nullptr;
    m_recorder.reset();
}

void StatisticsKeeper::TurnEnded(int seat, TurnEnd how, std::int32_t amount) {
    HandOver(Ask::Look);
    m_recorder->TurnEnded(seat, how, amount);
}

void StatisticsKeeper::RoundSettled() {
    HandOver(Ask::Look);
    m_recorder->RoundSettled();
}

std::uint64_t StatisticsKeeper::HandOver(Ask ask) {
    const std::uint64_t number = ++m_lastHandOver;
    // What goes with a reset is forgotten by it, or given back if it fails.
    if (!m_played.empty() && ask != Ask::Reset) m_handed.emplace_back(number, m_played);
    m_worker->Take(ask, number, std::exchange(m_played, {}));
    return number;
}

void StatisticsKeeper::Heard(std::uint64_t through, StatisticsTable table,
                             std::uint64_t resetThrough) {
    m_heard = std::move(table);
    while (!m_handed.empty() && m_handed.front().first <= through) m_handed.pop_front();
    if (m_gameCountedIn != 0 && resetThrough >= m_gameCountedIn) {
        m_gameCountedIn = 0;
        if (m_recorder) m_recorder->TableReset();
    }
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
    if (m_ended) {
        FinishExit();
        return;
    }
    if (m_exits.size() > 1) return;
    HandOver(Ask::End);
    m_exitBudget.start();
}

// When the worker's one try is over, or the budget is spent while it is
// still at the disk: what is left goes beside the file.
void StatisticsKeeper::FinishExit() {
    m_exitBudget.stop();
    const QString lost = std::exchange(m_ended, true) ? QString() : m_worker->End();
    for (Exit& exit : std::exchange(m_exits, {})) {
        // Told before the program may end on its own: the message waits for
        // an answer.
        if (exit.done) exit.done(lost);
    }
}

void StatisticsKeeper::Tell(const QString& text) {
    // From the event loop, never from inside the chain of play, as every
    // window the user is shown.
    controls::ShowMessage(m_window, QMessageBox::Warning, QString::fromUtf8(kTitle), text);
}

}  // namespace koroda

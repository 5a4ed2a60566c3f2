#include "StatisticsKeeper.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "Controls.h"

namespace koroda {
namespace {

const char kTitle[] = "成績";
// After another game's save, which takes a few milliseconds.
constexpr int kRetryMs = 50;
// The end of the run and a reset are asked for by the user, once: they may
// wait a little for another game's save, within what a close should take.
constexpr int kWaitMs = 1000;

using Outcome = StatisticsSave::Outcome;

}  // namespace

StatisticsKeeper::StatisticsKeeper(const Settings& settings)
    : m_settings(settings), m_watch(*this) {
    const StatisticsLoad load = m_file.Load();
    switch (load.outcome) {
        case StatisticsLoad::Outcome::NoFile:
        case StatisticsLoad::Outcome::Read:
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
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &StatisticsKeeper::Save);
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

const StatisticsTable& StatisticsKeeper::Table() {
    CatchUp();
    m_shown = m_file.Known();
    AddStatistics(m_shown, m_played);
    return m_shown;
}

void StatisticsKeeper::CatchUp() {
    if (m_file.Refresh()) m_played.clear();
}

void StatisticsKeeper::Reset() {
    const StatisticsSave save = m_file.Reset(kWaitMs);
    if (save.Done() || save.outcome == Outcome::LeftAlone) {
        m_played.clear();
        m_shown.clear();
        return;
    }
    // The table stays as it was, in the file and on the screen.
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

void StatisticsKeeper::Save() {
    m_retry.stop();
    const StatisticsSave save = m_file.Add(m_played);
    if (save.Done()) m_played.clear();
    if (save.outcome == Outcome::Busy) {
        m_retry.start();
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

QString StatisticsKeeper::SaveAtExit() {
    m_retry.stop();
    const StatisticsSave save = m_file.Add(m_played, kWaitMs);
    if (save.Done()) m_played.clear();
    const QString lost = QStringLiteral("\n今回の成績は保存されません。");
    switch (save.outcome) {
        case Outcome::Saved:
        case Outcome::ResetMeanwhile:
        case Outcome::SetAside:
        case Outcome::LeftAlone:
            return {};
        case Outcome::Busy:
            return QStringLiteral(
                       "ほかのゲームが成績ファイルを使い続けているため、"
                       "書き込めませんでした。") +
                   lost;
        case Outcome::TableTooLarge:
            if (m_toldTooLarge) return {};
            return QStringLiteral(
                       "成績が大きくなりすぎたため、成績ファイルに書き込めませんでした。") +
                   lost;
        case Outcome::NotWritten:
            return QStringLiteral("成績ファイルを書き込めませんでした。") + lost;
        case Outcome::FileTooLarge:
            return QStringLiteral("成績ファイルが大きすぎるため、そのままにしました。") + lost;
        case Outcome::Unreadable:
            return QStringLiteral("成績ファイルを読めなくなったため、そのままにしました。") + lost;
    }
    return {};
}

void StatisticsKeeper::TellLater(const QString& text) {
    // Never from inside the chain of play: the message waits for the event
    // loop, as every window the user is shown does.
    QTimer::singleShot(0, this, [this, text] {
        controls::ShowMessage(m_window, QMessageBox::Warning, QString::fromUtf8(kTitle), text);
    });
}

}  // namespace koroda

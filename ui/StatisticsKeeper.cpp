#include "StatisticsKeeper.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "Controls.h"

namespace koroda {
namespace {
const char kTitle[] = "成績";
}  // namespace

StatisticsKeeper::StatisticsKeeper(const Settings& settings) : m_settings(settings) {
    StatisticsLoad load = m_file.Load();
    m_table = std::move(load.table);
    const QString where = QDir::toNativeSeparators(m_file.Path());
    switch (load.outcome) {
        case StatisticsLoad::Outcome::NoFile:
        case StatisticsLoad::Outcome::Read:
            break;
        case StatisticsLoad::Outcome::SetAside:
            TellLater(QStringLiteral("成績ファイルが壊れていたので、次の名前で残しました。\n") +
                      QDir::toNativeSeparators(load.asidePath) +
                      QStringLiteral("\n成績は新しく記録します。"));
            break;
        case StatisticsLoad::Outcome::Unreadable:
            m_leftAlone = true;
            TellLater(QStringLiteral("成績ファイルを読めませんでした。\n") + where +
                      QStringLiteral("\nこのファイルはそのままにして、今回の成績は保存しません。"));
            break;
    }
}

StatisticsKeeper::~StatisticsKeeper() {
    StopFollowing();
}

void StatisticsKeeper::Follow(Game& game, QWidget* window) {
    StopFollowing();
    m_game = &game;
    m_window = window;
    m_recorder.emplace(m_table, game.State(), m_settings);
    m_recorder->roundRecorded = [this] { Save(); };
    m_game->AddListener(&*m_recorder);
}

void StatisticsKeeper::StopFollowing() {
    if (m_game) m_game->RemoveListener(&*m_recorder);
    m_game = nullptr;
    m_recorder.reset();
}

void StatisticsKeeper::Reset() {
    m_table.clear();
    Save();
}

bool StatisticsKeeper::SaveAtExit() {
    if (m_leftAlone || m_file.Save(m_table)) return true;
    controls::ShowMessage(m_window, QMessageBox::Warning, "成績を保存できません",
                          "成績ファイルを書き込めませんでした。\n"
                          "今回の成績は保存されません。");
    return false;
}

bool StatisticsKeeper::Save() {
    if (m_leftAlone) return false;
    if (m_file.Save(m_table)) return true;
    // Once a run is enough: the next round would only say it again.
    if (!m_toldFailure) {
        m_toldFailure = true;
        TellLater(QStringLiteral("成績ファイルを書き込めませんでした。\n") +
                  QDir::toNativeSeparators(m_file.Path()) +
                  QStringLiteral("\n書き込めるようになるまで、成績は保存されません。"));
    }
    return false;
}

void StatisticsKeeper::TellLater(const QString& text) {
    // Never from inside the chain of play: the message waits for the event
    // loop, as every window the user is shown does.
    QTimer::singleShot(0, this, [this, text] {
        controls::ShowMessage(m_window, QMessageBox::Warning, QString::fromUtf8(kTitle), text);
    });
}

}  // namespace koroda

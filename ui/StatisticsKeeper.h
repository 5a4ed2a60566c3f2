#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read at start, written at the end of every
// round and at exit. Problems with the file are told to the user, never
// fatal. Made where the program is assembled; the table it counts is the
// game it is told to follow.

#include <QObject>
#include <QPointer>
#include <optional>

#include "Game.h"
#include "Statistics.h"
#include "StatisticsFile.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject {
    Q_OBJECT
  public:
    // Reads the file; a message about a damaged or unreadable one is shown
    // once the event loop runs, over the window it follows by then.
    explicit StatisticsKeeper(const Settings& settings);
    ~StatisticsKeeper() override;

    // Counts what game plays from now on and tells its problems over
    // window, until StopFollowing; game must outlive that.
    void Follow(Game& game, QWidget* window);
    void StopFollowing();

    const StatisticsTable& Table() const { return m_table; }
    // Forgets every name's statistics and keeps the empty table.
    void Reset();
    // At exit: keeps the table, and tells the user when it could not be
    // kept; false then.
    bool SaveAtExit();

  private:
    bool Save();
    void TellLater(const QString& text);

    const Settings& m_settings;
    Game* m_game = nullptr;
    QPointer<QWidget> m_window;
    StatisticsTable m_table;
    std::optional<StatisticsRecorder> m_recorder;
    StatisticsFile m_file;
    // The file is left alone; the user was told so at start.
    bool m_leftAlone = false;
    bool m_toldFailure = false;
};

}  // namespace koroda

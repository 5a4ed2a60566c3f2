#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read at start, written at the end of every
// round and at exit. Problems with the file are told to the user, never
// fatal.

#include <QObject>
#include <QPointer>

#include "Game.h"
#include "Statistics.h"
#include "StatisticsFile.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject {
    Q_OBJECT
  public:
    // Reads the file; a message about a damaged or unreadable one is shown
    // over window once the event loop runs.
    StatisticsKeeper(Game& game, const Settings& settings, QWidget* window);
    ~StatisticsKeeper() override;

    const StatisticsTable& Table() const { return m_table; }
    // Forgets every name's statistics and keeps the empty table.
    void Reset();
    // At exit: false when the table could not be kept.
    bool SaveAtExit();

  private:
    bool Save();
    void TellLater(const QString& text);

    Game& m_game;
    QPointer<QWidget> m_window;
    StatisticsTable m_table;
    StatisticsRecorder m_recorder;
    StatisticsFile m_file;
    // The file is left alone; the user was told so at start.
    bool m_leftAlone = false;
    bool m_toldFailure = false;
};

}  // namespace koroda

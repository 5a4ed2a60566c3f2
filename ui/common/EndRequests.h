#pragma once
// Polite requests to end the program from outside its windows: SIGTERM (a
// logout, a service manager), SIGHUP (the terminal closed) and SIGINT (Ctrl+C
// in it). Each ends the program as the table's close box does, also while a
// dialog or a message box is open: the open windows are cancelled, as their
// cancel buttons would, and the table is closed once the program is back in
// its main event loop, so that its close saves the files and no step of play
// runs after it. A session manager's request to save keeps the files at once.
//
// The signal handler only writes a byte to a socket; everything else happens
// on the window's thread, when the event loop reads it. The handler is
// installed first thing in main() and stays until the program has exited,
// so that a request that comes before the table exists, or while the program
// takes itself down, never ends it as a kill would.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QSocketNotifier;

namespace koroda {

// Installs the handler for the whole run; called once before anything else
// in main(), and by EndRequests where it was not. A request that comes
// before EndRequests exists waits in the socket and ends the program as
// soon as the event loop runs. A signal that was ignored when the program
// started (nohup) stays ignored.
void CatchEndSignals();

class EndRequests : public QObject {
  public:
    // The event loop level at which the table's own close box is used: the
    // main loop of QApplication::exec.
    static constexpr int kMainLoopLevel = 1;

    // One at a time in a program. table: the window whose closing ends the
    // program; save: keeps the run's files without ending it.
    EndRequests(QWidget* table, std::function<void()> save, int mainLoopLevel = kMainLoopLevel);
    ~EndRequests() override;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    bool Ending() const { return m_ending; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Woken();
    void CancelOpenWindows();
    void TryToEnd();

    QPointer<QWidget> m_table;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_save;
    int m_mainLoopLevel;
    bool m_ending = false;
    QElapsedTimer m_since;
};

}  // namespace koroda

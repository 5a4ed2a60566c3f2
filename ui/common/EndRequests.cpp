#include "EndRequests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>

namespace koroda {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The socket the handler writes to and the window's thread reads from. Both
// ends stay open until the program exits: a handler may run at any moment.
volatile std::sig_atomic_t g_wakeFd = -1;
int g_readFd = -1;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full socket holds a wake-up already: this byte is not missed.
    [[maybe_unused]] const ssize_t n = ::write(g_wakeFd, &byte, 1);
    errno = saved;
}

// How often to look again whether the program is back in its main loop, and
// how long the open windows get before the table closes all the same, well
// within the time a desktop gives a program to end.
constexpr int kRetryMs = 10;
constexpr int kGiveUpMs = 1500;

// As the window's own cancel would: a dialog is rejected, so that what was
// changed in it is not kept.
void Cancel(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

}  // namespace

void CatchEndSignals() {
    if (g_readFd >= 0) return;
    static int ends[2] = {-1, -1};
    // Without the socket the signals keep their default, which ends the
    // program as a kill does.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
    g_readFd = ends[0];
    g_wakeFd = ends[1];
    for (const int signal : kSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0) continue;
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

EndRequests::EndRequests(QWidget* table, std::function<void()> save, int mainLoopLevel)
    : m_table(table), m_save(std::move(save)), m_mainLoopLevel(mainLoopLevel) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (m_save) m_save();
        });
    }
    CatchEndSignals();
    if (g_readFd < 0) return;
    m_notifier = new QSocketNotifier(g_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::Woken);
}

// The handler stays: a request from now on only fills the socket, which
// nobody reads any more, and the program ends as it was going to.
EndRequests::~EndRequests() {
    delete m_notifier;
}

void EndRequests::Woken() {
    char bytes[64];
    while (::read(g_readFd, bytes, sizeof bytes) > 0) {
    }
    if (m_ending) return;
    m_ending = true;
    m_since.start();
    // Whoever read the program's output may be gone with the terminal: a
    // message written there then fails instead of ending the program before
    // its files are kept.
    std::signal(SIGPIPE, SIG_IGN);
    qApp->installEventFilter(this);
    CancelOpenWindows();
    QTimer::singleShot(0, this, &EndRequests::TryToEnd);
}

void EndRequests::CancelOpenWindows() {
    // An open menu or list takes all input first. A few rounds at most: a
    // popup may open another.
    for (int n = 0; n < 8; ++n) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal()) Cancel(window);
    }
}

// A modal window's event loop ends only once the handler that cancelled it
// has returned; then the code that opened it goes on, as after any cancel.
// Where that code is the chain of play (a message box the engine waits on),
// it finishes its step and asks for the next one, which the table's close
// then drops. So the table is closed only once the program is back in its
// main loop, with nothing open: as at a click on its close box.
void EndRequests::TryToEnd() {
    CancelOpenWindows();
    const bool inside = QThread::currentThread()->loopLevel() > m_mainLoopLevel ||
                        QApplication::activeModalWidget() || QApplication::activePopupWidget();
    const bool givingUp = m_since.elapsed() >= kGiveUpMs;
    if (inside && !givingUp) {
        QTimer::singleShot(kRetryMs, this, &EndRequests::TryToEnd);
        return;
    }
    // A table already closed (by its close box, just before the signal) has
    // saved the files; the program only has to end.
    const bool open = m_table && m_table->isVisible();
    if (open) m_table->close();
    // A window that would not close in time: every event loop ends with the
    // program's, the one it holds too.
    if (inside || !open) QCoreApplication::exit(0);
}

bool EndRequests::eventFilter(QObject* watched, QEvent* event) {
    // Whatever opens while the program ends (the close's own message that a
    // file could not be saved, a window the chain of play opens as it
    // finishes its step) would wait for an answer that nobody may give any
    // more: it is cancelled as soon as it runs, and a message is written to
    // the program's error output instead.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal()) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                const QString said = box->windowTitle() + QStringLiteral(": ") + box->text();
                std::fprintf(stderr, "%s: %s\n",
                             QCoreApplication::applicationName().toUtf8().constData(),
                             said.simplified().toUtf8().constData());
            }
            QTimer::singleShot(0, window, [window] { Cancel(window); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace koroda

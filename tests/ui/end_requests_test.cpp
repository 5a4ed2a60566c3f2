// A request to end from outside (here SIGTERM) while a message box that the
// chain of play waits on is open: the box is cancelled, the step it belongs
// to finishes as after any answer, and only then does the table close as
// its close box does. The table's close saves both files once, and no step
// of play runs after it. A signal ignored at the start stays ignored.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <optional>

#include "EndRequests.h"
#include "Fonts.h"
#include "SOTEN.h"
#include "StatisticsFile.h"
#include "StatisticsKeeper.h"
#include "StepTimer.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

// Answers message boxes with OK until one with the title `at` opens; then
// sends the signal, as the desktop would, and leaves that box to it.
class SignalAtBox : public QObject {
  public:
    explicit SignalAtBox(QString at) : m_at(std::move(at)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_signalled) return;
            titles << box->windowTitle();
            if (box->windowTitle() == m_at) {
                m_signalled = box;
                std::raise(SIGTERM);
            } else {
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }
    QStringList titles;

  private:
    QString m_at;
    QMessageBox* m_signalled = nullptr;
    QTimer m_timer;
};

}  // namespace

class EndRequestsTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    // Started under nohup, the game goes on when its terminal closes; the
    // other signals still end it politely. The handlers stay once the
    // requests are gone: a signal while the program takes itself down must
    // not end it as a kill would. First of the tests, before any other has
    // caught the signals for the rest of the process.
    void aSignalIgnoredAtTheStartStaysIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGHUP, &ignore, &before), 0);
        const auto handler = [](int signal) {
            struct sigaction now {};
            ::sigaction(signal, nullptr, &now);
            return now.sa_handler;
        };
        {
            MAINFORM& w = Window();
            EndRequests ends(&w, {}, 0);
            QVERIFY(handler(SIGHUP) == SIG_IGN);
            QVERIFY(handler(SIGTERM) != SIG_DFL && handler(SIGTERM) != SIG_IGN);
            QVERIFY(handler(SIGINT) != SIG_IGN);
            std::raise(SIGHUP);
            QTest::qWait(200);
            QVERIFY(!ends.Ending());
            QVERIFY(w.isVisible());
        }
        QVERIFY(handler(SIGHUP) == SIG_IGN);
        QVERIFY(handler(SIGTERM) != SIG_DFL && handler(SIGTERM) != SIG_IGN);
        ::sigaction(SIGHUP, &before, nullptr);
    }

    void whileTheEngineWaitsOnAMessage_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("turnsOfTheFirst");
        // The going-out message in the middle of a step: the bank is counted,
        // the next turn's pause is asked for and dropped by the close.
        QTest::newRow("Inform") << "Congratulation!" << 0 << 1;
        // The continue prompt: cancelled is No, which shows the score
        // history, itself cancelled at once; the round counts once.
        QTest::newRow("AskYesNo") << "第 1回戦　終了" << 1 << 1;
    }
    void whileTheEngineWaitsOnAMessage() {
        QFETCH(QString, box);
        QFETCH(int, rounds);
        QFETCH(int, turnsOfTheFirst);
        Seats({0, 0});
        MAINFORM& w = Window();
        EndRequests ends(&w, {}, 0);
        SignalAtBox signal(box);
        QSignalSpy steps(m_steps.get(), &StepTimer::stepRun);
        int stepsAtClose = -1;
        w.installEventFilter(this);
        m_closed = [&] { stepsAtClose = static_cast<int>(steps.count()); };

        w.game().StartGame();
        QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
        FirstAboutToGoOut();
        Find<QPushButton>("cmdSAIFURU")->click();
        QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdYAMETORI")->isEnabled(); }));
        Find<QPushButton>("cmdYAMETORI")->click();
        if (rounds > 0) {
            QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
            Find<QPushButton>("cmdSAIFURU")->click();
            // The round's last turn runs to its continue prompt, where the
            // signal comes.
            QVERIFY(PlayUntil([&] { return ends.Ending(); }));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
        QVERIFY(ends.Ending());
        QCOMPARE(signal.titles.last(), box);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!w.scoreHistory()->isVisible());
        // Nothing of the chain of play is left to run, however long one waits.
        QVERIFY(!StepPending());
        QVERIFY(!m_clock.RunNext());
        QCOMPARE(static_cast<int>(steps.count()), stepsAtClose);

        QVERIFY(QFile::exists("KORODA.INI"));
        // The statistics are written on a thread of their own, the program
        // waiting for them before it ends.
        const auto saved = [] {
            QFile file(StatisticsFile::DefaultPath());
            if (!file.open(QIODevice::ReadOnly)) return std::optional<StatisticsTable>();
            return ParseStatistics(file.readAll());
        };
        QTRY_VERIFY(saved() && saved()->count("あなた") && saved()->at("あなた").turns > 0);
        QCOMPARE(saved()->at("あなた").rounds, rounds);
        QCOMPARE(saved()->at("あなた").turns, turnsOfTheFirst);
        QCOMPARE(saved()->at("あなた").bestTurn, std::optional<std::int64_t>(4000));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && m_closed) m_closed();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_closed;
};

QTEST_MAIN(EndRequestsTest)
#include "end_requests_test.moc"

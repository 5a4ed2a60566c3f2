// A round played by keys, as a blind player plays it: every throw, take,
// refused key, bank, going out, computer turn and the round's end is told
// in one line, and each of those lines reaches the accessibility bus as a
// shown notification, which is what a screen reader speaks, while the focus
// stays where it is. Real widgets, a scripted random source and play in
// virtual time; the bus is followed by a listener of its own, as a screen
// reader follows it.

#include "Commentary.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "Fonts.h"
#include "MessageBoxAnswerer.h"
#include "TableFixture.h"

using namespace koroda;
using namespace koroda::testing;

class CommentaryTest : public QObject, public TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() {
        if (m_listener) {
            m_listener->kill();
            m_listener->waitForFinished();
            m_listener.reset();
        }
        TearDownTable();
    }

    void aRoundByKeysIsToldLineByLine();
    void aScreenReaderHearsEveryLineAndNoStrayFocus();
    void linesCloseTogetherAreHeardEachAsItWas();
    void laterShownControlsReachTheBus();

  private:
    Commentary& Told() { return *Window().commentary(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Window(), key, modifiers);
        QCoreApplication::processEvents();
        Heard();
    }
    // Every line shown so far has reached the listener, when there is one.
    bool Heard() {
        if (!m_listener) return true;
        return QTest::qWaitFor([this] { return Notifications().size() >= Told().Shown().size(); },
                               10000);
    }
    // Plays on a step at a time; with a listener, each line shown is heard
    // before the next step, as a screen reader reads it while the computers
    // pause.
    template <class Done>
    bool Play(Done done) {
        for (int step = 0; !done(); ++step) {
            if (step == 5000 || !m_clock.RunNext()) return false;
            QCoreApplication::processEvents();
            if (!Heard()) return false;
        }
        return true;
    }
    QStringList Notifications() const {
        QStringList lines;
        for (const QString& event : m_events) {
            if (event.startsWith(QLatin1String("notification\t"))) lines << event.section('\t', 1);
        }
        return lines;
    }
    // Starts the listener on the bus; false when there is no bus.
    bool Listen() {
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)) return false;
        m_listener = std::make_unique<QProcess>();
        connect(m_listener.get(), &QProcess::readyReadStandardOutput, this, [this] {
            while (m_listener->canReadLine()) {
                const QString line = QString::fromUtf8(m_listener->readLine()).chopped(1);
                if (line == QLatin1String("ready")) {
                    m_ready = true;
                } else {
                    m_events << line;
                }
            }
        });
        m_ready = false;
        m_events.clear();
        m_listener->start(QStringLiteral(KORODA_ATSPI_LISTENER), {});
        if (!QTest::qWaitFor([this] { return m_ready; }, 10000)) return false;
        // The table hears of the listener through the registry.
        QTest::qWait(300);
        return true;
    }
    // The round of both tests: あなた, holding 9000, goes out on five 1s; a
    // few keys are refused on the way; 並野凡太 then scores nothing, which
    // ends the round, and No ends the game.
    void PlayTheRound(MessageBoxAnswerer& answer) {
        Seats({0, 1});
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Play([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
        FirstAboutToGoOut();
        // The keypad's Enter is the screen reader's: it throws nothing.
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!Window().game().Shaking());
        Press(Qt::Key_4);
        Press(Qt::Key_Return);
        QVERIFY(Play([this] { return Window().game().AwaitingChoice() && !StepPending(); }));
        Press(Qt::Key_6);
        Press(Qt::Key_1);
        Press(Qt::Key_1);
        Press(Qt::Key_I);
        Find<QPushButton>("cmdYAMETORI")->setFocus();
        Press(Qt::Key_Return);
        QVERIFY(Play([&] { return answer.titles.size() == 3; }));
        // Nothing gives the table the keyboard back after the score history
        // on a display without a window manager; one would.
        Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
        Press(Qt::Key_R);
        Press(Qt::Key_I);
    }

    std::unique_ptr<QProcess> m_listener;
    bool m_ready = false;
    QStringList m_events;
};

void CommentaryTest::aRoundByKeysIsToldLineByLine() {
    MessageBoxAnswerer answer(QMessageBox::No);
    PlayTheRound(answer);
    QCOMPARE(answer.titles, QStringList({"Congratulation!", "第 1回戦　終了", "総得点の表示"}));
    const QStringList expected{
        "第1回戦です。",
        "あなたの番です。サイコロを振って下さい。",
        "サイコロを振って下さい。",
        "あなた: １ １ １ １ １ ２。５ぞろ目です！　 4000点！点になるサイコロ: 1番 2番 3番 4番 "
        "5番。",
        "サイコロ6（２の目）は点になりません。",
        "１ １ １ １ １を取りました。取り点 4000点。",
        "サイコロ1は取ってあります。",
        "第1回戦。あなたの番です。サイコロ: ２。点になるサイコロはありません。取り点 4000点。"
        "あなた: 得点 9000点、総得点 0点、スタート済み。"
        "並野凡太: 得点 0点、総得点 0点、まだスタートしていません。",
        "あなた: やめて取る、4000点。得点 13000点。あなたが上がりです。",
        "並野凡太の番です。",
        "並野凡太: ２ ２ ３ ３ ４ ６。ポカです！　 0点。並野凡太はポカで終わりです。"
        "第1回戦　終了。あなたが勝ちました。あなた 26000点、総得点 26000点。"
        "並野凡太 -26000点、総得点 -26000点。",
        "並野凡太の番です。並野凡太: ２ ２ ３ ３ ４ ６。ポカです！　 0点。"
        "並野凡太はポカで終わりです。",
        "ゲームは終わりました。第1回戦まで。あなた: 総得点 26000点。並野凡太: 総得点 -26000点。",
    };
    QCOMPARE(Told().Shown(), expected);
    // The notifications show nothing: a pixel each, in no colour, taking no focus.
    for (int k = 0; k < 4; ++k) {
        auto* notice = Find<QWidget>(QStringLiteral("commentary_%1").arg(k));
        QCOMPARE(notice->size(), QSize(1, 1));
        QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    }
}

void CommentaryTest::aScreenReaderHearsEveryLineAndNoStrayFocus() {
    if (!Listen()) QSKIP("no accessibility bus (at-spi2-core) to listen on");
    MessageBoxAnswerer answer(QMessageBox::No);
    PlayTheRound(answer);
    QVERIFY(Heard());
    QCOMPARE(Notifications(), Told().Shown());
    // The banks were appended to the seats' lists while the keyboard was on
    // the table: none of their items may have been heard taking the focus.
    for (const QString& event : m_events) {
        QVERIFY2(!event.startsWith(QLatin1String("focused\tlist item")), qPrintable(event));
    }
}

void CommentaryTest::linesCloseTogetherAreHeardEachAsItWas() {
    // A screen reader reads a line when it comes to its event, which may be
    // after the next line is shown: two lines before the bus is served must
    // still be heard each as it was.
    if (!Listen()) QSKIP("no accessibility bus (at-spi2-core) to listen on");
    Seats({0, 1});
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(Play([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QWidget* table = QApplication::focusWidget();
    QTest::keyClick(table, Qt::Key_I);
    QTest::keyClick(table, Qt::Key_4);
    QVERIFY(Heard());
    QCOMPARE(Notifications(), Told().Shown());
    QCOMPARE(Told().LastLine(), QStringLiteral("サイコロを振って下さい。"));
}

void CommentaryTest::laterShownControlsReachTheBus() {
    // Seats 3 and 4, the hint and the score history are hidden when a
    // screen reader first reads the table; each is told to it as a new
    // object when it is shown, so that the reader reads its state afresh.
    if (!Listen()) QSKIP("no accessibility bus (at-spi2-core) to listen on");
    Seats({0, 1});
    MessageBoxAnswerer answer(QMessageBox::No);
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!Find<QLineEdit>("Text3")->isVisible());
    m_settings.PlayerCount = 4;
    m_settings.PlayKind[3] = AutoSteady;
    m_settings.PlayKind[4] = AutoBold;
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(Find<QLineEdit>("Text3")->isVisible());
    QVERIFY(Play([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    m_random->Faces({1, 5, 2, 2, 2, 6});
    Press(Qt::Key_Return);
    QVERIFY(Play([this] { return Window().game().AwaitingChoice() && !StepPending(); }));
    Press(Qt::Key_H);
    QVERIFY2(Told().LastLine().startsWith(QStringLiteral("ヒント")), qPrintable(Told().LastLine()));
    QVERIFY(Told().LastLine().contains(QStringLiteral("やめて取ると")));
    Window().ScoreHistoryCommand();
    auto heard = [this](const QString& start) {
        return QTest::qWaitFor(
            [&] {
                for (const QString& event : m_events) {
                    if (event.startsWith(start)) return true;
                }
                return false;
            },
            5000);
    };
    for (const char* added :
         {"added\ttext\tプレーヤー3の名前", "added\tlist\tプレーヤー4の得点",
          "added\tlabel\tプレーヤー4の総得点", "added\tlabel\tヒント", "added\tlabel\t堅物岩子",
          "added\tlabel\t総得点: ", "added\tlist\t各回戦の得点"}) {
        QVERIFY2(heard(QString::fromUtf8(added)), added);
    }
}

QTEST_MAIN(CommentaryTest)
#include "commentary_test.moc"

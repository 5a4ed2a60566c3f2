// The commands of the table by key: S stops and banks whenever "やめて取る"
// may be pressed, Ctrl+Q ends the game as the close box does, Esc closes the
// strategy board and leaves a hint alone. Real widgets, play in virtual time.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Fonts.h"
#include "Hint.h"
#include "StrategyBoard.h"
#include "TableFixture.h"

using namespace koroda;

class TableKeysTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void sStopsWheneverTheButtonMay();
    void ctrlQEndsAsTheCloseBoxDoes();
    void escClosesTheBoardAndLeavesTheHint();

  private:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Window(), key, modifiers);
    }
    void StartAndAwaitThrow() {
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    }
    void ThrowAndAwaitChoice(std::initializer_list<int> faces) {
        m_random->Faces(faces);
        Press(Qt::Key_Return);
        QVERIFY(PlayUntil([this] { return Window().game().AwaitingChoice() && !StepPending(); }));
    }
};

// While the button is disabled (before a throw) the key does nothing; once
// it is enabled the key banks what the button would bank. The tooltip names
// the key.
void TableKeysTest::sStopsWheneverTheButtonMay() {
    Seats({0, 0}, false);
    MAINFORM& w = Window();
    auto* stop = Find<QPushButton>("cmdYAMETORI");
    QVERIFY(stop->toolTip().contains("S"));
    StartAndAwaitThrow();
    Press(Qt::Key_S);
    QVERIFY(!StepPending());
    QVERIFY(Find<QPushButton>("cmdSAIFURU")->isEnabled());

    w.game().MutableState().RoundScore[1] = 500;
    w.game().MutableState().History[1] = {"   500"};
    ThrowAndAwaitChoice({1, 5, 2, 2, 3, 4});
    Press(Qt::Key_1);
    QVERIFY(stop->isEnabled());
    Press(Qt::Key_S);
    QVERIFY(PlayUntil([&] {
        return w.game().State().CurrentPlayer == 2 && Find<QPushButton>("cmdSAIFURU")->isEnabled();
    }));
    // The 5 left on the table is banked with the 1, as the button banks it.
    QCOMPARE(w.game().State().RoundScore[1], std::int32_t(650));
}

// Ctrl+Q closes the table, which writes KORODA.INI as the close box does,
// and the strategy board with it.
void TableKeysTest::ctrlQEndsAsTheCloseBoxDoes() {
    MAINFORM& w = Window();
    QVERIFY(!QFile::exists("KORODA.INI"));
    Find<QAction>("mnuSAKUSEN")->trigger();
    QVERIFY(w.StrategyBoardOpen());
    Press(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.isVisible());
    // The board's window goes with the table's.
    QVERIFY(!w.strategyBoard()->isVisible());
    QVERIFY(QFile::exists("KORODA.INI"));
}

// Esc closes an open board; with the board closed, and with a hint on
// show, it changes nothing else of the table.
void TableKeysTest::escClosesTheBoardAndLeavesTheHint() {
    Seats({0, 0}, false);
    MAINFORM& w = Window();
    StartAndAwaitThrow();
    ThrowAndAwaitChoice({1, 5, 2, 2, 3, 4});
    Find<QAction>("mnuSAKUSEN")->trigger();
    QVERIFY(w.StrategyBoardOpen());
    Press(Qt::Key_H);
    QVERIFY(w.hint()->Showing());
    Press(Qt::Key_Escape);
    QVERIFY(!w.StrategyBoardOpen());
    QVERIFY(!Find<QAction>("mnuSAKUSEN")->isChecked());
    QVERIFY(w.hint()->Showing());
    QVERIFY(Find<QLabel>("lblHINT")->isVisible());
    Press(Qt::Key_Escape);
    QVERIFY(w.hint()->Showing());
    QVERIFY(w.isVisible());
    QVERIFY(w.game().AwaitingChoice());
}

QTEST_MAIN(TableKeysTest)
#include "table_keys_test.moc"

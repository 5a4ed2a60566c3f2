// The strategy board against real widgets: it follows a person's turn with
// the exact values, shows only the result of a computer's turn, and opening
// or closing it leaves the game exactly where it was.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "Fonts.h"
#include "StrategyBoard.h"
#include "TableFixture.h"
#include "TurnValues.h"

using namespace koroda;

class StrategyBoardTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void pointsHaveTwoDecimals();
    void opensFromTheLastOptionsEntryAndClosesByEsc();
    void followsAPersonsTurn();
    void showsOnlyTheResultOfAComputersTurn();
    void openingOrClosingChangesNothingInTheGame();

  private:
    QAction* MenuEntry() { return Find<QAction>("mnuSAKUSEN"); }
    SAKUSEN* OpenBoard() {
        MenuEntry()->trigger();
        return Window().strategyBoard();
    }
    static QString Line(SAKUSEN* board, const char* name) {
        return board->findChild<QLabel*>(QLatin1String(name))->text();
    }
};

void StrategyBoardTest::pointsHaveTwoDecimals() {
    QCOMPARE(PointsText(624.664), QString(" 624.66点"));
    QCOMPARE(PointsText(0), QString(" 0.00点"));
    QCOMPARE(PointsText(-0.25), QString("-0.25点"));
    QCOMPARE(PointsText(-1234.5), QString("-1234.50点"));
}

void StrategyBoardTest::opensFromTheLastOptionsEntryAndClosesByEsc() {
    Seats({0, 1});
    MAINFORM& w = Window();
    const QList<QAction*> options = w.menuBar()->actions()[1]->menu()->actions();
    QVERIFY(options.size() >= 3);
    QCOMPARE(options[0]->objectName(), QString("mnuSOUND"));
    QCOMPARE(options[1]->objectName(), QString("mnuIKASAMA"));
    QCOMPARE(options[2]->objectName(), QString("mnuSAKUSEN"));
    QCOMPARE(MenuEntry()->text(), QString("作戦ボード(&B)"));
    QVERIFY(MenuEntry()->isCheckable());
    QVERIFY(!MenuEntry()->isChecked());
    QVERIFY(!w.strategyBoard());

    SAKUSEN* board = OpenBoard();
    QVERIFY(board);
    QVERIFY(board->isVisible());
    QVERIFY(!board->isModal());
    QCOMPARE(board->windowTitle(), QString("作戦ボード"));
    QVERIFY(MenuEntry()->isChecked());
    QVERIFY(QTest::qWaitForWindowActive(board));
    // Beside the table, not over the dice, where the screen has room.
    QVERIFY(!board->frameGeometry().intersects(w.frameGeometry()));
    // Every line can be reached by Tab and is heard with its heading.
    for (const char* name :
         {"lblTEBAN", "lblSAI", "lblPOKA", "lblYAME", "lblFURU", "lblMEIJIN", "lblKEKKA"}) {
        auto* label = board->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QVERIFY(label->focusPolicy() & Qt::TabFocus);
        QVERIFY(!label->accessibleName().isEmpty());
    }
    QCOMPARE(board->findChild<QLabel*>("lblTEBAN")->accessibleName(),
             QString("手番: ゲームが始まるのを待っています"));

    QTest::keyClick(board, Qt::Key_Escape);
    QTRY_VERIFY(!board->isVisible());
    QVERIFY(!MenuEntry()->isChecked());
    // The same window comes back for the rest of the run.
    QCOMPARE(OpenBoard(), board);
    QVERIFY(board->isVisible());
    MenuEntry()->trigger();
    QVERIFY(!board->isVisible());
    QVERIFY(!MenuEntry()->isChecked());
}

// A seat that has not opened, fair dice: the values come from the exact
// tables, the texts as the board shows them.
void StrategyBoardTest::followsAPersonsTurn() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    SAKUSEN* board = OpenBoard();
    auto* throwButton = Find<QPushButton>("cmdSAIFURU");
    auto* stopButton = Find<QPushButton>("cmdYAMETORI");
    const TurnValues values(0, TurnPlayer::Expert, false);

    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return throwButton->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblSAI"), QString("振るサイコロ：6個"));
    QCOMPARE(Line(board, "lblTEBAN"), QString("あなたの番です"));
    QCOMPARE(Line(board, "lblPOKA"), QString("点にならない確率：2.31%"));
    QCOMPARE(Line(board, "lblYAME"), QString("やめて取る：まだできません（振る番です）"));
    QCOMPARE(Line(board, "lblFURU"), QString("振ったときの期待値： 624.66点"));
    QCOMPARE(PointsText(values.Turn()), QString(" 624.66点"));
    QCOMPARE(Line(board, "lblMEIJIN"), QString("名人なら：サイコロを振る（期待値 624.66点）"));

    // 1, 5, 2, 2, 3, 4 scores 150: too little to open with.
    m_random->Faces({1, 5, 2, 2, 3, 4});
    QTest::mouseClick(throwButton, Qt::LeftButton);
    QVERIFY(PlayUntil([&] { return stopButton->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblYAME"),
                 QString("やめて取る： 150点（500点未満なのでまだ取れません）"));
    QCOMPARE(Line(board, "lblSAI"), QString("振るサイコロ：取った残り（いま6個）"));
    QCOMPARE(Line(board, "lblFURU"), QString("振り続けるには：1個以上取ってください"));
    ThrowOnTable table;
    table.diceOnTable = 6;
    table.left.ones = 1;
    table.left.fives = 1;
    const Advice advice = values.Advise(table);
    // Keeping the 1 alone and throwing five dice is worth the most.
    QVERIFY(!advice.stop);
    QCOMPARE(advice.take.ones, 1);
    QCOMPARE(advice.take.fives, 0);
    QCOMPARE(Line(board, "lblMEIJIN"), QString("名人なら：1を1個取って、残り5個を振る（期待値") +
                                           PointsText(values.Throw(5, 100)) + QString("）"));

    // The person takes the 1: five dice would be thrown now.
    QTest::mouseClick(Find<QWidget>("picSAI_0"), Qt::LeftButton);
    QTRY_COMPARE(Line(board, "lblSAI"), QString("振るサイコロ：5個"));
    QCOMPARE(Line(board, "lblPOKA"), QString("点にならない確率：7.72%"));
    QCOMPARE(Line(board, "lblFURU"),
             QString("このまま振ったときの期待値：") + PointsText(values.Throw(5, 100)));
    QCOMPARE(Line(board, "lblYAME"),
             QString("やめて取る： 150点（500点未満なのでまだ取れません）"));
    QCOMPARE(Line(board, "lblMEIJIN"), QString("名人なら：このまま残り5個を振る（期待値") +
                                           PointsText(values.Throw(5, 100)) + QString("）"));

    // A confirmed players dialog stops the game: nothing is left to advise on.
    w.game().EndGameInProgress();
    QTRY_COMPARE(Line(board, "lblTEBAN"), QString("ゲームが始まるのを待っています"));
    QCOMPARE(Line(board, "lblMEIJIN"), QString());
}

void StrategyBoardTest::showsOnlyTheResultOfAComputersTurn() {
    // The computer at seat 1 (named あなた by default) plays first; the
    // person at seat 2 waits.
    Seats({1, 0}, false);
    MAINFORM& w = Window();
    SAKUSEN* board = OpenBoard();
    // The computer's first throw busts: 2, 2, 3, 3, 4, 6 from a seat that
    // has not opened is a Poka.
    m_random->Faces({2, 2, 3, 3, 4, 6});
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Line(board, "lblTEBAN") == "あなたの番です（コンピュータ）"; }));
    QCOMPARE(Line(board, "lblSAI"), QString());
    QCOMPARE(Line(board, "lblMEIJIN"), QString());
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblKEKKA"), QString("あなた：ポカでした"));
    QCOMPARE(board->findChild<QLabel*>("lblKEKKA")->accessibleName(),
             QString("直前の結果: あなた：ポカでした"));
    QTRY_COMPARE(Line(board, "lblTEBAN"), QString("並野凡太の番です"));
    QCOMPARE(Line(board, "lblSAI"), QString("振るサイコロ：6個"));
}

// The board is no window the chain of play waits for: a computer's pending
// step stays pending, with the same generation, and a person's wait stays a
// wait, whether the board opens or closes in between.
void StrategyBoardTest::openingOrClosingChangesNothingInTheGame() {
    Seats({1, 0}, false);
    MAINFORM& w = Window();
    m_random->Faces({2, 2, 3, 3, 4, 6});  // the computer's turn ends in a Poka
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return StepPending() && w.game().State().TurnNo == 1; }));
    const std::uint32_t generation = w.game().Generation();
    const GameState before = w.game().State();
    OpenBoard();
    QVERIFY(StepPending());
    MenuEntry()->trigger();
    QVERIFY(StepPending());
    QCOMPARE(w.game().Generation(), generation);
    QCOMPARE(w.game().State().TurnSubtotal, before.TurnSubtotal);
    QCOMPARE(w.game().State().DieValue, before.DieValue);
    QCOMPARE(w.game().State().TakenCount, before.TakenCount);

    // The computer plays on to the person's turn.
    QVERIFY(PlayUntil([&] { return w.game().AwaitingPerson(); }));
    const GameState waiting = w.game().State();
    // Opened in the middle of a turn, it shows the turn at once.
    SAKUSEN* board = OpenBoard();
    QCOMPARE(Line(board, "lblSAI"), QString("振るサイコロ：6個"));
    QTest::qWait(50);
    MenuEntry()->trigger();
    QVERIFY(w.game().AwaitingPerson());
    QVERIFY(!StepPending());
    QVERIFY(Find<QPushButton>("cmdSAIFURU")->isEnabled());
    QCOMPARE(w.game().Generation(), generation);
    QCOMPARE(w.game().State().TurnNo, waiting.TurnNo);
    QCOMPARE(w.game().State().RoundScore, waiting.RoundScore);
}

QTEST_MAIN(StrategyBoardTest)
#include "strategy_board_test.moc"

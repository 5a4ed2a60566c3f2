// The strategy board against real widgets: a tool window of the table's,
// which follows a person's turn with the exact values, shows a computer's
// decisions beside 定石's, never takes the keyboard, and whose opening or
// closing leaves the game and the table exactly where they were; it opens
// again at start as it was left.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "Fonts.h"
#include "StrategyBoard.h"
#include "TableFixture.h"
#include "TurnValues.h"

using namespace koroda;

namespace {
const char* const kLines[] = {"lblTEBAN",  "lblSAI", "lblPOKA",  "lblYAME",  "lblFURU",
                              "lblJOSEKI", "lblTE",  "lblKEKKA", "lblSEISAN"};
}  // namespace

class StrategyBoardTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void numbersAsTheBoardWritesThem();
    void opensBesideTheTableAndClosesByEsc();
    void followsAPersonsTurnWhileTheKeysPlay();
    void showsAComputersDecisionsBesideTheExperts();
    void saysWhereTheRoundChangesTheAdvice();
    void aMeijinSeatIsNeverComparedWithItself();
    void openingOrClosingChangesNothingInTheGame();
    void opensAgainAtStartAsItWasLeft();

  private:
    QAction* MenuEntry() { return Find<QAction>("mnuSAKUSEN"); }
    SAKUSEN* OpenBoard() {
        MenuEntry()->trigger();
        return Window().strategyBoard();
    }
    static QString Line(SAKUSEN* board, const char* name) {
        return board->findChild<QLabel*>(QLatin1String(name))->text();
    }
    void Press(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->window() == &Window());
        QTest::keyClick(focused, key);
    }
};

void StrategyBoardTest::numbersAsTheBoardWritesThem() {
    QCOMPARE(PointsText(624.664), QString(" 624.66点"));
    QCOMPARE(PointsText(0), QString(" 0.00点"));
    QCOMPARE(PointsText(-0.25), QString("-0.25点"));
    QCOMPARE(PointsText(-1234.5), QString("-1234.50点"));
    // A chance too small for two decimals is not shown as none.
    QCOMPARE(ChanceText(0.0231), QString("2.31%"));
    QCOMPARE(ChanceText(0.0001), QString("0.01%"));
    QCOMPARE(ChanceText(0.0000499), QString("0.01%未満"));
    QCOMPARE(ChanceText(1e-12), QString("0.01%未満"));
    QCOMPARE(ChanceText(1), QString("100.00%"));
}

void StrategyBoardTest::opensBesideTheTableAndClosesByEsc() {
    Seats({0, 1});
    MAINFORM& w = Window();
    const QList<QAction*> options = w.menuBar()->actions()[1]->menu()->actions();
    QVERIFY(options.size() >= 3);
    QCOMPARE(options[2]->objectName(), QString("mnuSAKUSEN"));
    QCOMPARE(MenuEntry()->text(), QString("作戦ボード(&B)"));
    QVERIFY(MenuEntry()->isCheckable());
    QVERIFY(!MenuEntry()->isChecked());
    QVERIFY(!w.strategyBoard());
    QWidget* table = w.centralWidget();
    QCOMPARE(table->size(), MAINFORM::ClientSize());
    const QSize closed = w.size();
    QWidget* focused = QApplication::focusWidget();

    const QRect placed = w.geometry();
    SAKUSEN* board = OpenBoard();
    QVERIFY(board);
    QVERIFY(MenuEntry()->isChecked());
    QVERIFY(board->isVisible());
    // A tool window of the table's, which takes no focus; the table stays
    // as the rules draw it, where it was.
    QVERIFY(board->isWindow());
    QCOMPARE(board->parentWidget(), &w);
    QVERIFY(board->windowFlags().testFlag(Qt::Tool));
    QVERIFY(board->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(board->windowTitle(), QString("作戦ボード"));
    QCOMPARE(w.size(), closed);
    QCOMPARE(w.geometry(), placed);
    QCOMPARE(table->size(), MAINFORM::ClientSize());
    // The table keeps the keyboard: nothing of the board takes the focus or
    // shows a text cursor; a screen reader hears each line with its heading.
    QCOMPARE(QApplication::focusWidget(), focused);
    for (QWidget* part : board->findChildren<QWidget*>()) {
        QVERIFY2(part->focusPolicy() == Qt::NoFocus, qPrintable(part->objectName()));
    }
    for (const char* name : kLines) {
        auto* label = board->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QVERIFY2(!(label->textInteractionFlags() &
                   (Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse | Qt::TextEditable)),
                 name);
        QVERIFY(!label->accessibleName().isEmpty());
        // Every line lies inside the board.
        QVERIFY2(board->rect().contains(label->geometry()), name);
    }
    QCOMPARE(board->findChild<QLabel*>("lblTEBAN")->accessibleName(),
             QString("手番: ゲームが始まるのを待っています"));

    QTest::keyClick(focused, Qt::Key_Escape);
    QTRY_VERIFY(!board->isVisible());
    QVERIFY(!MenuEntry()->isChecked());
    // Closed, the table is still as it was.
    QCOMPARE(w.geometry(), placed);
    QCOMPARE(table->size(), MAINFORM::ClientSize());
    // The same board comes back for the rest of the run; its button closes it.
    QCOMPARE(OpenBoard(), board);
    QVERIFY(board->isVisible());
    QTest::mouseClick(board->findChild<QPushButton*>("cmdTOJIRU"), Qt::LeftButton);
    QVERIFY(!board->isVisible());
    QVERIFY(!MenuEntry()->isChecked());
    // So does the close box of its frame, and the choice is kept.
    QCOMPARE(OpenBoard(), board);
    board->close();
    QVERIFY(!board->isVisible());
    QVERIFY(!MenuEntry()->isChecked());
    QCOMPARE(QSettings(PreferencesFile::DefaultPath(), QSettings::IniFormat)
                 .value("strategyBoard/open")
                 .toString(),
             QString("false"));
    QCOMPARE(w.size(), closed);
    QCOMPARE(QApplication::focusWidget(), focused);
}

// A seat that has not opened, fair dice: the values come from the exact
// tables, the texts as the board shows them; the person plays by keys.
void StrategyBoardTest::followsAPersonsTurnWhileTheKeysPlay() {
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
    QCOMPARE(Line(board, "lblJOSEKI"), QString("定石なら：サイコロを振る（期待値 624.66点）"));

    // 1, 5, 2, 2, 3, 4 scores 150: too little to open with. Enter throws.
    m_random->Faces({1, 5, 2, 2, 3, 4});
    Press(Qt::Key_Return);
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
    QCOMPARE(Line(board, "lblJOSEKI"), QString("定石なら：1を1個取って、残り5個を振る（期待値") +
                                           PointsText(values.Throw(5, 100)) + QString("）"));

    // The key 1 takes the 1: five dice would be thrown now.
    Press(Qt::Key_1);
    QCOMPARE(w.game().State().TakenCount, 1);
    QTRY_COMPARE(Line(board, "lblSAI"), QString("振るサイコロ：5個"));
    QCOMPARE(Line(board, "lblPOKA"), QString("点にならない確率：7.72%"));
    QCOMPARE(Line(board, "lblFURU"),
             QString("このまま振ったときの期待値：") + PointsText(values.Throw(5, 100)));
    QCOMPARE(Line(board, "lblYAME"),
             QString("やめて取る： 150点（500点未満なのでまだ取れません）"));
    QCOMPARE(Line(board, "lblJOSEKI"), QString("定石なら：このまま残り5個を振る（期待値") +
                                           PointsText(values.Throw(5, 100)) + QString("）"));
    QCOMPARE(Line(board, "lblTE"), QString());
    // Playing for the round changes nothing here.
    QCOMPARE(Line(board, "lblSEISAN"), QString());

    // A confirmed players dialog stops the game: nothing is left to advise on.
    w.game().EndGameInProgress();
    QTRY_COMPARE(Line(board, "lblTEBAN"), QString("ゲームが始まるのを待っています"));
    QCOMPARE(Line(board, "lblJOSEKI"), QString());
}

// Each decision of a computer's is shown with what it is worth, beside the
// expert's on the same throw; a decision to stop stays readable after the
// turn, in the result.
void StrategyBoardTest::showsAComputersDecisionsBesideTheExperts() {
    // The computer of normal temperament at seat 1 (named あなた by default)
    // keeps the 1 of 1, 5, 2, 2, 3, 4 and throws five dice on, which score
    // nothing.
    Seats({1, 0}, false);
    MAINFORM& w = Window();
    SAKUSEN* board = OpenBoard();
    m_random->Faces({1, 5, 2, 2, 3, 4});
    m_random->Faces({2, 2, 3, 3, 4});
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Line(board, "lblTEBAN") == "あなたの番です（コンピュータ）"; }));
    QCOMPARE(Line(board, "lblSAI"), QString());
    QCOMPARE(Line(board, "lblTE"), QString());
    QVERIFY(PlayUntil([&] { return !Line(board, "lblTE").isEmpty(); }));
    const TurnValues values(0, TurnPlayer::Expert, false);
    const QString worth = PointsText(values.Throw(5, 100));
    QCOMPARE(Line(board, "lblTE"), QString("あなたの手：1を1個取って、残り5個を振る（期待値") +
                                       worth + QString("）　定石と同じ"));
    QCOMPARE(Line(board, "lblJOSEKI"),
             QString("定石なら：1を1個取って、残り5個を振る（期待値") + worth + QString("）"));
    QCOMPARE(board->findChild<QLabel*>("lblTE")->accessibleName(),
             QString("コンピュータの手: ") + Line(board, "lblTE"));
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblKEKKA"), QString("あなた：ポカでした"));
    QTRY_COMPARE(Line(board, "lblTEBAN"), QString("並野凡太の番です"));
    QCOMPARE(Line(board, "lblTE"), QString());
    QCOMPARE(Line(board, "lblSAI"), QString("振るサイコロ：6個"));

    // A steady computer takes the three 1s and the 5 of 1, 1, 1, 5, 3, 4 and
    // banks 1050.
    CloseTable();
    Seats({2, 0}, false);
    NewRandom();
    MAINFORM& again = Window();
    QTRY_VERIFY(again.strategyBoard() && again.strategyBoard()->isVisible());
    board = again.strategyBoard();
    m_random->Faces({1, 1, 1, 5, 3, 4});
    again.StartGameCommand();
    QVERIFY(PlayUntil([&] { return !Line(board, "lblKEKKA").isEmpty(); }));
    QTRY_VERIFY(!Line(board, "lblTE").isEmpty());
    QCOMPARE(Line(board, "lblTE").left(28),
             QString("あなたの手：1を3個、5を1個取って、やめて取る（期待値"));
    QVERIFY(Line(board, "lblJOSEKI").startsWith("定石なら："));
    QVERIFY2(Line(board, "lblKEKKA").startsWith("あなた： 1050点を取りました（定石"),
             qPrintable(Line(board, "lblKEKKA")));
    // The result stays into the person's turn.
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblTEBAN"), QString("並野凡太の番です"));
    QVERIFY(Line(board, "lblKEKKA").startsWith("あなた： 1050点を取りました（定石"));
}

// A leader out on 10300 settles the round against 10000. Held 8400, the
// person throws 5, 5, 5, 2, 3, 4 for 500, three dice left: the turn expert
// stops and banks 8900, which settles as 8000, 2000 below; for the round it
// is better to take the 5s and throw on, which the board says with what
// each is worth in settlement points.
void StrategyBoardTest::saysWhereTheRoundChangesTheAdvice() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    SAKUSEN* board = OpenBoard();
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    GameState& s = w.game().MutableState();
    s.RoundLeader = 2;
    s.RoundScore[2] = 10300;
    s.History[2] = {" 10300"};
    s.RoundScore[1] = 8400;
    s.History[1] = {"  8400"};
    m_random->Faces({5, 5, 5, 2, 3, 4});
    Press(Qt::Key_Return);
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdYAMETORI")->isEnabled(); }));
    QTRY_COMPARE(Line(board, "lblJOSEKI"), QString("定石なら：やめて取る（期待値 500.00点）"));
    const QString line = Line(board, "lblSEISAN");
    const QString head = "回戦を考えると…名人なら5を3個取って、残り3個を振る（勝ち点";
    const QString tail = "点）。定石どおりやめて取ると勝ち点-2000点";
    QVERIFY2(line.startsWith(head) && line.endsWith(tail), qPrintable(line));
    const double on = line.mid(head.size(), line.size() - head.size() - tail.size()).toDouble();
    QVERIFY2(on > -1502 && on < 0, qPrintable(line));
    QCOMPARE(board->findChild<QLabel*>("lblSEISAN")->accessibleName(),
             QString("回戦を考えると: ") + line);
    // The line fits the board whole, in a row of its own right under
    // 定石's move.
    auto* label = board->findChild<QLabel*>("lblSEISAN");
    QVERIFY(board->rect().contains(label->geometry()));
    const QRect above = board->findChild<QLabel*>("lblJOSEKI")->geometry();
    QVERIFY(label->geometry().top() >= above.bottom() &&
            label->geometry().top() <= above.bottom() + above.height());

    // Taken, the 5s leave three dice to throw or 500 to bank: still the round's call.
    Press(Qt::Key_1);
    QTRY_VERIFY(Line(board, "lblSEISAN")
                    .startsWith("回戦を考えると…名人ならこのまま残り3個を振る（勝ち点"));
    // Banked, the turn is over and so is the advice.
    Find<QPushButton>("cmdYAMETORI")->click();
    QTRY_COMPARE(Line(board, "lblSEISAN"), QString());
}

// The same throw as above, thrown by a computer seat 名人 plays: it takes
// the 5s and throws on, for the round; the board says so without comparing
// the seat with 名人, and the result with 定石.
void StrategyBoardTest::aMeijinSeatIsNeverComparedWithItself() {
    Seats({1, 0}, false);
    MAINFORM& w = Window();
    SAKUSEN* board = OpenBoard();
    RoundExpertPolicy meijin;
    w.game().SetSeatPolicy(1, &meijin);
    m_random->Faces({5, 5, 5, 2, 3, 4});
    m_random->Faces({2, 3, 4});
    w.StartGameCommand();
    GameState& s = w.game().MutableState();
    s.RoundLeader = 2;
    s.RoundScore[2] = 10300;
    s.History[2] = {" 10300"};
    s.RoundScore[1] = 8400;
    s.History[1] = {"  8400"};
    QVERIFY(PlayUntil([&] { return !Line(board, "lblTE").isEmpty(); }));
    const QString move = Line(board, "lblTE");
    QVERIFY2(move.startsWith("あなたの手：5を3個取って、残り3個を振る（期待値") &&
                 move.endsWith("）　回戦を考えた手"),
             qPrintable(move));
    QVERIFY2(!move.contains("名人"), qPrintable(move));
    QVERIFY(Line(board, "lblSEISAN").startsWith("回戦を考えると…名人なら5を3個取って"));
    w.game().SetSeatPolicy(1, nullptr);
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

// Open when the table closed, the board opens with the table at the next
// start; the choice is kept with the computers' pace, never in KORODA.INI.
void StrategyBoardTest::opensAgainAtStartAsItWasLeft() {
    Seats({0, 1});
    OpenBoard();
    const QSize open = Window().size();
    CloseTable();
    {
        const QSettings kept(PreferencesFile::DefaultPath(), QSettings::IniFormat);
        QCOMPARE(kept.value("strategyBoard/open").toString(), QString("true"));
    }
    QFile ini("KORODA.INI");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll().count("\r\n"), 14);

    MAINFORM& w = Window();
    QVERIFY(MenuEntry()->isChecked());
    QTRY_VERIFY(w.strategyBoard() && w.strategyBoard()->isVisible());
    QCOMPARE(w.size(), open);
    MenuEntry()->trigger();
    CloseTable();
    QVERIFY(!Window().strategyBoard());
    QVERIFY(!MenuEntry()->isChecked());
    QCOMPARE(Window().centralWidget()->size(), MAINFORM::ClientSize());
}

QTEST_MAIN(StrategyBoardTest)
#include "strategy_board_test.moc"

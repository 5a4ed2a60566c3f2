// The statistics window: a row per name with every counter, sorting by the
// numbers a column holds, a reset that asks first, and the look every window
// of the program has.

#include "SEISEKI.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <string>

#include "DialogTestKit.h"

using namespace koroda;
using namespace koroda::testing;

namespace {

// Fills a statistics table with known counters and reads the window's grid back as text, cell by
// cell. Sample gives an ordinary player, one with negative points and one who never finished a
// turn, so that means, signs and empty figures all occur. Cell, Row and Column read through the
// grid's own model, so they see the rows in the order in which they are sorted at that moment. The
// reset test runs the window modally and answers its question with AnswerNextBox, which has to be
// called before the click that opens the box.
StatisticsTable Sample() {
    NameStatistics you;
    you.games = 2;
    you.rounds = 9;
    you.roundsWon = 4;
    you.turns = 40;
    you.banks = 12;
    you.pokas = 25;
    you.onePokas = 3;
    // Divided by the 12 banks this gives the mean of 1000.0 expected below, while the 9000 turn
    // points over 40 turns give 225.0.
    you.bankedPoints = 12000;
    you.turnPoints = 9000;
    you.bestTurn = 3050;
    you.bestRound = 10400;
    you.settlementPoints = 27000;
    NameStatistics bold;
    bold.games = 1;
    bold.rounds = 9;
    bold.roundsWon = 5;
    bold.turns = 20;
    bold.banks = 2;
    bold.pokas = 18;
    bold.cheatPenalties = 1;
    bold.bankedPoints = 1900;
    // A negative total over 20 turns, for a mean of -5.0: the sign and the one decimal place must
    // both survive.
    bold.turnPoints = -100;
    bold.bestTurn = 950;
    bold.bestRound = 9000;
    bold.settlementPoints = -27000;
    NameStatistics never;  // sat at a table, never finished a turn
    never.games = 1;
    never.rounds = 1;
    return {{"あなた", you}, {"捨鉢一八", bold}, {"並野凡太", never}};
}

QTableView* Grid(QWidget* w) {
    return w->findChild<QTableView*>("grdSEISEKI");
}

int Rows(QTableView* grid) {
    return grid->model()->rowCount();
}

// A row or column outside the model gives an empty string, not an error.
QString Cell(QTableView* grid, int row, int column, int role = Qt::DisplayRole) {
    return grid->model()->index(row, column).data(role).toString();
}

QStringList Row(QTableView* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c) cells << Cell(grid, row, c);
    return cells;
}

QStringList Column(QTableView* grid, int column) {
    QStringList cells;
    for (int r = 0; r < Rows(grid); ++r) cells << Cell(grid, r, column);
    return cells;
}

// Answers the next message box with `answer` and remembers its text.
void AnswerNextBox(QMessageBox::StandardButton answer, QString* text) {
    // The zero timer fires once the message box runs its event loop, while the click that opened
    // the box is still waiting. Started after that click, it would come too late and the test
    // would hang on the box. The string behind text must live until then.
    QTimer::singleShot(0, [answer, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->windowTitle() + "|" + box->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(answer)->click();
    });
}

}  // namespace

class SeisekiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void everyCounterInItsColumn() {
        const StatisticsTable table = Sample();
        SEISEKI w(table, {});
        QCOMPARE(w.windowTitle(), QString("成績"));
        QTableView* grid = Grid(&w);
        // Stops here if the grid is missing, since the lines below use the pointer directly.
        QVERIFY(grid);
        QVERIFY(!grid->accessibleName().isEmpty());
        QAbstractItemModel* model = grid->model();
        QStringList heads;
        for (int c = 0; c < model->columnCount(); ++c) {
            heads << model->headerData(c, Qt::Horizontal).toString();
        }
        // The line breaks belong to the head texts; they keep the columns narrow, so a head
        // changed without them fails here.
        QCOMPARE(heads, (QStringList{"名前", "ゲーム数", "回戦数", "勝った\n回戦", "手番数",
                                     "取った\n回数", "ポカ", "ワンポカ", "いかさま\n発覚",
                                     "平均点\n（取った\n手番）", "平均点\n（全\n手番）",
                                     "最高の\n手番", "最高の\n回戦", "勝ち点\n合計"}));
        // Each head says what its column counts.
        for (int c = 1; c < model->columnCount(); ++c) {
            QVERIFY(!model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
        }
        // By name at first; a name with no turn has no mean and no best.
        QCOMPARE(Rows(grid), 3);
        // The two means are worked out from the totals and are not stored: 12000 / 12 for the
        // banked turns and 9000 / 40 for all turns.
        QCOMPARE(Row(grid, 0), (QStringList{"あなた", "2", "9", "4", "40", "12", "25", "3", "0",
                                            "1000.0", "225.0", "3050", "10400", "27000"}));
        // Sample lists this name last, yet it stands second: the rows are ordered by name. The
        // dashes replace means that would divide by zero and best scores that do not exist, while
        // plain counters show 0.
        QCOMPARE(Row(grid, 1), (QStringList{"並野凡太", "1", "1", "0", "0", "0", "0", "0", "0",
                                            "－", "－", "－", "－", "0"}));
        QCOMPARE(Row(grid, 2), (QStringList{"捨鉢一八", "1", "9", "5", "20", "2", "18", "0", "1",
                                            "950.0", "-5.0", "950", "9000", "-27000"}));
        // isVisibleTo asks whether the label would appear if the window were shown. The window is
        // not, so isVisible would be false even for a label wrongly switched on.
        QVERIFY(!w.findChild<QLabel*>("lblNONE")->isVisibleTo(&w));
    }

    // Columns sort by their numbers (950 below 3050), nothing below every number.
    void sortsByNumbers() {
        const StatisticsTable table = Sample();
        SEISEKI w(table, {});
        QVERIFY(ShowActive(&w));
        QTableView* grid = Grid(&w);
        const int bestTurn = 11;
        // Clicks inside the column's head, five pixels from its left edge, as a user would. The
        // position is relative to the header's viewport, so the window has to be shown and laid
        // out first.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(bestTurn) + 5,
                                 grid->horizontalHeader()->height() / 2));
        QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(), bestTurn);
        // Sorted as text, 3050 would come before 950 because 3 is below 9. The dash counts as
        // lower than any number, so it leads going up and ends the list going down.
        const QStringList up{"－", "950", "3050"};
        const QStringList down{"3050", "950", "－"};
        QCOMPARE(Column(grid, bestTurn),
                 grid->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder ? up : down);
        grid->sortByColumn(bestTurn, Qt::AscendingOrder);
        QCOMPARE(Column(grid, bestTurn), up);
        // Negative points sort below zero.
        grid->sortByColumn(13, Qt::AscendingOrder);
        // The points behind these names are -27000, 0 and 27000.
        QCOMPARE(Column(grid, 0), (QStringList{"捨鉢一八", "並野凡太", "あなた"}));
    }

    // A column is as wide as its widest figure wherever that row stands,
    // also among thousands of names, and whichever way they are sorted.
    void theWidestFigureFitsAmongManyNames() {
        StatisticsTable table;
        for (int k = 0; k < 5000; ++k) {
            NameStatistics n;
            n.games = 1;
            // Names run from 名前10000 to 名前14999. Starting at 10000 gives them all the same length,
            // so their text order is also their number order.
            table.emplace("名前" + std::to_string(10000 + k), n);
        }
        // Puts the widest figure near the end, where a width taken from the first rows alone would
        // miss it. The value is also too large for 32 bits, so the counter and its display must
        // hold more.
        table["名前14990"].settlementPoints = -123456789000;
        table["名前14991"].bestTurn = 7;
        SEISEKI w(table, {});
        QVERIFY(ShowActive(&w));
        QTableView* grid = Grid(&w);
        QCOMPARE(Rows(grid), 5000);
        // The space an item view leaves on both sides of a cell's text: the style's focus margin
        // plus one pixel, twice. Without it a column that just cuts off its figure would pass.
        const int margin =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const auto fits = [&](const QString& text, int column) {
            return grid->fontMetrics().horizontalAdvance(text) + margin <=
                   grid->columnWidth(column);
        };
        QVERIFY(fits("-123456789000", 13));
        QVERIFY(fits("－", 11));
        grid->sortByColumn(13, Qt::AscendingOrder);
        // The one negative figure among zeros moves from row 4990 to the top, and its name must
        // move with it.
        QCOMPARE(Cell(grid, 0, 13), QString("-123456789000"));
        QCOMPARE(Cell(grid, 0, 0), QString("名前14990"));
        // Reads the table again; the chosen sort order and the column width must both outlast it.
        w.Refresh();
        QCOMPARE(Cell(grid, 0, 13), QString("-123456789000"));
        QVERIFY(fits("-123456789000", 13));
    }

    // The reset asks first, No by default; only Yes empties the table.
    void resetAsksFirst() {
        StatisticsTable table = Sample();
        int resets = 0;
        QPointer<SEISEKI> seen;
        QString asked;
        WhileModal<SEISEKI>(
            [&] {
                // The window does not empty the table itself. It calls the function given here,
                // which clears the table and then calls done.
                SEISEKI::Open(
                    table,
                    [&](const std::function<void()>& done) {
                        ++resets;
                        table.clear();
                        // done tells the window that the table has changed; the row count is
                        // expected to be 0 after it.
                        done();
                    },
                    nullptr);
            },
            [&](SEISEKI* w) {
                seen = w;
                QCOMPARE(w->pos(), CentredPosition(w));
                auto* reset = w->findChild<QPushButton*>("cmdRESET");
                QCOMPARE(reset->text(), QString("リセット(&R)"));
                // Set up before the click, because the click does not return until the box has
                // been answered.
                AnswerNextBox(QMessageBox::No, &asked);
                QTest::mouseClick(reset, Qt::LeftButton);
                QVERIFY(asked.startsWith("成績のリセット|"));
                // After No the reset function has not been called and the three rows still stand.
                QCOMPARE(resets, 0);
                QCOMPARE(Rows(Grid(w)), 3);

                AnswerNextBox(QMessageBox::Yes, &asked);
                QTest::mouseClick(reset, Qt::LeftButton);
                QCOMPARE(resets, 1);
                QCOMPARE(Rows(Grid(w)), 0);
                // The window is open now, so isVisible can be used: the label for an empty table
                // has appeared.
                QVERIFY(w->findChild<QLabel*>("lblNONE")->isVisible());
                // With nothing left to reset, the button is switched off.
                QVERIFY(!reset->isEnabled());
                QTest::mouseClick(w->findChild<QPushButton*>("cmdCLOSE"), Qt::LeftButton);
            });
        // Destroyed once closed.
        QVERIFY(seen.isNull());
        // The caller's own table is the one that was emptied, not a copy held by the window.
        QVERIFY(table.empty());
    }
};

QTEST_MAIN(SeisekiTest)
#include "seiseki_test.moc"

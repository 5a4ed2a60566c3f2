// The game on the smallest screen players have, 1024x768, under openbox: run
// by run-on-display.sh on a display of its own, once with the IPA fonts and
// once with Noto CJK alone; the strategy board also on a 1366x768 screen. What is checked is what
// the screen shows: the frames openbox draws, where the windows and controls stand on the screen,
// and which window has the keyboard.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "Fonts.h"
#include "ProgramIdentity.h"
#include "SEISEKI.h"
#include "StrategyBoard.h"
#include "TableFixture.h"
#include "X11Probe.h"

using namespace koroda;
using namespace koroda::testing::x11;

namespace {

QString Where(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect FreeArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Eight names, one of them 5,000 characters long, with figures as long as a
// long life at the table makes them.
StatisticsTable EightNames(const std::string& longName) {
    StatisticsTable table;
    const std::string names[] = {"あなた",   "並野凡太", "堅物岩子", "捨鉢一八",
                                 "山田太郎", "ｺﾛﾀﾞ",     longName};
    std::int64_t k = 1;
    for (const std::string& name : names) {
        NameStatistics n;
        n.games = 1234 * k;
        n.rounds = 12345 * k;
        n.roundsWon = 4321 * k;
        n.turns = 98765 * k;
        n.banks = 45678 * k;
        n.pokas = 34567 * k;
        n.onePokas = 1234 * k;
        n.cheatPenalties = 123 * k;
        n.bankedPoints = 45678 * 1234 * k;
        n.turnPoints = -98765 * 321 * k;
        n.bestTurn = 12350 + 50 * k;
        n.bestRound = 19950 - 50 * k;
        n.settlementPoints = -1234000 * k;
        table[name] = n;
        ++k;
    }
    table["並野凡太2"] = NameStatistics{};
    return table;
}

}  // namespace

class SmallScreenTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        IdentifyProgram();
        GiveProgramItsIcon();
        if (!WindowManagerRuns()) {
            QSKIP("no window manager on this display: run me through run-on-display.sh --openbox");
        }
        // The smallest screen, and the common wide one of the same height.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(screen == QRect(0, 0, 1024, 768) || screen == QRect(0, 0, 1366, 768),
                 qPrintable(Where(screen)));
        qInfo("fonts: %s, %s", qPrintable(QFontInfo(UiFont(kPGothic, 11.25)).family()),
              qPrintable(QFontInfo(UiFont(kMincho, 12)).family()));
    }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void strategyBoardMovesNothingUnderThePointer();
    void statisticsFitTheScreenWithEveryFigure();
    void everyMenuEntryHasItsOwnAccessKey();
};

// A pointer resting on "サイ振る" in the middle of a person's turn rests
// there whether the strategy board opens or closes, by menu or by key: the
// table never moves. The board opens as a window of its own under the
// table's frame, on the screen and clear of the table, no other window
// opens, and the table keeps the keyboard, so that the keys play on.
void SmallScreenTest::strategyBoardMovesNothingUnderThePointer() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(Framed(&w));
    w.StartGameCommand();
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    const QRect table = FrameOnScreen(&w);
    qInfo("table: frame at %s", qPrintable(Where(table)));
    auto* throwButton = Find<QPushButton>("cmdSAIFURU");
    WarpPointer(&w, throwButton->mapTo(&w, throwButton->rect().center()));
    const auto under = [&w]() -> QString {
        QPoint at;
        if (!PointerOver(&w, &at)) return QStringLiteral("another window");
        const QWidget* control = w.childAt(at);
        return control ? control->objectName() : QStringLiteral("the table");
    };
    QTRY_COMPARE(under(), QString("cmdSAIFURU"));

    const auto checkNothingMoved = [&] {
        QCoreApplication::processEvents();
        QCOMPARE(FrameOnScreen(&w), table);
        QCOMPARE(under(), QString("cmdSAIFURU"));
        QTRY_COMPARE(InputFocus(), WindowOf(&w));
    };
    SAKUSEN* board = nullptr;
    const auto checkBoardPlaced = [&] {
        board = w.strategyBoard();
        QVERIFY(board && board->isVisible());
        QTRY_VERIFY(Framed(board));
        QTRY_VERIFY2(FreeArea().contains(FrameOnScreen(board)) &&
                         FrameOnScreen(board).top() > table.bottom(),
                     qPrintable("board at " + Where(FrameOnScreen(board))));
        qInfo("board: frame at %s", qPrintable(Where(FrameOnScreen(board))));
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QVERIFY2(!top->isVisible() || top == &w || top == board, qPrintable(top->objectName()));
        }
    };

    // By the menu, and closed by Esc.
    Find<QAction>("mnuSAKUSEN")->trigger();
    checkBoardPlaced();
    checkNothingMoved();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!board->isVisible());
    checkNothingMoved();
    // By the keys of the menu, and closed by the menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_B);
    checkBoardPlaced();
    checkNothingMoved();

    // The keys play on with the board open; every line stands in the board.
    m_random->Faces({1, 5, 2, 2, 3, 4});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdYAMETORI")->isEnabled(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QCOMPARE(w.game().State().TakenCount, 1);
    QTRY_VERIFY(!board->findChild<QLabel*>("lblJOSEKI")->text().isEmpty());
    for (QLabel* line : board->findChildren<QLabel*>()) {
        QVERIFY2(board->rect().contains(line->geometry()), qPrintable(line->objectName()));
    }
    if (!qEnvironmentVariableIsEmpty("KORODA_SCREENSHOTS")) {
        QTest::qWait(200);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            qEnvironmentVariable("KORODA_SCREENSHOTS") +
            QStringLiteral("/board-%1x%2.png").arg(screen.width()).arg(screen.height()));
    }
    checkNothingMoved();

    Find<QAction>("mnuSAKUSEN")->trigger();
    QTRY_VERIFY(!board->isVisible());
    QCOMPARE(w.centralWidget()->size(), MAINFORM::ClientSize());
    checkNothingMoved();
}

// The statistics window lies within the screen's free area, frame
// included; every figure of eight names can be read without scrolling
// sideways, a name of 5,000 characters is cut short (whole in its tool tip)
// and every column still sorts.
void SmallScreenTest::statisticsFitTheScreenWithEveryFigure() {
    const std::string longName =
        QString(QStringLiteral("寿限無")).repeated(1667).left(5000).toStdString();
    const StatisticsTable table = EightNames(longName);
    MAINFORM& w = Window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(Framed(&w));
    SEISEKI statistics(table, {}, &w);
    statistics.show();
    QVERIFY(QTest::qWaitForWindowExposed(&statistics));
    QTRY_VERIFY(Framed(&statistics));
    QTRY_VERIFY2(FreeArea().contains(FrameOnScreen(&statistics)),
                 qPrintable("frame at " + Where(FrameOnScreen(&statistics))));

    qInfo("statistics: frame at %s", qPrintable(Where(FrameOnScreen(&statistics))));
    auto* grid = statistics.findChild<QTableView*>("grdSEISEKI");
    QAbstractItemModel* model = grid->model();
    const auto cell = [model](int r, int c, int role = Qt::DisplayRole) {
        return model->index(r, c).data(role);
    };
    QCOMPARE(model->rowCount(), 8);
    // Nothing to scroll: every row and every column is in view.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
    QHeaderView* heads = grid->horizontalHeader();
    const int margin =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        QVERIFY2(heads->sectionViewportPosition(c) >= 0 &&
                     heads->sectionViewportPosition(c) + heads->sectionSize(c) <=
                         grid->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 out of view").arg(c)));
        // Each head's lines fit their column.
        for (const QString& line : model->headerData(c, Qt::Horizontal).toString().split('\n')) {
            QVERIFY2(QFontMetrics(heads->font()).horizontalAdvance(line) <= heads->sectionSize(c),
                     qPrintable(line));
        }
        if (c == 0) continue;
        // Each figure is drawn whole, not cut short.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = cell(r, c).toString();
            QVERIFY2(grid->fontMetrics().horizontalAdvance(text) + margin <= grid->columnWidth(c),
                     qPrintable(QStringLiteral("%1 in column %2").arg(text).arg(c)));
        }
    }
    // The long name is cut short; its tool tip holds it whole.
    const QString wanted = QString::fromStdString(longName);
    int named = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (cell(r, 0).toString() == wanted) named = r;
    }
    QVERIFY(named >= 0);
    QVERIFY(grid->columnWidth(0) < grid->fontMetrics().horizontalAdvance(wanted));
    QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance("並野凡太2") + margin);
    QCOMPARE(cell(named, 0, Qt::ToolTipRole).toString().remove('\n'), wanted);
    if (!qEnvironmentVariableIsEmpty("KORODA_SCREENSHOTS")) {
        statistics.grab().save(qEnvironmentVariable("KORODA_SCREENSHOTS") + "/statistics.png");
    }

    // Every figure sorts, by a click on its head.
    for (int c = 1; c < model->columnCount(); ++c) {
        QTest::mouseClick(heads->viewport(), Qt::LeftButton, {},
                          QPoint(heads->sectionViewportPosition(c) + heads->sectionSize(c) / 2,
                                 heads->height() / 2));
        QCOMPARE(heads->sortIndicatorSection(), c);
        QList<double> values;
        for (int r = 0; r < model->rowCount(); ++r) values << cell(r, c, Qt::UserRole).toDouble();
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
        QVERIFY2(values == sorted || std::is_sorted(values.begin(), values.end()),
                 qPrintable(QStringLiteral("column %1 unsorted").arg(c)));
    }
}

// Every entry of every menu has an access key no other entry of its menu
// has, and the keys choose the computers' pace from the keyboard alone, the
// menus opening on the screen.
void SmallScreenTest::everyMenuEntryHasItsOwnAccessKey() {
    MAINFORM& w = Window();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QList<QMenu*> menus;
    for (QAction* top : w.menuBar()->actions()) menus << top->menu();
    for (int k = 0; k < menus.size(); ++k) {
        for (QAction* entry : menus[k]->actions()) {
            if (entry->menu()) menus << entry->menu();
        }
    }
    QList<QList<QAction*>> groups{w.menuBar()->actions()};
    for (QMenu* menu : menus) groups << menu->actions();
    for (const QList<QAction*>& entries : groups) {
        QSet<QKeySequence> keys;
        for (QAction* entry : entries) {
            if (entry->isSeparator()) continue;
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            QVERIFY2(!key.isEmpty(), qPrintable(entry->text() + " has no access key"));
            QVERIFY2(!keys.contains(key), qPrintable(entry->text() + ": its key is taken"));
            keys << key;
        }
    }

    const struct {
        Qt::Key key;
        Pace pace;
        const char* checked;
    } choices[] = {{Qt::Key_F, Pace::Fast, "mnuPACE_1"},
                   {Qt::Key_X, Pace::Fastest, "mnuPACE_2"},
                   {Qt::Key_N, Pace::Standard, "mnuPACE_0"}};
    for (const auto& choice : choices) {
        QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QMenu* options = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(options, w.menuBar()->actions()[1]->menu());
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(options->geometry()));
        QTest::keyClick(options, Qt::Key_C);
        QTRY_VERIFY(QApplication::activePopupWidget() != options);
        QMenu* paces = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(paces);
        QCOMPARE(paces->objectName(), QString("mnuPACE"));
        QTRY_VERIFY(QGuiApplication::primaryScreen()->geometry().contains(paces->geometry()));
        QTest::keyClick(paces, choice.key);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.game().CurrentPace(), choice.pace);
        QVERIFY(Find<QAction>(choice.checked)->isChecked());
    }
}

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"

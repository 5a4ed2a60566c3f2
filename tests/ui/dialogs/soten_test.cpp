// The score history window: its first contents, the writes of a game as the
// engine makes them, showing and hiding, and columns that line up.

#include "SOTEN.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "DialogTestKit.h"
#include "Game.h"
#include "Random.h"
#include "RecordingBoard.h"
#include "ScoreHistoryFeed.h"

using namespace koroda;
using namespace koroda::testing;

namespace {
// A board that passes the engine's writes to the score history window the
// way the main window does, while recording them.
class ScoreHistoryBoard : public RecordingBoard {
  public:
    explicit ScoreHistoryBoard(SOTEN& soten) : m_feed(soten) {}
    void SetText(Text element, const std::string& text) override {
        RecordingBoard::SetText(element, text);
        m_feed.SetText(element, text);
    }
    void SetSeatText(SeatText element, int seat, const std::string& text) override {
        RecordingBoard::SetSeatText(element, seat, text);
        m_feed.SetSeatText(element, seat, text);
    }
    void ClearList(List list, int seat) override {
        RecordingBoard::ClearList(list, seat);
        m_feed.ClearList(list);
    }
    void AppendToList(List list, int seat, const std::string& entry) override {
        RecordingBoard::AppendToList(list, seat, entry);
        m_feed.AppendToList(list, entry);
    }

  private:
    ScoreHistoryFeed m_feed;
};

Settings ComputerSeats(int count) {
    Settings s = Settings::Defaults();
    s.PlayerCount = static_cast<std::int16_t>(count);
    s.SoundOn = kFalse;
    // A name longer than a column head, cut to its first 11 characters.
    s.PlayerName = {"", "寿限無寿限無五劫の擦り切れ", "並野凡太", "堅物岩子", "捨鉢一八"};
    s.PlayKind = {0, AutoNormal, AutoNormal, AutoSteady, AutoBold};
    return s;
}

// Plays whole rounds of computer seats, answering the continue prompt Yes
// until `rounds` have been settled.
void PlayRounds(SOTEN& soten, Settings& settings, int rounds, std::uint64_t seed) {
    ScoreHistoryBoard board(soten);
    SeededRandom random(seed);
    Game game(board, settings, random);
    for (int k = 1; k < rounds; ++k) board.answers.push_back(true);
    board.answers.push_back(false);
    game.StartGame();
    board.RunUntilIdle();
    QCOMPARE(static_cast<int>(board.list(List::List1, 0).size()), rounds);
}

QLabel* Label(QWidget* w, const QString& name) {
    return w->findChild<QLabel*>(name);
}
QListWidget* List1(QWidget* w) {
    return w->findChild<QListWidget*>(QStringLiteral("List1"));
}

QStringList Heads(QWidget* w) {
    QStringList heads;
    for (int i = 0; i < 4; ++i) heads << Label(w, QStringLiteral("lblNAME_%1").arg(i))->text();
    return heads;
}

QStringList Lines(QWidget* w) {
    QStringList lines;
    for (int k = 0; k < List1(w)->count(); ++k) lines << List1(w)->item(k)->text();
    return lines;
}

// The right-most column in [left, right) of the strip that holds a colour
// other than the strip's background (its colour at the top-left), or -1.
int RightmostInk(const QImage& image, QRect strip, int left, int right) {
    const QRgb background = image.pixel(left, strip.top());
    for (int x = right - 1; x >= left; --x) {
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            if (image.pixel(x, y) != background) return x;
        }
    }
    return -1;
}
}  // namespace

class SotenTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void placement_data() {
        AddPlacementRows({
            {"lblTITLE", 480, 240, 1530, 225, "前回までの得点", kPGothic, 11.25, true},
            {"lblNAME_0", 1680, 600, 1215, 255, "名前", kPGothic, 11.25},
            {"lblNAME_1", 3000, 600, 1215, 255, "名前", kPGothic, 11.25},
            {"lblNAME_2", 4320, 600, 1215, 255, "名前", kPGothic, 11.25},
            {"lblNAME_3", 5640, 600, 1215, 255, "名前", kPGothic, 11.25},
            {"List1", 360, 960, 6855, 2940, nullptr, kMincho, 12},
            {"Command1", 3000, 4560, 1215, 495, "了解(&R)", kPGothic, 11.25},
        });
    }
    void placement() {
        SOTEN soten;
        CheckPlacement(&soten);
    }

    // The totals line and its heading stand under the list's text rather
    // than its frame, so that their cells line up with the round lines'.
    void totalsLinePlacement_data() {
        AddPlacementRows({
            {"Label2", 360, 4080, 855, 255, "総得点", kMincho, 12},
            {"lblSOTEN", 1320, 4080, 5775, 255, "0", kMincho, 12},
        });
    }
    void totalsLinePlacement() {
        SOTEN soten;
        QVERIFY(soten.ListTextInset() > 0 && soten.ListTextInset() < 8);
        CheckPlacement(&soten, QPoint(soten.ListTextInset(), 0));
    }

    void window() {
        SOTEN soten;
        QCOMPARE(soten.windowTitle(), QStringLiteral("総得点の表示"));
        QCOMPARE(soten.size(), QSize(Px(7680), Px(5205)));
        QCOMPARE(soten.minimumSize(), soten.maximumSize());
        QVERIFY(!soten.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!soten.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(soten.findChild<QPushButton*>(QStringLiteral("Command1"))->isDefault());
        // The rules' red, as dark as it must be to read on a light window.
        const QColor red = Label(&soten, "lblTITLE")->palette().color(QPalette::WindowText);
        QVERIFY(red.hue() == 0 && red.saturation() == 255 && red.red() >= 200);
        QCOMPARE(Label(&soten, "lblSOTEN")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    void beforeAnyGame() {
        SOTEN soten;
        QCOMPARE(Heads(&soten), QStringList({"名前", "名前", "名前", "名前"}));
        QCOMPARE(List1(&soten)->count(), 0);
        QCOMPARE(Label(&soten, "lblSOTEN")->text(), QStringLiteral("0"));
    }

    // A game start empties everything, then heads the columns of the seats
    // in play; the totals line stays empty until a round is settled.
    void twoSeatGameStart() {
        SOTEN soten;
        soten.AppendRoundLine(QStringLiteral("第 1回戦 前のゲーム"));
        Settings settings = ComputerSeats(2);
        ScoreHistoryBoard board(soten);
        SeededRandom random(1);
        Game game(board, settings, random);
        game.StartGame();
        QCOMPARE(Heads(&soten), QStringList({"寿限無寿限無五劫の擦り", "並野凡太       ", "", ""}));
        QCOMPARE(List1(&soten)->count(), 0);
        QCOMPARE(Label(&soten, "lblSOTEN")->text(), QString());
    }

    void roundLinesAppendAndSelect() {
        SOTEN soten;
        for (int k = 1; k <= 30; ++k) soten.AppendRoundLine(QStringLiteral("第%1回戦").arg(k, 2));
        QCOMPARE(List1(&soten)->currentRow(), 29);
        QVERIFY(List1(&soten)->currentItem()->isSelected());
        soten.show();
        QVERIFY(QTest::qWaitForWindowExposed(&soten));
        const QRect last = List1(&soten)->visualItemRect(List1(&soten)->item(29));
        QVERIFY(List1(&soten)->viewport()->rect().contains(last));
        // While it is showing, each new line is scrolled to at once.
        for (int k = 31; k <= 60; ++k) soten.AppendRoundLine(QStringLiteral("第%1回戦").arg(k, 2));
        QCOMPARE(List1(&soten)->currentRow(), 59);
        const QRect latest = List1(&soten)->visualItemRect(List1(&soten)->item(59));
        QVERIFY(List1(&soten)->viewport()->rect().contains(latest));
        soten.ClearRoundLines();
        QCOMPARE(List1(&soten)->count(), 0);
    }

    // Centred when first written; later showings keep the place it had when
    // hidden, and the contents stay.
    void showModalHidesAndKeeps() {
        SOTEN soten;
        soten.SetTotals(QStringLiteral("     1000"));
        QCOMPARE(soten.pos(), CentredPosition(&soten));
        soten.AppendRoundLine(QStringLiteral("第 1回戦"));
        WhileModal<SOTEN>([&] { soten.ShowModal(); },
                          [&](SOTEN* shown) {
                              QCOMPARE(shown, &soten);
                              QCOMPARE(FocusedName(), QStringLiteral("Command1"));
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                              QVERIFY(soten.isVisible());
                              soten.move(soten.pos() + QPoint(40, 30));
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                          });
        QVERIFY(soten.isHidden());
        const QPoint place = soten.pos();
        WhileModal<SOTEN>(
            [&] { soten.ShowModal(); },
            [&](SOTEN* shown) {
                QCOMPARE(shown->pos(), place);
                QCOMPARE(Lines(shown), QStringList({"第 1回戦"}));
                QCOMPARE(Label(shown, "lblSOTEN")->text(), QStringLiteral("     1000"));
                QTest::mouseClick(shown->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            });
        QVERIFY(soten.isHidden());
    }

    // The mincho face keeps the cells fixed-width: half-width characters are
    // half a full-width one, 120 and 240 twips at 12 points.
    void fixedPitchFont() {
        SOTEN soten;
        for (QWidget* w : {static_cast<QWidget*>(List1(&soten)),
                           static_cast<QWidget*>(Label(&soten, "lblSOTEN"))}) {
            QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("IPAMincho"));
            const QFontMetrics metrics(w->font());
            for (QChar c : QStringLiteral(" -0123456789"))
                QCOMPARE(metrics.horizontalAdvance(c), Px(120));
            for (QChar c : QStringLiteral("第回戦０"))
                QCOMPARE(metrics.horizontalAdvance(c), Px(240));
        }
    }

    // Two rounds of four seats as the engine writes them: every round line's
    // points cells end in the same pixel column as the totals cells below,
    // and each column head stands over the right-hand part of its column.
    // With KORODA_SOTEN_SCREENSHOT set, the window is also saved there.
    void columnsLineUp() {
        SOTEN soten;
        Settings settings = ComputerSeats(4);
        PlayRounds(soten, settings, 2, 20240601);
        if (QTest::currentTestFailed()) return;
        soten.show();
        QVERIFY(QTest::qWaitForWindowExposed(&soten));
        const QImage image = soten.grab().toImage();
        if (const QByteArray path = qgetenv("KORODA_SOTEN_SCREENSHOT"); !path.isEmpty()) {
            QVERIFY(image.save(QString::fromLocal8Bit(path)));
        }

        QListWidget* list = List1(&soten);
        QLabel* totals = Label(&soten, "lblSOTEN");
        const int textLeft = list->x() + soten.ListTextInset();
        const int cell = Px(1320);   // ten characters and a blank
        const int prefix = Px(960);  // "第", two digits, "回戦"
        QCOMPARE(totals->x(), textLeft + prefix);

        QList<QRect> strips;
        for (int row = 0; row < list->count(); ++row) {
            QRect r = list->visualItemRect(list->item(row));
            strips << QRect(list->viewport()->mapTo(&soten, r.topLeft()), r.size());
        }
        strips << totals->geometry();
        for (int seat = 0; seat < 4; ++seat) {
            const int left = textLeft + prefix + cell * seat;
            // Settlement points are whole thousands: every cell ends in "0".
            const int right = left + Px(1200);
            QList<int> ends;
            for (const QRect& strip : strips) ends << RightmostInk(image, strip, left, right);
            QVERIFY2(ends.first() > left + Px(1080), qPrintable(QString::number(ends.first())));
            for (int end : ends) QCOMPARE(end, ends.first());

            QLabel* head = Label(&soten, QStringLiteral("lblNAME_%1").arg(seat));
            QVERIFY(head->x() > left && head->x() < right);
        }
        QCOMPARE(Label(&soten, "lblNAME_0")->text(), QStringLiteral("寿限無寿限無五劫の擦り"));
    }
};

QTEST_MAIN(SotenTest)
#include "soten_test.moc"

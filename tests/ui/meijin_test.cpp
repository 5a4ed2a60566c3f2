// 名人 at the table against real widgets: chosen in the players dialog it
// plays its seat by its own policy with the pace of every computer seat;
// KORODA.INI keeps the rules' kinds and the mark is kept beside it in the
// preferences, through a restart, until a KORODA.INI makes the seat
// something else.
//
// With KORODA_MEIJIN_ROUNDS=N in the environment, roundsWonAgainstEachTemperament
// plays N rounds of 名人 against each temperament at the fastest pace and
// prints how many 名人 won; without it, it is skipped.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <algorithm>

#include "Fonts.h"
#include "MessageBoxAnswerer.h"
#include "RoundExpertPolicy.h"
#include "Settei.h"
#include "TableFixture.h"
#include "TwoSeatValues.h"
#include "dialogs/DialogTestKit.h"

using namespace koroda;

namespace {

// Checks every move of one seat against 名人's own choice on the same throw.
class MovesOfSeat : public GameEvents {
  public:
    MovesOfSeat(const Game& game, const Settings& settings, int seat)
        : m_game(game),
          m_settings(settings),
          m_seat(seat),
          m_meijin(TwoSeatValuesFromDataFiles()) {}

    void ThrowJudged(int seat, RollOutcome) override {
        m_judged.reset();
        if (seat == m_seat && TableOf(m_game.State())) m_judged = m_game.State();
    }
    void DiceTaken(int seat) override {
        if (seat != m_seat || !m_judged) return;
        const PolicyMove move = m_meijin.Choose(*m_judged, m_settings);
        const GameState& now = m_game.State();
        const bool same = move.take.Points() == now.TurnSubtotal - m_judged->TurnSubtotal &&
                          move.take.Dice() == now.TakenCount - m_judged->TakenCount;
        m_stops = move.stop;
        m_judged.reset();
        m_taken = true;
        ++(same ? matched : differed);
    }
    void ThrowStarted(int seat) override { Decided(seat, false); }
    void TurnEnded(int seat, TurnEnd how, std::int32_t) override {
        Decided(seat, how == TurnEnd::Banked);
    }

    int matched = 0;
    int differed = 0;

  private:
    void Decided(int seat, bool stopped) {
        if (seat != m_seat || !m_taken) return;
        m_taken = false;
        ++(stopped == m_stops ? matched : differed);
    }

    const Game& m_game;
    const Settings& m_settings;
    int m_seat;
    RoundExpertPolicy m_meijin;
    std::optional<GameState> m_judged;
    bool m_taken = false;
    bool m_stops = false;
};

// Counts the rounds each seat won: the most settlement points, alone.
class RoundsWon : public GameEvents {
  public:
    explicit RoundsWon(const Game& game) : m_game(game) {}
    void RoundSettled() override {
        const auto& points = m_game.State().RoundPoints;
        ++rounds;
        if (points[1] > points[2]) ++won[1];
        if (points[2] > points[1]) ++won[2];
    }
    int rounds = 0;
    std::array<int, 3> won{};

  private:
    const Game& m_game;
};

QComboBox* PlayCombo(QWidget* dialog, int seat) {
    return dialog->findChild<QComboBox*>(QStringLiteral("cmbPLAY_%1").arg(seat - 1));
}

}  // namespace

class MeijinTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void chosenInTheDialogItPlaysAWholeRoundAtTheFastestPace();
    void theMarkIsKeptBesideTheSettingsFile();
    void roundsWonAgainstEachTemperament();

  private:
    // Opens the players dialog from the menu and sets the seat's play by
    // the text of its list, then confirms.
    void ChoosePlay(int seat, const char* play) {
        Window();
        testing::WhileModal<Settei>(
            [this] { Find<QAction>("mnuNINZU")->trigger(); },
            [&](Settei* dialog) {
                QComboBox* combo = PlayCombo(dialog, seat);
                combo->setCurrentIndex(combo->findText(QString::fromUtf8(play)));
                dialog->findChild<QPushButton*>("Command1")->click();
            });
    }
    // What the players dialog shows for the seat when it opens.
    QString PlayShown(int seat) {
        QString shown;
        Window();
        testing::WhileModal<Settei>([this] { Find<QAction>("mnuNINZU")->trigger(); },
                                    [&](Settei* dialog) {
                                        shown = PlayCombo(dialog, seat)->currentText();
                                        dialog->findChild<QPushButton*>("Command2")->click();
                                    });
        return shown;
    }
    std::array<std::int16_t, 5> KindsInTheFile() {
        QFile ini("KORODA.INI");
        if (!ini.open(QIODevice::ReadOnly)) return {};
        return ParseSettings(ini.readAll()).PlayKind;
    }
    void SetFastestPace() { Find<QAction>("mnuPACE_2")->trigger(); }
    // Fair dice from a seed: far more fractions than the rounds draw.
    void FairDice(std::uint64_t seed, int rounds = 1) {
        SeededRandom dice(seed);
        for (int i = 0; i < rounds * 20000; ++i) m_random->fractions.push_back(dice.Next());
    }
};

// 名人 against a bold computer, at the fastest pace: every decision of its
// seat is 名人's own on that throw, and every pause and cup tick of the round
// is at most a quarter of the rules' (1000 ms the longest).
void MeijinTest::chosenInTheDialogItPlaysAWholeRoundAtTheFastestPace() {
    Seats({3, 1}, false);
    FairDice(1);
    MAINFORM& w = Window();
    SetFastestPace();
    ChoosePlay(2, "AUTO-名人");
    QVERIFY(w.MeijinSeats()[2]);
    QCOMPARE(m_settings.PlayKind[2], std::int16_t{AutoNormal});

    MovesOfSeat moves(w.game(), m_settings, 2);
    w.game().AddListener(&moves);
    int longest = 0;
    connect(m_steps.get(), &StepTimer::stepRun,
            [&longest](int asked, qint64) { longest = std::max(longest, asked); });
    testing::MessageBoxAnswerer answer(QMessageBox::No);
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return answer.titles.contains("第 1回戦　終了"); }, 100000));
    w.game().RemoveListener(&moves);

    QVERIFY(moves.matched > 0);
    QCOMPARE(moves.differed, 0);
    QVERIFY2(longest <= 250, qPrintable(QString::number(longest)));
    // Named as any seat: by its name, in the statistics too.
    QCOMPARE(m_statistics->Table().at("並野凡太").rounds, 1);
}

// KORODA.INI holds the rules' kinds only, 名人 as AUTO-普通; the mark waits in
// the preferences for the same KORODA.INI, and goes once a KORODA.INI has
// made the seat something else, or when there is no KORODA.INI at all.
void MeijinTest::theMarkIsKeptBesideTheSettingsFile() {
    Seats({0, 1});
    ChoosePlay(2, "AUTO-名人");
    ChoosePlay(1, "AUTO-名人");
    Window().close();
    QCOMPARE(KindsInTheFile(),
             (std::array<std::int16_t, 5>{0, AutoNormal, AutoNormal, AutoSteady, AutoBold}));
    {
        const QSettings kept(PreferencesFile::DefaultPath(), QSettings::IniFormat);
        QCOMPARE(kept.value("meijin/seat1").toString(), QString("true"));
        QCOMPARE(kept.value("meijin/seat2").toString(), QString("true"));
        QCOMPARE(kept.value("meijin/seat3").toString(), QString("false"));
    }

    // A restart finds both seats 名人 again.
    CloseTable();
    QCOMPARE(Window().MeijinSeats(), (MeijinMarks{false, true, true, false, false}));
    QCOMPARE(PlayShown(2), QString("AUTO-名人"));

    // The same preferences seen from another folder's KORODA.INI: no mark.
    CloseTable();
    QVERIFY(QDir().mkpath("elsewhere"));
    QVERIFY(QFile::copy("KORODA.INI", "elsewhere/KORODA.INI"));
    QDir::setCurrent(m_dir->filePath("elsewhere"));
    QCOMPARE(Window().MeijinSeats(), MeijinMarks{});
    CloseTable();
    QDir::setCurrent(m_dir->path());

    // KORODA.INI edited to make seat 2 steady: its mark goes, seat 1 keeps its.
    Seats({1, 2});
    QCOMPARE(Window().MeijinSeats(), (MeijinMarks{false, true, false, false, false}));
    QCOMPARE(PlayShown(2), QString("AUTO-堅実"));
    Window().close();
    CloseTable();
    // Back to AUTO-普通 in the file, seat 2 stays the temperament.
    Seats({1, 1});
    QCOMPARE(Window().MeijinSeats(), (MeijinMarks{false, true, false, false, false}));
    QCOMPARE(PlayShown(2), QString("AUTO-普通"));
    CloseTable();

    // Without KORODA.INI the game starts with the defaults, and no 名人.
    QVERIFY(QFile::remove("KORODA.INI"));
    QCOMPARE(Window().MeijinSeats(), MeijinMarks{});
    QCOMPARE(PlayShown(2), QString("AUTO-普通"));
}

void MeijinTest::roundsWonAgainstEachTemperament() {
    const int rounds = qEnvironmentVariableIntValue("KORODA_MEIJIN_ROUNDS");
    if (rounds <= 0) QSKIP("KORODA_MEIJIN_ROUNDS is not set");
    const std::pair<int, const char*> opponents[] = {
        {AutoNormal, "AUTO-普通"}, {AutoSteady, "AUTO-堅実"}, {AutoBold, "AUTO-大胆"}};
    for (const auto& [kind, name] : opponents) {
        CloseTable();
        NewRandom();
        FairDice(static_cast<std::uint64_t>(kind), rounds);
        Seats({kind, 1}, false);
        MAINFORM& w = Window();
        SetFastestPace();
        ChoosePlay(2, "AUTO-名人");
        RoundsWon won(w.game());
        w.game().AddListener(&won);
        testing::MessageBoxAnswerer answer(QMessageBox::No);
        answer.choose = [&](const QMessageBox& box) {
            return box.windowTitle().endsWith("終了") && won.rounds < rounds ? QMessageBox::Yes
                                                                             : QMessageBox::No;
        };
        w.StartGameCommand();
        QVERIFY(PlayUntil([&] { return won.rounds == rounds && !StepPending(); }, 100000000));
        w.game().RemoveListener(&won);
        qInfo("名人 against %s: %d rounds, 名人 won %d, %s won %d, %.1f %% for 名人", name,
              won.rounds, won.won[2], name, won.won[1], 100.0 * won.won[2] / won.rounds);
    }
}

QTEST_MAIN(MeijinTest)
#include "meijin_test.moc"

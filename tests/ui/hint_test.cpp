// The hint against real widgets: greyed but while a person chooses, asked by
// its key it marks 名人's dice on the thrown-dice row and says whether 名人
// throws on or stops with what each is worth, covering nothing of the play;
// the person's next action takes it away, and unasked nothing of it shows.

#include "Hint.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>

#include "AdviceText.h"
#include "Fonts.h"
#include "RoundExpertPolicy.h"
#include "TableFixture.h"
#include "TwoSeatValues.h"

using namespace koroda;

namespace {
const char* const kHintParts[] = {"lblHINT",      "lblHINTTANI", "lblHINTFURU", "lblHINTYAME",
                                  "lblHINTRIYUU", "picHINT_0",   "picHINT_1",   "picHINT_2",
                                  "picHINT_3",    "picHINT_4",   "picHINT_5"};
// What the hint may never cover: the play and every text of the table.
const char* const kPlay[] = {
    "Picture7",    "picSAI_0",    "picSAI_1",    "picSAI_2",    "picSAI_3",    "picSAI_4",
    "picSAI_5",    "picNOSAIME",  "picTORI_0",   "picTORI_5",   "picCUP0",     "cmdSAIFURU",
    "cmdYAMETORI", "lblMESSAGE1", "lblMESSAGE2", "lblMESSAGE3", "lblSYOUKEI",  "Label1",
    "Text1",       "Text3",       "lstTOKTEN_0", "lstTOKTEN_2", "lblSOUKEI_0", "lblKAISEN",
    "Label3",      "lblJUNBAN"};
// A number of points as the hint writes it: whole points, as the table.
const QRegularExpression kPoints(QStringLiteral("^(-| )\\d+点$"));
}  // namespace

class HintTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void greyedButWhileAPersonChooses();
    void marksTheDiceAndGoesAtTheNextAction();
    void followsTheRoundWhereTheTurnExpertWouldStop();
    void countsForTheRoundAtThreeSeats();
    void everyKeyOfTheTableIsItsOwn();

  private:
    QAction* Entry() { return Find<QAction>("mnuHINT"); }
    QString Text(const char* name) { return Find<QLabel>(QLatin1String(name))->text(); }
    bool Shown(const char* name) { return Find<QWidget>(QLatin1String(name))->isVisible(); }
    QString Marked() {
        QString marked;
        for (int k = 0; k < 6; ++k) {
            marked += Find<QWidget>(QStringLiteral("picHINT_%1").arg(k))->isVisible() ? 'x' : '-';
        }
        return marked;
    }
    bool NothingShown() {
        for (const char* part : kHintParts) {
            if (Shown(part)) return false;
        }
        return true;
    }
    // The hint's key, pressed where the table has the keyboard.
    void PressH() {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->window() == &Window());
        QTest::keyClick(focused, Qt::Key_H);
    }
    void Throw(std::initializer_list<int> faces) {
        m_random->Faces(faces);
        Find<QPushButton>("cmdSAIFURU")->click();
        QVERIFY(PlayUntil([this] { return Window().game().AwaitingPerson(); }));
    }
};

// Asked only while a person may take dice, throw on or stop: never before a
// throw, during the shake or a computer's turn, nor with no game.
void HintTest::greyedButWhileAPersonChooses() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    QVERIFY(!Entry()->isEnabled());
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QVERIFY(!Entry()->isEnabled());
    PressH();
    QVERIFY(NothingShown());

    m_random->Faces({1, 5, 2, 2, 3, 4});
    Find<QPushButton>("cmdSAIFURU")->click();
    QVERIFY(w.game().Shaking());
    QVERIFY(!Entry()->isEnabled());
    QVERIFY(PlayUntil([&] { return w.game().AwaitingPerson(); }));
    QVERIFY(Entry()->isEnabled());
    QTest::mouseClick(Find<QWidget>("picSAI_0"), Qt::LeftButton);
    QVERIFY(Entry()->isEnabled());
    // 2, 3, 4, 6, 6 scores nothing: the computer's turn follows.
    m_random->Faces({2, 3, 4, 6, 6});
    m_random->Faces({2, 2, 3, 3, 4, 6});
    Find<QPushButton>("cmdSAIFURU")->click();
    QVERIFY(!Entry()->isEnabled());
    QVERIFY(PlayUntil([&] { return w.game().State().CurrentPlayer == 2 && StepPending(); }));
    QVERIFY(!Entry()->isEnabled());
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QVERIFY(!Entry()->isEnabled());
    Throw({5, 2, 2, 3, 4, 6});
    QVERIFY(Entry()->isEnabled());
    // A confirmed players dialog ends the game.
    w.game().EndGameInProgress();
    QVERIFY(!Entry()->isEnabled());
    QVERIFY(NothingShown());
}

// A seat that has not opened, at a table of two with fair dice: 名人 plays
// for the round. On 1, 5, 2, 2, 3, 4 it keeps the 1 and throws five dice;
// 150 cannot be banked yet.
void HintTest::marksTheDiceAndGoesAtTheNextAction() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    Throw({1, 5, 2, 2, 3, 4});
    QVERIFY(NothingShown());
    QWidget* focused = QApplication::focusWidget();

    PressH();
    QVERIFY(w.hint()->Showing());
    QCOMPARE(Marked(), QString("x-----"));
    QCOMPARE(Text("lblHINT"), QString("ヒント（回戦）：1を1個取って、残り5個を振る"));
    QVERIFY2(kPoints.match(Text("lblHINTFURU")).hasMatch(), qPrintable(Text("lblHINTFURU")));
    QCOMPARE(Text("lblHINTYAME"), QString("500点未満"));
    QCOMPARE(Text("lblHINTTANI"), QString("勝ち点：この回戦の精算の見込み"));
    QVERIFY(Shown("lblHINTRIYUU"));
    QCOMPARE(Text("lblHINTRIYUU"), QString("最初に取るには500点以上が必要"));
    QCOMPARE(Find<QLabel>("lblHINT")->accessibleName(),
             QString("ヒント（回戦）: ") + Text("lblHINT"));
    // On the table, covering none of the play, and taking neither the
    // keyboard nor a click.
    QCOMPARE(QApplication::focusWidget(), focused);
    const QRect table(QPoint(0, 0), MAINFORM::ClientSize());
    for (const char* part : kHintParts) {
        auto* widget = Find<QWidget>(QLatin1String(part));
        QVERIFY2(table.contains(widget->geometry()), part);
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        QVERIFY(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
        for (const char* play : kPlay) {
            QVERIFY2(!widget->geometry().intersects(Find<QWidget>(QLatin1String(play))->geometry()),
                     qPrintable(QString("%1 covers %2").arg(part, play)));
        }
    }
    if (!qEnvironmentVariableIsEmpty("KORODA_SCREENSHOTS")) {
        w.grab().save(qEnvironmentVariable("KORODA_SCREENSHOTS") + "/hint-" +
                      QFontInfo(Find<QLabel>("lblHINT")->font()).family() + ".png");
    }
    // Each worth beside the button that chooses it, the mark under its die.
    QVERIFY(Find<QWidget>("lblHINTFURU")->geometry().center().y() ==
            Find<QWidget>("cmdSAIFURU")->geometry().center().y());
    QVERIFY(Find<QWidget>("lblHINTYAME")->geometry().center().y() ==
            Find<QWidget>("cmdYAMETORI")->geometry().center().y());
    QCOMPARE(Find<QWidget>("picHINT_0")->geometry().center().x(),
             Find<QWidget>("picSAI_0")->geometry().center().x());

    // A click that does nothing (a 2 scores nothing) is no action.
    QTest::mouseClick(Find<QWidget>("picSAI_2"), Qt::LeftButton);
    QVERIFY(w.hint()->Showing());
    QCOMPARE(Marked(), QString("x-----"));
    // Taking the 1 is: the hint goes.
    QTest::mouseClick(Find<QWidget>("picSAI_0"), Qt::LeftButton);
    QCOMPARE(w.game().State().TakenCount, 1);
    QVERIFY(NothingShown());
    QVERIFY(!w.hint()->Showing());

    // Asked again, from a seat's score list this time, it advises on the
    // dice left: the 1 taken is marked no more, whatever 名人 does with the 5.
    Find<QWidget>("lstTOKTEN_0")->setFocus();
    PressH();
    QVERIFY(w.hint()->Showing());
    QCOMPARE(Marked().at(0), QChar('-'));
    QVERIFY(Text("lblHINT").startsWith("ヒント（回戦）："));
    // Any menu command takes it away too.
    Find<QAction>("mnuSOUND")->trigger();
    QVERIFY(NothingShown());
    Find<QAction>("mnuSOUND")->trigger();
    // So does a throw. A name box lets the key through as well.
    Find<QWidget>("Text2")->setFocus();
    PressH();
    QVERIFY(w.hint()->Showing());
    m_random->Faces({2, 2, 3, 3, 4});
    Find<QPushButton>("cmdSAIFURU")->click();
    QVERIFY(NothingShown());
}

// A leader out on 10300 settles the round against 10000. Held 8400, the
// person throws 5, 5, 5, 2, 3, 4: banking 8900 settles as 8000, 2000 below,
// where the turn expert would stop; 名人 takes the 5s and throws three dice.
void HintTest::followsTheRoundWhereTheTurnExpertWouldStop() {
    Seats({0, 1}, false);
    MAINFORM& w = Window();
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    GameState& s = w.game().MutableState();
    s.RoundLeader = 2;
    s.RoundScore[2] = 10300;
    s.History[2] = {" 10300"};
    s.RoundScore[1] = 8400;
    s.History[1] = {"  8400"};
    Throw({5, 5, 5, 2, 3, 4});
    PressH();
    QCOMPARE(Text("lblHINT"), QString("ヒント（回戦）：5を3個取って、残り3個を振る"));
    QCOMPARE(Marked(), QString("xxx---"));
    QCOMPARE(Text("lblHINTYAME"), QString("-2000点"));
    QVERIFY(!Shown("lblHINTRIYUU"));
    QVERIFY2(kPoints.match(Text("lblHINTFURU")).hasMatch(), qPrintable(Text("lblHINTFURU")));
    const double on = Text("lblHINTFURU").chopped(1).toDouble();
    QVERIFY2(on > -1502 && on < 0, qPrintable(Text("lblHINTFURU")));
    // Stopping is the person's next action.
    Find<QPushButton>("cmdYAMETORI")->click();
    QVERIFY(NothingShown());
}

// At a table of three nobody has gone out yet: 名人 plays for the round by
// the two-seat values against the strongest other seat, and the hint counts
// what it counts, in settlement points.
void HintTest::countsForTheRoundAtThreeSeats() {
    Seats({0, 1, 2}, false);
    MAINFORM& w = Window();
    w.StartGameCommand();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    Throw({1, 5, 2, 2, 3, 4});
    PressH();
    RoundExpertPolicy meijin(TwoSeatValuesFromDataFiles());
    const RoundAdvice advice = meijin.Consider(w.game().State(), m_settings);
    QCOMPARE(advice.basis, RoundBasis::Opponents);
    QCOMPARE(Text("lblHINT"), QString("ヒント（回戦）：1を1個取って、残り5個を振る"));
    QCOMPARE(Text("lblHINTTANI"), QString("勝ち点：この回戦の精算の見込み"));
    QCOMPARE(Text("lblHINTFURU"), WholePointsText(advice.choices[advice.best].roundWorth));
    QCOMPARE(Text("lblHINTYAME"), QString("500点未満"));
    QCOMPARE(Marked(), QString("x-----"));
}

// The hint's key is no other key of the table's, nor a key the table takes
// for itself: the dice, Enter, Esc.
void HintTest::everyKeyOfTheTableIsItsOwn() {
    MAINFORM& w = Window();
    QList<QKeySequence> keys;
    for (QAction* action : w.menuBar()->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) keys << action->shortcut();
    }
    for (QShortcut* shortcut : w.findChildren<QShortcut*>()) keys << shortcut->key();
    QVERIFY(keys.contains(QKeySequence(Qt::Key_H)));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(keys.count(keys[i]), 1);
    }
}

QTEST_MAIN(HintTest)
#include "hint_test.moc"

// The game table without a mouse: the keys 1 to 6 take dice as clicks do,
// Tab goes round every control and comes back, and a screen reader can name
// every control and hears a die slot change. Real widgets, a scripted random
// source, a sound player that only remembers, and play in virtual time.

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <initializer_list>

#include "Fonts.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

QString Name(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool HasJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// What a screen reader is told while a test listens.
QList<QPair<QString, QAccessible::Event>> g_events;
void Listen(QAccessibleEvent* event) {
    if (event->object()) g_events.append({event->object()->objectName(), event->type()});
}

}  // namespace

class KeyboardTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void init() { SetUpTable(); }

    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        TearDownTable();
    }

    void keysTakeDiceExactlyAsClicksDo();
    void keysWaitForAPersonsChoice();
    void focusLeftOnTheThrowButtonStaysOffTheNameBoxes();
    void nameBoxesPassTheDigitsToTheDice();
    void tabGoesRoundEveryControl_data();
    void tabGoesRoundEveryControl();
    void everyVisibleControlHasAJapaneseName_data();
    void everyVisibleControlHasAJapaneseName();
    void dieSlotNamesFollowTheThrowAndTheTray();
    void screenReaderHearsTheChanges();

  private:
    // A key as the user types it: to whatever has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Window(), key, modifiers);
    }
    // Starts a game with Ctrl+S and waits until the person in seat 1 may throw.
    void StartAndAwaitThrow() {
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    }
    // Throws the given faces by Enter and waits until the person chooses.
    void ThrowAndAwaitChoice(std::initializer_list<int> faces) {
        m_random->Faces(faces);
        Press(Qt::Key_Return);
        QVERIFY(Window().game().Shaking());
        QVERIFY(PlayUntil([this] { return Window().game().AwaitingPerson() && !StepPending(); }));
        QVERIFY(Find<QPushButton>("cmdYAMETORI")->isEnabled());
    }
    // Everything a die take can change, as the player sees and hears it.
    QStringList Observed() {
        const GameState& s = Window().game().State();
        QStringList seen{QString::number(s.TakenCount),
                         QString::number(s.TurnSubtotal),
                         QString::number(s.RollTaken),
                         Find<QLabel>("lblMESSAGE3")->text(),
                         Find<QLabel>("lblSYOUKEI")->text(),
                         QString::number(Find<QPushButton>("cmdSAIFURU")->isEnabled())};
        for (int k = 0; k < 6; ++k) {
            seen << Name(Find<QWidget>(QStringLiteral("picSAI_%1").arg(k)))
                 << Name(Find<QWidget>(QStringLiteral("picTORI_%1").arg(k)));
        }
        return seen;
    }
    QStringList SlotNames(const char* prefix) {
        QStringList names;
        for (int k = 0; k < 6; ++k)
            names << Name(Find<QWidget>(QStringLiteral("%1_%2").arg(prefix).arg(k)));
        return names;
    }
    // The widgets that Tab should reach: shown, enabled, taking focus by Tab.
    QSet<QWidget*> TabStops() {
        QSet<QWidget*> stops;
        for (QWidget* w : Window().findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                stops.insert(w);
        }
        return stops;
    }
};

void KeyboardTest::keysTakeDiceExactlyAsClicksDo() {
    // A single 1, a single 5, a set of three 2s and a 6 that scores nothing.
    // Each step is done once by a click and once by its key, in two games
    // from the same start; the table must look the same after every step.
    struct Step {
        int position;
        Qt::KeyboardModifiers modifiers;
    };
    const Step steps[] = {{6, Qt::NoModifier},
                          {4, Qt::NoModifier},
                          {4, Qt::NoModifier},
                          {2, Qt::NoModifier},
                          {1, Qt::KeypadModifier}};
    QList<QStringList> byClick;
    QList<QStringList> byKey;
    for (bool keys : {false, true}) {
        Seats({0, 1});
        StartAndAwaitThrow();
        ThrowAndAwaitChoice({1, 5, 2, 2, 2, 6});
        for (const Step& step : steps) {
            if (keys) {
                Press(Qt::Key(Qt::Key_0 + step.position), step.modifiers);
                byKey << Observed();
            } else {
                QTest::mouseClick(Find<QWidget>(QStringLiteral("picSAI_%1").arg(step.position - 1)),
                                  Qt::LeftButton);
                byClick << Observed();
            }
        }
        if (!keys) {
            CloseTable();
            NewRandom();
            m_settings = Settings{};
        }
    }
    for (int i = 0; i < byKey.size(); ++i) QCOMPARE(byKey[i], byClick[i]);
    // The keys did take dice: the 6 nothing, the 2s as a set, then the 5 and the 1.
    const GameState& s = Window().game().State();
    QCOMPARE(byKey[0][0], QString("0"));
    QCOMPARE(byKey[1][0], QString("3"));
    QCOMPARE(byKey[2], byKey[1]);
    QCOMPARE(s.TakenCount, 5);
    QCOMPARE(s.TurnSubtotal, 350);
    QCOMPARE(Find<QLabel>("lblSYOUKEI")->text(), QString(" 350"));
}

void KeyboardTest::keysWaitForAPersonsChoice() {
    Seats({0, 1});
    MAINFORM& w = Window();
    auto pressAll = [this] {
        for (int k = 0; k < 6; ++k) {
            Press(Qt::Key(Qt::Key_1 + k));
            Press(Qt::Key(Qt::Key_1 + k), Qt::KeypadModifier);
        }
    };
    pressAll();
    QVERIFY(!StepPending());
    QCOMPARE(w.game().State().TurnNo, 0);

    // A straight scores with every die: the dice stay on the table, but the
    // person is asked for a throw, not for a choice.
    StartAndAwaitThrow();
    m_random->Faces({1, 2, 3, 4, 5, 6});
    Press(Qt::Key_Return);
    QVERIFY(PlayUntil([&] { return w.game().AwaitingPerson() && !StepPending(); }));
    QVERIFY(Find<QPushButton>("cmdSAIFURU")->isEnabled());
    QCOMPARE(SlotNames("picSAI")[0], QString("サイコロ1: １の目"));
    const QStringList straight = Observed();
    pressAll();
    QCOMPARE(Observed(), straight);
    QVERIFY(!w.game().Shaking());

    // Then a throw that scores nothing hands the turn to the computer, whose
    // throw on the table is not the person's to take.
    m_random->Faces({2, 3, 4, 6, 6, 3});
    m_random->Faces({1, 5, 3, 4, 6, 6});
    Press(Qt::Key_Return);
    QVERIFY(PlayUntil([&] { return w.game().State().CurrentPlayer == 2; }));
    QVERIFY(PlayUntil([this] { return Find<QLabel>("lblMESSAGE3")->text() == " 150点です"; }));
    const QStringList computers = Observed();
    pressAll();
    QCOMPARE(Observed(), computers);
    QCOMPARE(w.game().State().TakenCount, 0);
}

void KeyboardTest::focusLeftOnTheThrowButtonStaysOffTheNameBoxes() {
    // A throw button clicked with the mouse keeps the focus. When the turn
    // then passes to the computer and the button is disabled, the focus must
    // go back to the table, not on into a name box, where the keys 1 to 6 of
    // the person's next turn would be typing.
    Seats({0, 1});
    MAINFORM& w = Window();
    StartAndAwaitThrow();
    m_random->Faces({2, 3, 4, 6, 6, 3});  // scores nothing
    QTest::mouseClick(Find<QPushButton>("cmdSAIFURU"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>("cmdSAIFURU"));
    m_random->Faces({2, 3, 4, 6, 6, 3});  // nor for the computer
    QVERIFY(PlayUntil([&] { return w.game().State().CurrentPlayer == 2; }));
    QVERIFY(!Find<QPushButton>("cmdSAIFURU")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.centralWidget());
    QVERIFY(PlayUntil([&] { return w.game().State().CurrentPlayer == 1; }));
    QVERIFY(PlayUntil([this] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    ThrowAndAwaitChoice({1, 3, 3, 4, 6, 6});
    Press(Qt::Key_1);
    QCOMPARE(w.game().State().TakenCount, 1);
}

void KeyboardTest::nameBoxesPassTheDigitsToTheDice() {
    // Nothing reads the name boxes back, so they take no typing: from each of
    // them the keys 1 to 6 take dice as anywhere else on the table.
    Seats({0, 1, 1, 1});
    MAINFORM& w = Window();
    StartAndAwaitThrow();
    ThrowAndAwaitChoice({1, 5, 2, 2, 2, 6});
    const struct {
        int box;
        Qt::Key key;
        int takenAfter;
    } presses[] = {{1, Qt::Key_1, 1}, {2, Qt::Key_2, 2}, {3, Qt::Key_3, 5}, {4, Qt::Key_6, 5}};
    for (const auto& press : presses) {
        auto* box = Find<QLineEdit>(QStringLiteral("Text%1").arg(press.box));
        QVERIFY(box->isVisible());
        QVERIFY(box->isReadOnly());
        const QString name = box->text();
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        Press(press.key);
        QCOMPARE(w.game().State().TakenCount, press.takenAfter);
        QCOMPARE(box->text(), name);
    }
}

void KeyboardTest::tabGoesRoundEveryControl_data() {
    QTest::addColumn<bool>("inPlay");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("idle, four seats, Tab") << false << Qt::Key_Tab;
    QTest::newRow("idle, four seats, Shift+Tab") << false << Qt::Key_Backtab;
    QTest::newRow("both buttons enabled, two seats, Tab") << true << Qt::Key_Tab;
    QTest::newRow("both buttons enabled, two seats, Shift+Tab") << true << Qt::Key_Backtab;
}

void KeyboardTest::tabGoesRoundEveryControl() {
    QFETCH(bool, inPlay);
    QFETCH(Qt::Key, key);
    MAINFORM& w = Window();
    if (inPlay) {
        StartAndAwaitThrow();
        ThrowAndAwaitChoice({1, 5, 2, 2, 2, 6});
        Press(Qt::Key_1);
        QVERIFY(Find<QPushButton>("cmdSAIFURU")->isEnabled());
        QVERIFY(!Find<QLineEdit>("Text3")->isVisible());
    } else {
        QVERIFY(Find<QLineEdit>("Text4")->isVisible());
    }
    const QSet<QWidget*> stops = TabStops();
    QVERIFY(stops.contains(Find<QWidget>("Text1")) && stops.contains(Find<QWidget>("lstTOKTEN_1")));
    QCOMPARE(stops.contains(Find<QWidget>("cmdYAMETORI")), inPlay);

    QWidget* start = QApplication::focusWidget();
    QVERIFY(start && start->window() == &w);
    QSet<QWidget*> visited;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        visited.insert(QApplication::focusWidget());
        Press(key);
    }
    QCOMPARE(visited, stops);
    QCOMPARE(QApplication::focusWidget(), start);
}

void KeyboardTest::everyVisibleControlHasAJapaneseName_data() {
    QTest::addColumn<bool>("inPlay");
    QTest::newRow("idle") << false;
    QTest::newRow("dice taken") << true;
}

void KeyboardTest::everyVisibleControlHasAJapaneseName() {
    QFETCH(bool, inPlay);
    MAINFORM& w = Window();
    if (inPlay) {
        StartAndAwaitThrow();
        ThrowAndAwaitChoice({1, 5, 2, 2, 2, 6});
        Press(Qt::Key_4);
    }
    // The controls are the table's own children; the parts inside a list or
    // a text box are named through it.
    QWidget* table = w.centralWidget();
    QList<QAccessibleInterface*> controls;
    for (QWidget* c : QList<QWidget*>{table, w.menuBar()} +
                          table->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isVisible()) controls << QAccessible::queryAccessibleInterface(c);
    }
    QVERIFY(controls.size() > 30);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.menuBar());
    QCOMPARE(bar->childCount(), 3);
    for (int i = 0; i < bar->childCount(); ++i) controls << bar->child(i);
    for (QAccessibleInterface* c : controls) {
        const QString name = c->text(QAccessible::Name);
        QVERIFY2(HasJapanese(name),
                 qPrintable(c->object()->objectName() + " is named \"" + name + "\""));
    }
}

void KeyboardTest::dieSlotNamesFollowTheThrowAndTheTray() {
    Seats({0, 1});
    StartAndAwaitThrow();
    QCOMPARE(Name(Find<QLabel>("lblMESSAGE1")), QString("手番: あなたの番です"));
    QCOMPARE(SlotNames("picSAI")[0], QString("サイコロ1: なし"));
    ThrowAndAwaitChoice({3, 1, 1, 4, 1, 6});
    QCOMPARE(SlotNames("picSAI"),
             QStringList({"サイコロ1: ３の目", "サイコロ2: １の目", "サイコロ3: １の目",
                          "サイコロ4: ４の目", "サイコロ5: １の目", "サイコロ6: ６の目"}));
    QCOMPARE(Name(Find<QLabel>("lblMESSAGE3")), QString("振った結果: 1000点です"));

    // The three 1s go to the tray in the order of their positions.
    Press(Qt::Key_2);
    QCOMPARE(SlotNames("picSAI"),
             QStringList({"サイコロ1: ３の目", "サイコロ2: なし", "サイコロ3: なし",
                          "サイコロ4: ４の目", "サイコロ5: なし", "サイコロ6: ６の目"}));
    QCOMPARE(SlotNames("picTORI"),
             QStringList({"取ったサイコロ1: １の目", "取ったサイコロ2: １の目",
                          "取ったサイコロ3: １の目", "取ったサイコロ4: なし",
                          "取ったサイコロ5: なし", "取ったサイコロ6: なし"}));
    QCOMPARE(Name(Find<QLabel>("lblSYOUKEI")), QString("取り点: 1000"));
    QCOMPARE(Name(Find<QLabel>("lblMESSAGE3")), QString("振った結果"));

    // The next throw of three dice leaves the other slots empty.
    ThrowAndAwaitChoice({5, 3, 4});
    QCOMPARE(SlotNames("picSAI"),
             QStringList({"サイコロ1: ５の目", "サイコロ2: ３の目", "サイコロ3: ４の目",
                          "サイコロ4: なし", "サイコロ5: なし", "サイコロ6: なし"}));
    QCOMPARE(SlotNames("picTORI")[2], QString("取ったサイコロ3: １の目"));
}

void KeyboardTest::screenReaderHearsTheChanges() {
    // Qt tells a screen reader only while an accessibility bus is there; the
    // test is run with one started for it when the machine has the bus.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)) {
        QSKIP("no accessibility bus (at-spi2-core) to make Qt's accessibility active");
    }
    Seats({0, 1});
    StartAndAwaitThrow();
    g_events.clear();
    QAccessible::installUpdateHandler(Listen);
    ThrowAndAwaitChoice({3, 1, 1, 4, 1, 6});
    Press(Qt::Key_2);
    QAccessible::installUpdateHandler(nullptr);
    auto heard = [](const char* name) {
        return g_events.contains(qMakePair(QString::fromLatin1(name), QAccessible::NameChanged));
    };
    for (const char* name :
         {"picSAI_0", "picSAI_5", "picTORI_0", "picTORI_2", "lblMESSAGE3", "lblSYOUKEI"}) {
        QVERIFY2(heard(name), name);
    }
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"

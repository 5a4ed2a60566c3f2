// Every question the game asks answers はい to Enter and いいえ to Esc,
// whatever order the desktop puts the buttons in. Run once as it comes and
// once with a GNOME desktop setting, whose button order puts いいえ first.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Fonts.h"
#include "SEISEKI.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

// What the next message box showed and did with a key.
struct Answered {
    bool noFirst = false;      // いいえ stood left of はい
    bool yesHadFocus = false;  // the keyboard was on はい
};

// Presses `key` where the keyboard is in the next message box, once the box
// has put it somewhere; a box that never does, or that the key leaves open,
// is closed all the same, so that the test fails rather than hangs.
void PressInNextBox(Qt::Key key, Answered* answered) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, key, answered, ticks] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        QWidget* focused = box->focusWidget();
        if (!focused && ++*ticks < 500) return;
        poll->stop();
        poll->deleteLater();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* no = box->button(QMessageBox::No);
        answered->noFirst = no->mapTo(box, QPoint()).x() < yes->mapTo(box, QPoint()).x();
        answered->yesHadFocus = focused == yes;
        if (focused) QTest::keyClick(focused, key);
        if (box->isVisible()) box->done(-1);
    });
    poll->start();
}

}  // namespace

class QuestionsTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void enterSaysYesAndEscNo_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }

    // The continue prompt of the table, and 成績's reset.
    void enterSaysYesAndEscNo() {
        QFETCH(int, key);
        QFETCH(bool, yes);
        const bool gnome = qgetenv("XDG_CURRENT_DESKTOP") == "GNOME";
        MAINFORM& w = Window();

        Answered prompt;
        PressInNextBox(Qt::Key(key), &prompt);
        QCOMPARE(w.table().AskYesNo("もう一回戦しますか？", "第 1回戦終了"), yes);
        QVERIFY(prompt.yesHadFocus);
        // The setting is heard: otherwise this run proves nothing new.
        if (gnome) QVERIFY(prompt.noFirst);

        int resets = 0;
        StatisticsTable table{{"あなた", {}}};
        SEISEKI window(
            table,
            [&resets](const std::function<void()>& done) {
                ++resets;
                done();
            },
            &w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Answered reset;
        PressInNextBox(Qt::Key(key), &reset);
        window.findChild<QPushButton*>("cmdRESET")->click();
        QCOMPARE(resets, yes ? 1 : 0);
        QVERIFY(reset.yesHadFocus);
        if (gnome) QVERIFY(reset.noFirst);
    }
};

QTEST_MAIN(QuestionsTest)
#include "questions_test.moc"

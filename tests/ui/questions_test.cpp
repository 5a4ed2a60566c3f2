// Every question the game asks answers はい to Enter and いいえ to Esc,
// whatever order the desktop puts the buttons in. Run once as it comes and
// once with a GNOME desktop setting, whose button order puts いいえ first.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Fonts.h"
#include "SEISEKI.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

// Presses `key` where the keyboard is in the next message box, and notes
// whether いいえ stood left of はい.
void PressInNextBox(Qt::Key key, bool* noFirst) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, key, noFirst] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* no = box->button(QMessageBox::No);
        *noFirst = no->mapTo(box, QPoint()).x() < yes->mapTo(box, QPoint()).x();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused, static_cast<QWidget*>(yes));
        QTest::keyClick(focused, key);
        // If the key answered nothing, the test fails rather than hangs.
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

        bool noFirst = false;
        PressInNextBox(Qt::Key(key), &noFirst);
        QCOMPARE(w.AskYesNo("もう一回戦しますか？", "第 1回戦終了"), yes);
        // The setting is heard: otherwise this run proves nothing new.
        if (gnome) QVERIFY(noFirst);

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
        PressInNextBox(Qt::Key(key), &noFirst);
        window.findChild<QPushButton*>("cmdRESET")->click();
        QCOMPARE(resets, yes ? 1 : 0);
        if (gnome) QVERIFY(noFirst);
    }
};

QTEST_MAIN(QuestionsTest)
#include "questions_test.moc"

// Work that waits for a window's first picture runs right after it, once,
// and not at all for a widget that is gone; also where the widget was made
// before the window that holds it, as the table is made before the main
// window.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <memory>

#include "FirstPaint.h"

using namespace koroda;

namespace {
// Far beyond any test's wait: what runs, runs because of the paint.
constexpr int kNeverMs = 10 * 60 * 1000;
}  // namespace

class FirstPaintTest : public QObject {
    Q_OBJECT

  private slots:
    void runsOnceAfterThePaintOfTheWindowThatTookTheWidget();
    void nothingRunsForAWidgetThatIsGone();
};

void FirstPaintTest::runsOnceAfterThePaintOfTheWindowThatTookTheWidget() {
    // Made with no parent, handed to a window afterwards.
    auto* table = new QWidget;
    auto* picture = new QLabel(table);
    picture->hide();
    int pictureRuns = 0, tableRuns = 0, windowRuns = 0;
    AfterFirstPaint(
        picture, [&] { ++pictureRuns; }, kNeverMs);
    AfterFirstPaint(
        table, [&] { ++tableRuns; }, kNeverMs);

    QMainWindow window;
    window.setCentralWidget(table);
    AfterFirstPaint(
        &window, [&] { ++windowRuns; }, kNeverMs);
    window.resize(200, 100);
    QCOMPARE(pictureRuns + tableRuns + windowRuns, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(pictureRuns == 1 && tableRuns == 1 && windowRuns == 1);

    window.update();
    QTest::qWait(50);
    QCOMPARE(pictureRuns + tableRuns + windowRuns, 3);
}

void FirstPaintTest::nothingRunsForAWidgetThatIsGone() {
    QMainWindow window;
    auto* picture = new QLabel(&window);
    int runs = 0, kept = 0;
    AfterFirstPaint(
        picture, [&] { ++runs; }, kNeverMs);
    AfterFirstPaint(
        &window, [&] { ++kept; }, kNeverMs);
    delete picture;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(kept, 1);
    QCOMPARE(runs, 0);
}

QTEST_MAIN(FirstPaintTest)
#include "first_paint_test.moc"

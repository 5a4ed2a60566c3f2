// The about window: its look, the scoring demo that goes on from one
// opening to the next, and the sound at opening.

#include "About.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DialogTestKit.h"
#include "Pictures.h"
#include "RecordingSound.h"

using namespace koroda;
using namespace koroda::testing;

namespace {

// Reads the score demo back from the about window's widgets and compares it with a fixed list of
// steps. Showing turns the six pictures into face numbers through FaceOf and adds the caption,
// while Tick fires the window's timer by hand so no test waits three seconds. The step the demo
// has reached outlives the window, so demoGoesOnAcrossOpenings must stay the first test that
// builds one; Qt Test runs the slots in the order they are declared. The other tests take fresh
// default settings and a RecordingSound, and check layout, window look, the sound at opening and
// the closing of the modal window.
struct Shown {
    QList<int> faces;
    QString caption;
    bool operator==(const Shown&) const = default;
};

// Gives null when no label has that name, and the callers here use the result unchecked, so a
// renamed label crashes the test instead of failing it.
QLabel* Label(QWidget* w, const QString& name) {
    return w->findChild<QLabel*>(name);
}

// Finds the face by comparing the label's pixels with FacePicture(1) to FacePicture(6) and returns
// the first match. An empty label or an unknown picture gives 0, a value that no expected step
// contains.
int FaceOf(const QLabel* picture) {
    const QImage image = picture->pixmap().toImage();
    for (int face = 1; face <= 6; ++face) {
        if (!image.isNull() && image == FacePicture(face).toImage()) return face;
    }
    return 0;
}

// Faces are listed from picHYOJI_0 to picHYOJI_5, and the comparison keeps that order: the same
// dice in other places do not match.
Shown Showing(QWidget* about) {
    Shown shown;
    for (int k = 0; k < 6; ++k)
        shown.faces << FaceOf(Label(about, QStringLiteral("picHYOJI_%1").arg(k)));
    shown.caption = Label(about, "Label5")->text();
    return shown;
}

// One tick of the window's own timer, as if 3000 ms had passed.
void Tick(QWidget* about) {
    auto* timer = about->findChild<QTimer*>(QStringLiteral("Timer1"));
    // A failed check leaves Tick alone, not the test that called it; that test is still marked as
    // failed.
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    // The signal is invoked by name because QTimer's timeout is private to QTimer and cannot be
    // emitted from outside. The window's slots have run when this returns, so Showing can be
    // called straight after.
    QMetaObject::invokeMethod(timer, "timeout");
}

// What a newly built window shows before its first tick, wherever the demo has got to.
const Shown kOpening{{1, 1, 1, 1, 1, 1}, QStringLiteral("10000点!")};
// Step n stands at index n - 1. The captions follow from the dice: 1,2,3,4,5,3 has a 1 for 100 and
// a 5 for 50, so 150, and 1,1,1,3,3,3 is 1000 + 300 = 1300. Three, four and five 4s double from
// 400 to 800 to 1600, but six of them give 4000.
const QList<Shown> kSteps{
    {{1, 2, 3, 4, 5, 3}, QStringLiteral("150点：１は100点、５は50点")},
    {{1, 1, 3, 3, 6, 6}, QStringLiteral("ニコニコ\u30002000点!")},
    {{1, 2, 3, 4, 5, 6}, QStringLiteral("ストレート\u30003000点!")},
    {{1, 1, 1, 6, 3, 2}, QStringLiteral("１の３ぞろ\u30001000点")},
    {{1, 1, 1, 3, 3, 3}, QStringLiteral("1000点＋300点で\u30001300点")},
    {{2, 2, 3, 3, 4, 6}, QStringLiteral("ワンポカ\u3000-1000点!")},
    {{4, 4, 4, 3, 2, 6}, QStringLiteral("４の３ぞろ  400点")},
    {{4, 4, 4, 4, 3, 6}, QStringLiteral("４の４ぞろ  800点")},
    {{4, 4, 4, 4, 4, 6}, QStringLiteral("４の５ぞろ  1600点")},
    {{4, 4, 4, 4, 4, 4}, QStringLiteral("４のオールぞろ目  4000点!")},
    {{4, 4, 4, 4, 3, 3}, QStringLiteral("ニコニコ  2000点!")},
};

// How a failed comparison shows what the window showed.
char* toString(const Shown& shown) {
    // QCOMPARE finds this by the argument's type, so it has to stay in the same namespace as
    // Shown. The opening comes out as "1,1,1,1,1,1 10000点!". Qt Test frees the returned copy with
    // delete[], which is why it is made with qstrdup.
    QStringList faces;
    for (int f : shown.faces) faces << QString::number(f);
    return qstrdup(qPrintable(faces.join(',') + " " + shown.caption));
}
}  // namespace

class AboutTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        // The demo is read back by its pictures, so they must differ.
        for (int a = 1; a <= 6; ++a) {
            for (int b = a + 1; b <= 6; ++b)
                QVERIFY(FacePicture(a).toImage() != FacePicture(b).toImage());
        }
    }

    // Runs first: the demo counter starts at program start.
    void demoGoesOnAcrossOpenings() {
        Settings settings = Settings::Defaults();
        RecordingSound sound;
        {
            About about(settings, sound);
            QCOMPARE(Showing(&about), kOpening);
            for (int step = 1; step <= 4; ++step) {
                Tick(&about);
                QCOMPARE(Showing(&about), kSteps[step - 1]);
            }
        }
        {
            // A second window after four ticks: it starts with the opening picture again, yet its
            // first tick shows step 5, not step 1.
            About about(settings, sound);
            QCOMPARE(Showing(&about), kOpening);
            for (int step = 5; step <= 11; ++step) {
                Tick(&about);
                QCOMPARE(Showing(&about), kSteps[step - 1]);
            }
            // After 11 comes 1; the six ones of the opening never come back.
            for (int step = 1; step <= 11; ++step) {
                Tick(&about);
                QCOMPARE(Showing(&about), kSteps[step - 1]);
            }
        }
        {
            // By now 4 + 7 + 11 = 22 ticks have passed, two full rounds of eleven, so the next
            // tick shows step 1.
            About about(settings, sound);
            QCOMPARE(Showing(&about), kOpening);
            Tick(&about);
            QCOMPARE(Showing(&about), kSteps[0]);
        }
    }

    // Places and sizes are in twips. A null text leaves the caption unchecked, and a final true
    // means that the corner is fixed while the size must equal the size hint.
    void placement_data() {
        AddPlacementRows({
            {"Label1", 360, 360, 3135, 375, "コロダダイス", kMincho, 20.25},
            {"Label6", 3600, 480, 1695, 255, "for Windows95", kPGothic, 11.25},
            {"Label2", 3600, 720, 1095, 225, "Version 2.0", kPGothic, 11.25, true},
            {"picHYOJI_0", 840, 1200, 495, 495, nullptr, kPGothic, 11.25},
            {"picHYOJI_3", 3000, 1200, 495, 495, nullptr, kPGothic, 11.25},
            {"picHYOJI_5", 4440, 1200, 495, 495, nullptr, kPGothic, 11.25},
            {"picdum_0", 840, 1440, 495, 495, nullptr, kPGothic, 11.25},
            {"picdum_5", 4440, 1440, 495, 495, nullptr, kPGothic, 11.25},
            {"Label5", 1800, 2040, 120, 225, "10000点!", kGothic, 11.25, true},
            {"Label3", 360, 2640, 3855, 375, nullptr, kPGothic, 11.25},
            {"Label4", 360, 2880, 2535, 255, nullptr, kPGothic, 11.25},
            {"Command1", 4560, 2640, 1215, 495, "OK(&O)", kPGothic, 9.75},
        });
    }
    void placement() {
        Settings settings = Settings::Defaults();
        RecordingSound sound;
        // Built anew for each row and never shown: positions, fonts and captions must already be
        // right after construction.
        About about(settings, sound);
        CheckPlacement(&about);
    }

    void window() {
        Settings settings = Settings::Defaults();
        RecordingSound sound;
        About about(settings, sound);
        QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(about.size(), QSize(Px(6225), Px(3510)));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!about.windowIcon().isNull());
        QVERIFY(about.findChild<QPushButton*>(QStringLiteral("Command1"))->isDefault());
        QCOMPARE(about.palette().color(QPalette::Window), QColor(255, 255, 128));
        QVERIFY(about.autoFillBackground());
        // The rules' red, as dark as it must be to read on pale yellow.
        const QColor red = Label(&about, "Label5")->palette().color(QPalette::WindowText);
        // Hue 0 with full saturation is a pure red. The lower limit of 200 keeps it from being
        // darkened so far that it no longer looks red.
        QVERIFY(red.hue() == 0 && red.saturation() == 255 && red.red() >= 200);
        QVERIFY(Label(&about, "Label1")->font().bold() && Label(&about, "Label1")->font().italic());
        QVERIFY(Label(&about, "Label6")->font().italic());
        for (int k = 0; k < 6; ++k) {
            QLabel* held = Label(&about, QStringLiteral("picdum_%1").arg(k));
            // isHidden asks whether the label itself was hidden. isVisible would be false for all
            // the labels here, since the window has not been shown.
            QVERIFY(held->isHidden());
            // The hidden labels hold the faces in order, picdum_0 a 1 and picdum_5 a 6.
            QCOMPARE(FaceOf(held), k + 1);
        }
    }

    void soundAtOpening_data() {
        QTest::addColumn<int>("soundOn");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("on") << int(kTrue) << QStringList{"PIRO2.WAV"};
        QTest::newRow("off") << int(kFalse) << QStringList{};
        // Sound is on for kTrue alone; another nonzero value such as 1 must stay silent.
        QTest::newRow("1 is not on") << 1 << QStringList{};
    }
    void soundAtOpening() {
        QFETCH(int, soundOn);
        QFETCH(QStringList, played);
        Settings settings = Settings::Defaults();
        settings.SoundOn = static_cast<std::int16_t>(soundOn);
        RecordingSound sound;
        // The window is not shown here, so the sound has to come from the constructor.
        About about(settings, sound);
        QCOMPARE(sound.played, played);
    }

    // Open builds the window afresh, centred, and destroys it when it is
    // closed, by Enter (OK is the default) or by its close box.
    void openRunsModallyAndDestroys_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Enter") << false;
        QTest::newRow("close box") << true;
    }
    void openRunsModallyAndDestroys() {
        QFETCH(bool, byCloseBox);
        Settings settings = Settings::Defaults();
        RecordingSound sound;
        // These turn null when their objects are destroyed, so they can be tested after Open
        // returns without touching a dead window.
        QPointer<About> seen;
        QPointer<QTimer> timer;
        WhileModal<About>([&] { About::Open(settings, sound, nullptr); },
                          [&](About* about) {
                              seen = about;
                              timer = about->findChild<QTimer*>(QStringLiteral("Timer1"));
                              QCOMPARE(about->pos(), CentredPosition(about));
                              QCOMPARE(FocusedName(), QStringLiteral("Command1"));
                              // Escape must leave the window open, although a QDialog closes on it
                              // by default.
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                              QVERIFY(about->isVisible());
                              if (byCloseBox) {
                                  about->close();
                              } else {
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              }
                              // Checked in here because WhileModal rejects a dialog that is still
                              // visible after this function, which would hide a key or close box
                              // that did nothing.
                              QVERIFY(!about->isVisible());
                          });
        QVERIFY(seen.isNull());
        // The timer must go with its window; one left running would carry the demo on with no
        // window open.
        QVERIFY(timer.isNull());
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"

// The cheat dialog: four seats whatever the player count, the levels it
// stores, and keys that act only on the focused control.

#include "IKASAMFM.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTestKit.h"

using namespace koroda;
using namespace koroda::testing;

namespace {
// Drives the cheat dialog through its real combos and buttons and checks what it writes into the
// caller's Settings. TwoPlayers supplies the starting values and, in several tests, the expected
// ones: its lists are indexed by seat from 1, entry 0 being a filler, and all four seats are
// filled although PlayerCount is 2. Combo, Name and Button find the controls by object name. Tests
// that send keys call ShowActive first, because the keys go to the widget that has the focus.
// Changes reach the Settings when OK is pressed, and Cancel leaves the levels alone and sets
// DialogCancelled.
Settings TwoPlayers() {
    Settings s = Settings::Defaults();
    s.PlayerCount = 2;
    s.PlayerName = {"", "太郎", "花子", "三郎", "四郎さん"};
    s.CheatLevel = {0, 1, 0, 4, 2};
    return s;
}

// Rows count from 1 like the seats, while the object names count from 0: row 3 is cmbIKASAMA_2.
QComboBox* Combo(QWidget* d, int row) {
    return d->findChild<QComboBox*>(QStringLiteral("cmbIKASAMA_%1").arg(row - 1));
}
QLabel* Name(QWidget* d, int row) {
    return d->findChild<QLabel*>(QStringLiteral("lblNAME_%1").arg(row - 1));
}
QPushButton* Button(QWidget* d, const char* name) {
    return d->findChild<QPushButton*>(name);
}
}  // namespace

class IkasamfmTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // The combo texts follow from the levels in TwoPlayers: seat 1 has level 1 and shows the
    // second item, seat 3 has level 4 and shows the fifth. The name labels take their size from
    // their text, so just their corners are fixed.
    void placement_data() {
        AddPlacementRows({
            {"Label5", 960, 480, 615, 255, "名前", kPGothic, 11.25},
            {"Label6", 2400, 480, 2055, 255, "イカサマの度合い", kPGothic, 11.25},
            {"lblNAME_0", 840, 1200, 900, 225, "太郎", kPGothic, 11.25, true},
            {"lblNAME_1", 840, 1800, 900, 225, "花子", kPGothic, 11.25, true},
            {"lblNAME_2", 840, 2400, 900, 225, "三郎", kPGothic, 11.25, true},
            {"lblNAME_3", 840, 3000, 900, 225, "四郎さん", kPGothic, 11.25, true},
            {"cmbIKASAMA_0", 2400, 1080, 2175, 345, "ほんの少々", kPGothic, 11.25},
            {"cmbIKASAMA_1", 2400, 1680, 2175, 345, "いんちきなし", kPGothic, 11.25},
            {"cmbIKASAMA_2", 2400, 2280, 2175, 345, "特大のいかさま", kPGothic, 11.25},
            {"cmbIKASAMA_3", 2400, 2880, 2175, 345, "まあまあ・・", kPGothic, 11.25},
            {"cmdOK", 960, 3720, 1215, 495, "OK(&O)", kPGothic, 11.25},
            {"cmdCANCEL", 2880, 3720, 1215, 495, "取消(&C)", kPGothic, 11.25},
        });
    }
    void placement() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        CheckPlacement(&dialog);
    }

    void window() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("イカサマ設定"));
        QCOMPARE(dialog.size(), QSize(Px(5070), Px(4635)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // Without a close button or system menu on the frame, the user is led to OK or Cancel,
        // which both say what becomes of the levels.
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        // The rules' red, as dark as it must be to read on a light window.
        for (const char* name : {"Label5", "Label6"}) {
            const QColor red =
                dialog.findChild<QLabel*>(name)->palette().color(QPalette::WindowText);
            QVERIFY2(red.hue() == 0 && red.saturation() == 255 && red.red() >= 200, name);
        }
        QStringList items;
        for (int k = 0; k < Combo(&dialog, 1)->count(); ++k)
            items << Combo(&dialog, 1)->itemText(k);
        // The order is part of the stored data: an item's index is the level written to Settings,
        // from 0 for fair dice to 4. Moving an item would change what saved levels mean.
        QCOMPARE(items, QStringList({"いんちきなし", "ほんの少々", "まあまあ・・", "かなりずるい",
                                     "特大のいかさま"}));
        // The field accepts typed text, so OK may meet a text that matches no item;
        // okStoresAllFourSeats covers that.
        QVERIFY(Combo(&dialog, 1)->isEditable());
        QVERIFY(!Button(&dialog, "cmdOK")->isDefault());
        QVERIFY(!Button(&dialog, "cmdCANCEL")->isDefault());
    }

    // With two players all four seats are listed; OK stores every combo by
    // its exact text, anything else as fair dice, and so does a level from
    // the file that is out of range.
    void okStoresAllFourSeats() {
        Settings s = TwoPlayers();
        // The list ends at level 4, so 7 lies above the range and -1 below it. Both must show as
        // the first item.
        s.CheatLevel = {0, 7, -1, 4, 2};
        IKASAMFM dialog(s);
        QCOMPARE(Name(&dialog, 3)->text(), QStringLiteral("三郎"));
        QCOMPARE(Name(&dialog, 4)->text(), QStringLiteral("四郎さん"));
        QCOMPARE(Combo(&dialog, 1)->currentText(), QStringLiteral("いんちきなし"));
        QCOMPARE(Combo(&dialog, 2)->currentText(), QStringLiteral("いんちきなし"));

        // This is just the beginning of the fifth item's text, so a match by prefix would store 4.
        // An exact match finds nothing and stores 0.
        Combo(&dialog, 3)->lineEdit()->setText(QStringLiteral("特大"));
        Combo(&dialog, 4)->setCurrentIndex(3);
        QTest::mouseClick(Button(&dialog, "cmdOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        Settings expected = TwoPlayers();
        // Seats 1 and 2 get 0 from the corrected display, seat 3 gets 0 for its unmatched text and
        // seat 4 gets 3 for its chosen index.
        expected.CheatLevel = {0, 0, 0, 0, 3};
        // Comparing the whole Settings also catches a change to any other field, such as the
        // player count or DialogCancelled.
        QVERIFY(s == expected);
    }

    void cancelKeepsLevels() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        // An unsaved change that Cancel has to drop: seat 1 must keep level 1 and not get 4.
        Combo(&dialog, 1)->setCurrentIndex(4);
        QTest::mouseClick(Button(&dialog, "cmdCANCEL"), Qt::LeftButton);
        Settings expected = TwoPlayers();
        // The cancel flag is the one difference allowed from the settings the dialog was given.
        expected.DialogCancelled = kTrue;
        QVERIFY(s == expected);
    }

    // No default or cancel button: Esc never closes the dialog, and Enter
    // presses a button only when that button has the focus.
    void keysActOnFocusedControlOnly() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        QVERIFY(ShowActive(&dialog));
        QCOMPARE(FocusedName(), QStringLiteral("cmdOK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());

        Combo(&dialog, 2)->setFocus();
        // Leaves a change waiting in seat 1 while seat 2 has the focus. If Enter reached OK from
        // there, CheatLevel[1] would become 2.
        Combo(&dialog, 1)->setCurrentIndex(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Key_Return is the main key and Key_Enter the one on the number pad; Qt reports them as
        // different keys, so both are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(s.CheatLevel[1], std::int16_t{1});
        // Enter in an editable combo box can add the typed text to its list. A sixth item would
        // have an index that is no level.
        QCOMPARE(Combo(&dialog, 2)->count(), 5);

        Button(&dialog, "cmdOK")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        // The waiting change from above is stored now that OK itself has the focus.
        QCOMPARE(s.CheatLevel[1], std::int16_t{2});
    }

    void enterOnCancelCancels() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        QVERIFY(ShowActive(&dialog));
        Button(&dialog, "cmdCANCEL")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(s.DialogCancelled, kTrue);
    }

    // A screen reader hears each level box by whose it is (on Linux through
    // the label it is the buddy of, since a combo box's name is its value).
    void levelBoxesNamedBySeat() {
        Settings s = TwoPlayers();
        // With an empty name the label falls back to the seat's number, here プレーヤー3, so that the
        // box is not announced without an owner.
        s.PlayerName[3] = "";
        IKASAMFM dialog(s);
        QVERIFY(ShowActive(&dialog));
        const QStringList expected{"太郎のイカサマの度合い", "花子のイカサマの度合い",
                                   "プレーヤー3のイカサマの度合い", "四郎さんのイカサマの度合い"};
        for (int row = 1; row <= 4; ++row) {
            const auto labels = QAccessible::queryAccessibleInterface(Combo(&dialog, row))
                                    ->relations(QAccessible::Label);
            // Exactly one label per box. The check also guards labels[0] below, since a failure
            // returns before the list is read.
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].first->text(QAccessible::Name), expected[row - 1]);
        }
    }

    void tabOrder() {
        Settings s = TwoPlayers();
        IKASAMFM dialog(s);
        QVERIFY(ShowActive(&dialog));
        // The focus starts on OK, so six presses pass through the six controls and end on OK
        // again. The name labels take no focus.
        QCOMPARE(TabCycle(6), QStringList({"cmdCANCEL", "cmbIKASAMA_0", "cmbIKASAMA_1",
                                           "cmbIKASAMA_2", "cmbIKASAMA_3", "cmdOK"}));
    }

    void openRunsModallyAndDestroys() {
        Settings s = TwoPlayers();
        QPointer<IKASAMFM> seen;
        WhileModal<IKASAMFM>([&] { IKASAMFM::Open(s, nullptr); },
                             [&](IKASAMFM* dialog) {
                                 seen = dialog;
                                 QCOMPARE(dialog->pos(), CentredPosition(dialog));
                                 Combo(dialog, 2)->setCurrentIndex(1);
                                 QTest::mouseClick(Button(dialog, "cmdOK"), Qt::LeftButton);
                             });
        // Open must destroy the dialog before it returns; the chosen level lives on in the
        // caller's Settings.
        QVERIFY(seen.isNull());
        QCOMPARE(s.CheatLevel[2], std::int16_t{1});
    }
};

QTEST_MAIN(IkasamfmTest)
#include "ikasamfm_test.moc"

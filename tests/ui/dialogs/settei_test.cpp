// The players dialog: what it shows when it opens, what each of its three
// buttons stores, its keys and Tab order, and the names it lets through.

#include "Settei.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include "DialogTestKit.h"
#include "KeepableName.h"
#include "SettingsFile.h"

using namespace koroda;
using namespace koroda::testing;

namespace {
// Slot 0 of each array is a filler, so a row number from 1 to 4 indexes its seat directly. Every
// row has its own name, kind and cheat level, so a value stored to or read from the wrong row
// makes a comparison fail. The player count stays as Defaults gives it, and tests that need a
// certain count at opening set it themselves.
Settings TwoPlayers() {
    Settings s = Settings::Defaults();
    s.PlayerName = {"", "太郎", "花子", "三郎", "四郎"};
    s.PlayKind = {0, Manual, AutoBold, AutoSteady, AutoNormal};
    s.CheatLevel = {0, 1, 2, 3, 4};
    s.SoundOn = kFalse;
    return s;
}

template <class W>
W* Get(QWidget* dialog, const QString& name) {
    // The lookup needs both the type and the object name to match. A miss ends the whole run with
    // the name printed, so callers can use the result without a null check.
    auto* w = dialog->findChild<W*>(name);
    if (!w) qFatal("no control named %s", qPrintable(name));
    return w;
}

QLineEdit* NameBox(QWidget* d, int row) {
    return Get<QLineEdit>(d, QStringLiteral("txtNAM%1").arg(row));
}
// Rows count from 1 but the combos' names count from 0: row 1 is cmbPLAY_0 and row 4 is cmbPLAY_3.
// The name boxes carry the row number itself.
QComboBox* PlayCombo(QWidget* d, int row) {
    return Get<QComboBox>(d, QStringLiteral("cmbPLAY_%1").arg(row - 1));
}
// Takes the number of players, not an index: 2 gives optNINZU_0 and 4 gives optNINZU_2.
QRadioButton* CountOption(QWidget* d, int players) {
    return Get<QRadioButton>(d, QStringLiteral("optNINZU_%1").arg(players - 2));
}
QPushButton* Button(QWidget* d, const char* name) {
    return Get<QPushButton>(d, QString::fromUtf8(name));
}

// Which of rows 1 to 4 are enabled: heading, name box and combo together.
QString EnabledRows(QWidget* d) {
    QString rows;
    for (int row = 1; row <= 4; ++row) {
        const bool heading = Get<QLabel>(d, QStringLiteral("Label%1").arg(row))->isEnabled();
        const bool name = NameBox(d, row)->isEnabled();
        const bool combo = PlayCombo(d, row)->isEnabled();
        // A row gives its own digit when all three controls are enabled, '-' when none is, and '?'
        // when they disagree. Two players thus read "12--", and a half-greyed row can match no
        // expected string.
        rows += heading && name && combo     ? QChar(u'1' + row - 1)
                : (heading || name || combo) ? u'?'
                                             : u'-';
    }
    return rows;
}

// Replaces the text in one step, without key events, so completion driven by typing plays no part.
// The combo must be editable, since lineEdit() is null otherwise.
void TypeOver(QComboBox* combo, const QString& text) {
    combo->lineEdit()->setText(text);
}

// Types into the field by keys, as a person would.
void TypeKeys(QComboBox* combo, const char* keys) {
    // The old text is selected first so that the first key replaces it instead of adding to it.
    // The dialog must already be the active window for the focus to take hold.
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), keys);
}
}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own Settings and its own dialog, so no test depends
// on what an earlier one stored.
class SetteiTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all the tests, so the substitutions are in place before the first dialog is
    // built.
    void initTestCase() { InstallFontSubstitutions(); }

    void placement_data() {
        // The texts expected for the name boxes and combos are those of TwoPlayers. Row 2, for
        // instance, holds AutoBold and so must read "AUTO-大胆". Changing that fixture means
        // changing these rows too.
        AddPlacementRows({
            {"Frame1", 840, 360, 3375, 735, "対戦人数", kPGothic, 11.25},
            {"optNINZU_0", 240, 360, 855, 270, "２人", kPGothic, 11.25},
            {"optNINZU_1", 1320, 360, 855, 270, "３人", kPGothic, 11.25},
            {"optNINZU_2", 2400, 360, 855, 270, "４人", kPGothic, 11.25},
            {"Label5", 1680, 1560, 615, 255, "名前", kPGothic, 11.25},
            {"Label7", 3480, 1560, 735, 255, "プレイ", kPGothic, 11.25},
            {"Label1", 360, 2040, 855, 255, "一人目", kPGothic, 9},
            {"Label2", 360, 2640, 855, 255, "二人目", kPGothic, 9},
            {"Label3", 360, 3240, 855, 255, "三人目", kPGothic, 9},
            {"Label4", 360, 3840, 855, 255, "四人目", kPGothic, 9},
            {"txtNAM1", 1320, 1920, 1695, 375, "太郎", kPGothic, 11.25},
            {"txtNAM2", 1320, 2520, 1695, 375, "花子", kPGothic, 11.25},
            {"txtNAM3", 1320, 3120, 1695, 375, "三郎", kPGothic, 11.25},
            {"txtNAM4", 1320, 3720, 1695, 375, "四郎", kPGothic, 11.25},
            {"cmbPLAY_0", 3240, 1920, 1695, 345, "手動", kPGothic, 11.25},
            {"cmbPLAY_1", 3240, 2520, 1695, 345, "AUTO-大胆", kPGothic, 11.25},
            {"cmbPLAY_2", 3240, 3120, 1695, 345, "AUTO-堅実", kPGothic, 11.25},
            {"cmbPLAY_3", 3240, 3720, 1695, 345, "AUTO-普通", kPGothic, 11.25},
            {"Command1", 600, 4560, 1215, 495, "ＯＫ(&O)", kPGothic, 11.25},
            {"cmdSHOKI", 2160, 4560, 1215, 495, "初期設定", kPGothic, 11.25},
            {"Command2", 3720, 4560, 1215, 495, "取消(&C)", kPGothic, 11.25},
        });
    }
    void placement() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        CheckPlacement(&dialog);
    }

    void window() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("プレーヤーの設定"));
        QCOMPARE(dialog.size(), QSize(Px(5565), Px(5370)));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // Without these hints the title bar asks for no close, system menu, minimize or maximize
        // control, so leaving goes through the dialog's own buttons and keys.
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                                    Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
            QVERIFY(!flags.testFlag(hint));
        }
        for (int row = 1; row <= 4; ++row) {
            QStringList items;
            for (int k = 0; k < PlayCombo(&dialog, row)->count(); ++k)
                items << PlayCombo(&dialog, row)->itemText(k);
            // The order matters as well as the texts, because other tests choose by index: 0 is
            // 手動, 1 AUTO-普通, 2 AUTO-堅実, 3 AUTO-大胆 and 4 AUTO-名人.
            QCOMPARE(items,
                     QStringList({"手動", "AUTO-普通", "AUTO-堅実", "AUTO-大胆", "AUTO-名人"}));
            QVERIFY(PlayCombo(&dialog, row)->isEditable());
        }
        QVERIFY(Button(&dialog, "Command1")->isDefault());
    }

    // The player count read at opening picks the option and the rows; a
    // count that is neither 2 nor 3 plays four.
    void playerCountAtOpening_data() {
        QTest::addColumn<int>("count");
        // Holds the player count of the option that must be checked, not the option's index. A
        // count of 0 or 7 therefore expects 4 here.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("rows");
        QTest::newRow("2") << 2 << 2 << "12--";
        QTest::newRow("3") << 3 << 3 << "123-";
        QTest::newRow("4") << 4 << 4 << "1234";
        QTest::newRow("0 from the file") << 0 << 4 << "1234";
        QTest::newRow("7 from the file") << 7 << 4 << "1234";
    }
    void playerCountAtOpening() {
        QFETCH(int, count);
        QFETCH(int, option);
        QFETCH(QString, rows);
        Settings s = TwoPlayers();
        s.PlayerCount = static_cast<std::int16_t>(count);
        Settei dialog(s);
        // All three options are looked at, so the test also fails if a second one is checked or
        // none is.
        for (int players = 2; players <= 4; ++players) {
            QCOMPARE(CountOption(&dialog, players)->isChecked(), players == option);
        }
        QCOMPARE(EnabledRows(&dialog), rows);
    }

    // Greyed rows keep showing their seat; choosing options moves the rows.
    void choosingPlayerCount() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        QCOMPARE(NameBox(&dialog, 3)->text(), QStringLiteral("三郎"));
        QCOMPARE(PlayCombo(&dialog, 4)->currentText(), QStringLiteral("AUTO-普通"));

        // A click goes to the middle of a widget unless told otherwise, and a radio button answers
        // only over its indicator and text. The point (8, 8) keeps the click near the left end,
        // where the indicator is.
        QTest::mouseClick(CountOption(&dialog, 3), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(EnabledRows(&dialog), QStringLiteral("123-"));
        QTest::mouseClick(CountOption(&dialog, 2), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(EnabledRows(&dialog), QStringLiteral("12--"));
        // Going from two straight to four shows that rows greyed earlier are enabled again.
        QTest::mouseClick(CountOption(&dialog, 4), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(EnabledRows(&dialog), QStringLiteral("1234"));
    }

    // OK stores every row, greyed ones included: names trimmed of blanks at
    // both ends, kinds by their exact text, anything else typed as Manual.
    void okStoresEveryRow() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        // TypeKeys below needs keyboard focus, which a widget gets only in an active window.
        QVERIFY(ShowActive(&dialog));
        NameBox(&dialog, 1)->setText(QStringLiteral("  山田 太郎 \t"));
        // These are ideographic spaces, which count as blanks for trimming just as ASCII ones do.
        NameBox(&dialog, 2)->setText(QStringLiteral("　花子　"));
        // A name of blanks alone is stored as an empty string; the old name does not come back.
        NameBox(&dialog, 3)->setText(QStringLiteral("   "));
        // The beginning of a kind's text is no kind: nothing completes it.
        TypeKeys(PlayCombo(&dialog, 1), "AUTO");
        QCOMPARE(PlayCombo(&dialog, 1)->currentText(), QStringLiteral("AUTO"));
        PlayCombo(&dialog, 2)->setCurrentIndex(2);
        // The blank at the end makes this differ from the kind's exact text, so it is stored as
        // Manual. Names are trimmed, but kinds are not.
        TypeOver(PlayCombo(&dialog, 3), QStringLiteral("AUTO-大胆 "));
        TypeOver(PlayCombo(&dialog, 4), QString());
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Starting from the fixture and comparing the whole structure also proves that OK leaves
        // the cheat levels, the sound setting and the player count as they were. Row 4's name,
        // which was not edited, must stay too.
        Settings expected = TwoPlayers();
        expected.PlayerName = {"", "山田 太郎", "花子", "", "四郎"};
        expected.PlayKind = {0, Manual, AutoSteady, Manual, Manual};
        QVERIFY(s == expected);
    }

    void okKeepsThreeOrFourPlayers() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        QTest::mouseClick(CountOption(&dialog, 3), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        // What is stored is the number of players, 3, and not the chosen option's index, 1.
        QCOMPARE(s.PlayerCount, std::int16_t{3});
    }

    // The defaults button drops what was typed and also clears the cheat
    // levels, which OK never touches.
    void defaultsButton() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        NameBox(&dialog, 1)->setText(QStringLiteral("誰か"));
        QTest::mouseClick(CountOption(&dialog, 3), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(Button(&dialog, "cmdSHOKI"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The button stores four players even though option 3 was chosen just before, and the
        // sound setting keeps the caller's kFalse. Everything else, the typed name included, must
        // equal Defaults.
        Settings expected = Settings::Defaults();
        expected.PlayerCount = 4;
        expected.SoundOn = kFalse;
        QVERIFY(s == expected);
    }

    // 名人 is a computer seat that KORODA.INI knows as AUTO-普通: the kind is
    // stored as 1 and the mark apart. A mark shows only on an AUTO-普通 seat.
    void meijinIsAutoNormalWithAMark() {
        Settings s = TwoPlayers();
        // Slot 0 is a filler here as well. Rows 1, 2 and 4 are marked, but rows 1 and 2 hold
        // Manual and AutoBold, so only row 4, an AutoNormal seat, opens as AUTO-名人.
        MeijinMarks meijin{false, true, true, false, true};
        Settei dialog(s, meijin);
        const QStringList shown{
            PlayCombo(&dialog, 1)->currentText(), PlayCombo(&dialog, 2)->currentText(),
            PlayCombo(&dialog, 3)->currentText(), PlayCombo(&dialog, 4)->currentText()};
        QCOMPARE(shown, QStringList({"手動", "AUTO-大胆", "AUTO-堅実", "AUTO-名人"}));

        // Row 1 gets 名人 from the list and row 2 by its typed text, and both must count. Row 4 goes
        // the other way, from 名人 to plain AUTO-普通, and must lose its mark.
        PlayCombo(&dialog, 1)->setCurrentIndex(4);
        TypeOver(PlayCombo(&dialog, 2), QStringLiteral("AUTO-名人"));
        PlayCombo(&dialog, 4)->setCurrentIndex(1);
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        // Rows 1, 2 and 4 all store AutoNormal, so the kinds alone cannot tell 名人 from AUTO-普通.
        // Only the marks compared next separate them.
        QCOMPARE(s.PlayKind,
                 (std::array<std::int16_t, 5>{0, AutoNormal, AutoNormal, AutoSteady, AutoNormal}));
        QCOMPARE(meijin, (MeijinMarks{false, true, true, false, false}));
    }

    // The defaults are the three temperaments; cancelling keeps every mark.
    void meijinMarksOnDefaultsAndCancel() {
        Settings s = TwoPlayers();
        MeijinMarks meijin{false, false, false, false, true};
        {
            Settei dialog(s, meijin);
            // Picking 名人 in row 1 would set a mark and change the kind if it were stored.
            // Cancelling must drop both, while row 4's existing mark stays.
            PlayCombo(&dialog, 1)->setCurrentIndex(4);
            QTest::mouseClick(Button(&dialog, "Command2"), Qt::LeftButton);
        }
        QCOMPARE(meijin, (MeijinMarks{false, false, false, false, true}));
        QCOMPARE(s.PlayKind[1], std::int16_t{Manual});
        Settei dialog(s, meijin);
        QTest::mouseClick(Button(&dialog, "cmdSHOKI"), Qt::LeftButton);
        // Row 4's mark survived the cancel above, so this shows that the defaults button itself
        // clears it.
        QCOMPARE(meijin, MeijinMarks{});
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("取消(&C)") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelChangesNothing() {
        QFETCH(bool, byEsc);
        Settings s = TwoPlayers();
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        QTest::mouseClick(CountOption(&dialog, 4), Qt::LeftButton, {}, QPoint(8, 8));
        NameBox(&dialog, 1)->setText(QStringLiteral("別人"));
        TypeOver(PlayCombo(&dialog, 1), QStringLiteral("AUTO-大胆"));
        // Focus goes to a name box so that Esc starts from an edit field, and has to reach the
        // dialog from there.
        NameBox(&dialog, 2)->setFocus();
        if (byEsc) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(Button(&dialog, "Command2"), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        Settings expected = TwoPlayers();
        // The cancelled flag is the one field that may differ. The new count, name and kind set
        // above must all be discarded.
        expected.DialogCancelled = kTrue;
        QVERIFY(s == expected);
    }

    // Enter anywhere but on another button confirms, as OK.
    void enterConfirms_data() {
        // Each row names a different sort of control, since a line edit, an editable combo and a
        // radio button each handle the Return key in their own way.
        QTest::addColumn<QString>("focus");
        QTest::newRow("name box") << "txtNAM2";
        QTest::newRow("play combo") << "cmbPLAY_1";
        QTest::newRow("option") << "optNINZU_0";
    }
    void enterConfirms() {
        QFETCH(QString, focus);
        Settings s = TwoPlayers();
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        // An edited name shows that Enter stores the values, and does not merely close the window
        // as accepted.
        NameBox(&dialog, 2)->setText(QStringLiteral("次郎"));
        dialog.findChild<QWidget*>(focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.PlayerName[2], std::string("次郎"));
        QCOMPARE(s.DialogCancelled, kFalse);
    }

    // Each box is heard by its row and meaning; the arrow keys move among
    // the seat counts, choosing as they go; the keypad's Enter confirms too.
    void screenReaderAndKeys() {
        Settings s = TwoPlayers();
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        const char* const rows[] = {"一人目", "二人目", "三人目", "四人目"};
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(NameBox(&dialog, row)->accessibleName(),
                     QString::fromUtf8(rows[row - 1]) + "の名前");
            // On Linux a combo box is named by its value; a screen reader
            // finds the meaning through the label it is the buddy of.
            QAccessibleInterface* combo =
                QAccessible::queryAccessibleInterface(PlayCombo(&dialog, row));
            // Each relation pairs an accessible object with the kind of relation. Exactly one
            // label is allowed, so the meaning is not announced twice.
            const auto labels = combo->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].first->text(QAccessible::Name),
                     QString::fromUtf8(rows[row - 1]) + "の種類");
        }
        // Right and Down step from two to three to four players, then Left and Up step back to
        // two. Both pairs of arrows are tried in both roles, and the rows must follow the choice
        // without a click.
        CountOption(&dialog, 2)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(FocusedName(), QStringLiteral("optNINZU_1"));
        QVERIFY(CountOption(&dialog, 3)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(FocusedName(), QStringLiteral("optNINZU_2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(FocusedName(), QStringLiteral("optNINZU_0"));
        QCOMPARE(EnabledRows(&dialog), QStringLiteral("12--"));
        PlayCombo(&dialog, 1)->setFocus();
        // The keypad's key is Key_Enter and not Key_Return, so it needs a check of its own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void focusAndTabOrder_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("visits");
        // Each list begins with the stop after Command1, where focus starts, and ends on Command1
        // again. Greyed rows are skipped, and the option group is a single stop, at its checked
        // button. Each further player adds a name box and a combo, giving 8, 10 and 12 stops.
        QTest::newRow("two players")
            << 2 << QStringList{"Command2",  "txtNAM1",   "txtNAM2",  "optNINZU_0",
                                "cmbPLAY_0", "cmbPLAY_1", "cmdSHOKI", "Command1"};
        QTest::newRow("three players")
            << 3 << QStringList{"Command2",  "txtNAM1",   "txtNAM2",   "txtNAM3",  "optNINZU_1",
                                "cmbPLAY_0", "cmbPLAY_1", "cmbPLAY_2", "cmdSHOKI", "Command1"};
        QTest::newRow("four players")
            << 4 << QStringList{"Command2",  "txtNAM1",    "txtNAM2",   "txtNAM3",
                                "txtNAM4",   "optNINZU_2", "cmbPLAY_0", "cmbPLAY_1",
                                "cmbPLAY_2", "cmbPLAY_3",  "cmdSHOKI",  "Command1"};
    }
    void focusAndTabOrder() {
        QFETCH(int, count);
        QFETCH(QStringList, visits);
        Settings s = TwoPlayers();
        s.PlayerCount = static_cast<std::int16_t>(count);
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        QCOMPARE(FocusedName(), QStringLiteral("Command1"));
        // Asking for exactly as many stops as are listed makes the last one prove that the cycle
        // closes.
        QCOMPARE(TabCycle(static_cast<int>(visits.size())), visits);
    }

    // Open builds the dialog afresh, centred, runs it modally and destroys it.
    void openRunsModallyAndDestroys() {
        Settings s = TwoPlayers();
        s.PlayerCount = 3;
        // A QPointer turns null when its object is destroyed, which lets the test check for that
        // after Open has returned.
        QPointer<Settei> seen;
        MeijinMarks meijin{};
        // The first function blocks while the dialog is open, and the second works on the dialog
        // meanwhile. The second must close it, or Open would not return.
        WhileModal<Settei>([&] { Settei::Open(s, meijin, nullptr); },
                           [&](Settei* dialog) {
                               seen = dialog;
                               QCOMPARE(dialog->pos(), CentredPosition(dialog));
                               QCOMPARE(EnabledRows(dialog), QStringLiteral("123-"));
                               QTest::mouseClick(Button(dialog, "Command2"), Qt::LeftButton);
                           });
        QVERIFY(seen.isNull());
        QCOMPARE(s.DialogCancelled, kTrue);
    }

    // Names that the settings file cannot hold as typed: a character that an
    // input method types where the code page holds a look-alike becomes that
    // look-alike; any other such character is dropped, and a note by the box
    // says which.
    void keepableNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepable");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("note");
        // Leaving out the note means that no tooltip may appear.
        auto row = [](const char* name, const QString& text, bool keepable, const QString& kept,
                      const QString& note = {}) {
            QTest::newRow(name) << text << keepable << kept << note;
        };
        row("kanji and kana", QStringLiteral("捨鉢一八ちゃん"), true,
            QStringLiteral("捨鉢一八ちゃん"));
        row("tilde of code page 932", QStringLiteral("あ～"), true, QStringLiteral("あ～"));
        row("NEC extension", QStringLiteral("①髙"), true, QStringLiteral("①髙"));
        row("half-width katakana", QStringLiteral("ｺﾛﾀﾞ"), true, QStringLiteral("ｺﾛﾀﾞ"));
        row("ideographic space", QStringLiteral("山田　太郎"), true, QStringLiteral("山田　太郎"));
        // Eight characters go in and eight come out, so nothing is dropped and no note is due. The
        // text still counts as not keepable, because it changes.
        row("input methods' look-alikes", QStringLiteral("あ〜−‖¢£¬—"), false,
            QStringLiteral("あ～－∥￠￡￢―"));
        row("hangul", QStringLiteral("한"), false, QString(), QStringLiteral("「한」"));
        // The emoji takes two UTF-16 units but is one character. It must be dropped whole, and the
        // note must name it whole.
        row("emoji", QStringLiteral("A😀B"), false, QStringLiteral("AB"), QStringLiteral("「😀」"));
        row("yen sign", QStringLiteral("¥"), false, QString(), QStringLiteral("「¥」"));
        // A control character has no visible form to quote, so the note names the group instead.
        row("tab", QStringLiteral("a\tb"), false, QStringLiteral("ab"), QStringLiteral("制御文字"));
        row("line feed", QStringLiteral("a\nb"), false, QStringLiteral("ab"),
            QStringLiteral("制御文字"));
        row("escape", QStringLiteral("\x1b"), false, QString(), QStringLiteral("制御文字"));
    }
    void keepableNames() {
        QFETCH(QString, text);
        QFETCH(bool, keepable);
        QFETCH(QString, kept);
        QFETCH(QString, note);
        // The check is tested on its own first, then the same text goes through a real name box by
        // two routes.
        QCOMPARE(IsKeepableName(text), keepable);

        // Through the name box, both by the input method and by pasting.
        Settings s = TwoPlayers();
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        QLineEdit* box = NameBox(&dialog, 1);
        const auto checkNote = [&] {
            if (note.isEmpty()) {
                QVERIFY(!QToolTip::isVisible());
            } else {
                // The tooltip may come up a little later, so this waits for it instead of testing
                // once.
                QTRY_VERIFY(QToolTip::isVisible());
                QVERIFY2(QToolTip::text().contains(note), qPrintable(QToolTip::text()));
                QVERIFY(QToolTip::text().contains(QStringLiteral("名前に使えません")));
            }
            // Hiding may also take a moment. Waiting until the tooltip is gone keeps the note from
            // the input method from being taken for the note from the paste.
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
        };
        box->setFocus();
        // With the cursor at the end, the committed text must follow "太郎": committing "A😀B" gives
        // "太郎AB".
        box->end(false);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->text(), "太郎" + kept);
        checkNote();

        box->setText(QStringLiteral("花"));
        // Pasting in front of existing text shows that the cursor moves by what was kept, not by
        // what was pasted. "A😀B" gives "AB花" with the cursor at 2.
        box->home(false);
        QGuiApplication::clipboard()->setText(text);
        box->paste();
        QCOMPARE(box->text(), kept + "花");
        // The cursor stands after what was kept of the paste.
        QCOMPARE(box->cursorPosition(), kept.size());
        checkNote();
    }

    // A name that came from the file with a character the boxes refuse can
    // still be edited, and goes back unchanged.
    void nameFromFileStaysEditable() {
        Settings s = TwoPlayers();
        // Hangul is dropped when typed or pasted, yet here it is already in the box. The edit must
        // leave it alone, and the typed "2" must be accepted beside it.
        s.PlayerName[1] = "김 太郎";
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        QLineEdit* box = NameBox(&dialog, 1);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "2");
        QCOMPARE(box->text(), QStringLiteral("김 太郎2"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(s.PlayerName[1], std::string("김 太郎2"));
    }

    // A name longer than its box is shown from its start, in every row; the
    // box scrolls to where its cursor is.
    void longNameShowsItsStart() {
        Settings s = TwoPlayers();
        s.PlayerName = {"", "<i>太郎</i> & Co_ggg", "花子花子花子花子花子花子", "三郎",
                        "ABCDEFGHIJKLMNOP"};
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        // Row 3 is left out because its name is short enough to fit.
        for (int row : {1, 2, 4}) {
            QLineEdit* box = NameBox(&dialog, row);
            // Makes sure the name really is wider than the box, since the cursor check would
            // otherwise say nothing about long names.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) > box->width(),
                     qPrintable(box->text()));
            // QLineEdit::setText leaves the cursor at the end, which would scroll a long name to
            // its tail. The cursor has to be put back to 0 for the start to show.
            QCOMPARE(box->cursorPosition(), 0);
        }
    }

    // A name the dialog did not change goes back to the file byte for byte,
    // however the game shows it; an edited name is encoded afresh.
    void untouchedNamesKeepTheirBytes() {
        // The names are the third to sixth lines. Rows 2 and 4 hold the same two bytes, ED 40, so
        // editing only row 4 sets an untouched name and an edited one side by side.
        const QByteArray file =
            "-1\r\n4\r\na\tb\r\n\xed\x40\r\nx\x80\r\n\xed\x40\r\n"
            "0\r\n1\r\n2\r\n3\r\n0\r\n0\r\n0\r\n0\r\n";
        Settings s = ParseSettings(file);
        Settei dialog(s);
        QVERIFY(ShowActive(&dialog));
        // The tab is shown as "?". Encoding the shown text again would write that question mark to
        // the file, so an untouched row has to keep its original bytes.
        QCOMPARE(NameBox(&dialog, 1)->text(), QStringLiteral("a?b"));
        QLineEdit* box = NameBox(&dialog, 4);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "2");
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        // Row 2 keeps ED 40, while the edited row 4 becomes FA 5C, the other code that code page
        // 932 has for the same character. The literal is split before "2" because a hex escape
        // would otherwise take that digit in.
        QCOMPARE(FormatSettings(s), QByteArray("-1\r\n4\r\na\tb\r\n\xed\x40\r\nx\x80\r\n\xfa\x5c"
                                               "2\r\n0\r\n1\r\n2\r\n3\r\n0\r\n0\r\n0\r\n0\r\n"));
    }

    void trimming_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ASCII blanks") << QStringLiteral("  a b  ") << QStringLiteral("a b");
        QTest::newRow("tabs") << QStringLiteral("\ta\t") << QStringLiteral("a");
        // Only the ends are trimmed, so the ideographic space between the two parts of the name
        // stays.
        QTest::newRow("ideographic spaces")
            << QStringLiteral("　山田　太郎　") << QStringLiteral("山田　太郎");
        QTest::newRow("blanks only") << QStringLiteral(" 　\t ") << QString();
        QTest::newRow("no-break space stays")
            << QStringLiteral("\u00a0a") << QStringLiteral("\u00a0a");
    }
    void trimming() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(TrimName(typed), stored);
    }
};

// Supplies main with the application object that widgets need. The .moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file,
// after the class.
QTEST_MAIN(SetteiTest)
#include "settei_test.moc"

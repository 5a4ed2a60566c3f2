// The windows as a window manager shows them: run by run-on-display.sh on
// a display of its own of 1024x768, the smallest screen players have, with
// openbox putting frames around the windows. What is checked is what openbox
// reads and draws: the title and the hints each window sets, the window it
// belongs to, the actions openbox allows, and the frame on the screen.

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "Controls.h"
#include "Fonts.h"
#include "ProgramIdentity.h"
#include "SEISEKI.h"
#include "SettingsFile.h"
#include "TableFixture.h"
#include "X11Probe.h"

using namespace koroda;
using namespace koroda::testing::x11;

namespace {

// The title as the window manager reads it, and as it shows it when it
// shows something else (openbox adds a number to a repeated title there).
QString WmName(const QWidget* w) {
    return QString::fromUtf8(Property(WindowOf(w), "_NET_WM_NAME"));
}
QString VisibleName(const QWidget* w) {
    return QString::fromUtf8(Property(WindowOf(w), "_NET_WM_VISIBLE_NAME"));
}

QString Where(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Runs `check` on the modal window titled `caption` once `open` shows it,
// then closes it.
void WhileModal(const QString& caption, const std::function<void()>& open,
                const std::function<void(QWidget*)>& check) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            modal = QApplication::activeModalWidget();
            return modal && modal->windowTitle() == caption;
        });
        if (opened) {
            checked = true;
            check(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        }
    });
    open();
    QVERIFY2(checked, qPrintable(caption + ": no modal window opened"));
}

StatisticsTable OneName() {
    NameStatistics you;
    you.games = 1;
    you.rounds = 3;
    return {{"あなた", you}};
}

// The players dialog, the cheat dialog and the score history window from
// the table's menus, and the about window.
void OpenPlayers(MAINFORM& w) {
    w.PlayersCommand();
}
void OpenCheat(MAINFORM& w) {
    w.CheatCommand();
}
void OpenScoreHistory(MAINFORM& w) {
    w.ScoreHistoryCommand();
}
void OpenAbout(MAINFORM& w) {
    w.AboutCommand();
}

}  // namespace

class WindowManagerTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        IdentifyProgram();
        GiveProgramItsIcon();
        if (!WindowManagerRuns()) {
            QSKIP("no window manager on this display: run me through run-on-display.sh --openbox");
        }
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void windowsAreTitledAndPlacedAsTheWindowManagerShowsThem_data();
    void windowsAreTitledAndPlacedAsTheWindowManagerShowsThem();
    void framesOfferOnlyWhatTheRulesDraw_data();
    void framesOfferOnlyWhatTheRulesDraw();
    void aModalWindowMinimisedComesBackWithTheTable();

  private:
    // The title bar as openbox draws it, with the packaged configuration:
    // a bold 8-point title, and beside it the window's icon and up to three
    // buttons; with their margins they take about six times the bar's
    // height (a message box 224 pixels wide shows "Congratulation!" whole,
    // one of 193 cuts it).
    static void CheckTitleFits(const QWidget* w, const QString& caption) {
        QFont font(QStringLiteral("Sans"));
        font.setPointSizeF(8);
        font.setBold(true);
        const QRect frame = FrameOnScreen(w);
        const int barHeight = w->geometry().top() - w->frameGeometry().top();
        const int needed = QFontMetrics(font).horizontalAdvance(caption) + 6 * barHeight;
        QVERIFY2(frame.width() >= needed,
                 qPrintable(QStringLiteral("%1: frame %2 wide, title needs %3")
                                .arg(caption)
                                .arg(frame.width())
                                .arg(needed)));
    }

    void CheckShown(QWidget* w, const QString& caption) {
        const bool messageBox = qobject_cast<QMessageBox*>(w) != nullptr;
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY2(Framed(w), qPrintable(caption + ": no frame"));
        QTRY_COMPARE(WmName(w), caption);
        const QString visible = VisibleName(w);
        QVERIFY2(visible.isEmpty() || visible == caption, qPrintable(visible));
        CheckTitleFits(w, WmName(w));
        // Every window lies on the screen whole, frame included.
        const QRect screen = w->screen()->geometry();
        QTRY_VERIFY2(screen.contains(FrameOnScreen(w)),
                     qPrintable(caption + ": frame at " + Where(FrameOnScreen(w))));
        MAINFORM& table = Window();
        if (w == &table) {
            // The table centres itself on the screen by its outer size.
            QTRY_VERIFY2(std::abs(FrameOnScreen(w).center().x() - screen.center().x()) <= 1 &&
                             std::abs(FrameOnScreen(w).center().y() - screen.center().y()) <= 1,
                         qPrintable(caption + ": frame at " + Where(FrameOnScreen(w))));
            return;
        }
        // Every other window belongs to the table, so that a window manager
        // (or a Wayland compositor) keeps it over the table and may place
        // it there.
        QCOMPARE(TransientFor(w), WindowOf(&table));
        // A message box stands centred on the table, frame on frame; a
        // window of the game centres itself on the screen.
        const QPoint centre = messageBox ? FrameOnScreen(&table).center() : screen.center();
        QTRY_VERIFY2(
            std::abs(FrameOnScreen(w).center().x() - centre.x()) <= (messageBox ? 2 : 1) &&
                std::abs(FrameOnScreen(w).center().y() - centre.y()) <= (messageBox ? 2 : 1),
            qPrintable(QStringLiteral("%1: frame at %2, centred on %3,%4")
                           .arg(caption, Where(FrameOnScreen(w)))
                           .arg(centre.x())
                           .arg(centre.y())));
    }
};

void WindowManagerTest::windowsAreTitledAndPlacedAsTheWindowManagerShowsThem_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::function<void(MAINFORM&)>>("open");
    auto row = [](const char* caption, std::function<void(MAINFORM&)> open) {
        QTest::newRow(caption) << QString::fromUtf8(caption) << open;
    };
    row("Koroda Dice for Windows95", {});
    row("プレーヤーの設定", OpenPlayers);
    row("イカサマ設定", OpenCheat);
    row("総得点の表示", OpenScoreHistory);
    row("バージョン情報", OpenAbout);
    row("成績", [](MAINFORM& w) { w.StatisticsCommand(); });
    row("注意", [](MAINFORM& w) {
        w.table().Inform("500点以上ないとスタートできません。", Icon::Information, "注意");
    });
    row("警告！", [](MAINFORM& w) {
        w.table().Inform("てめー、いかさましてるな！\n\n死んでもらいます！", Icon::Exclamation,
                         "警告！");
    });
    row("Congratulation!", [](MAINFORM& w) {
        w.table().Inform("あなたが上がりです。", Icon::Exclamation, "Congratulation!");
    });
    row("第 1回戦　終了", [](MAINFORM& w) {
        w.table().AskYesNo("\nあなたが勝ちました。\n\n勝ち点： 2000点\n続けますか？",
                           "第 1回戦　終了");
    });
    // A text too wide for one line is wrapped as the box is shown, which
    // changes its size: it is still centred once it is framed.
    row("設定を保存できません", [](MAINFORM& w) {
        controls::ShowMessage(&w, QMessageBox::Warning, QString::fromUtf8(kSettingsNotSavedTitle),
                              QString(QStringLiteral("保存できません。")).repeated(12));
    });
    // Asked from the statistics window, over the table all the same.
    row("成績のリセット", [](MAINFORM& w) {
        const StatisticsTable table = OneName();
        SEISEKI statistics(table, {}, &w);
        statistics.show();
        statistics.findChild<QPushButton*>("cmdRESET")->click();
    });
}

void WindowManagerTest::windowsAreTitledAndPlacedAsTheWindowManagerShowsThem() {
    QFETCH(QString, caption);
    QFETCH(std::function<void(MAINFORM&)>, open);
    MAINFORM& table = Window();
    if (!open) {
        CheckShown(&table, caption);
        return;
    }
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTRY_VERIFY(Framed(&table));
    WhileModal(
        caption, [&] { open(table); }, [&](QWidget* w) { CheckShown(w, caption); });
}

void WindowManagerTest::framesOfferOnlyWhatTheRulesDraw_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::function<void(MAINFORM&)>>("open");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("players") << QString("プレーヤーの設定")
                             << std::function<void(MAINFORM&)>(OpenPlayers) << false;
    QTest::newRow("cheat") << QString("イカサマ設定") << std::function<void(MAINFORM&)>(OpenCheat)
                           << false;
    QTest::newRow("score history")
        << QString("総得点の表示") << std::function<void(MAINFORM&)>(OpenScoreHistory) << false;
    QTest::newRow("about") << QString("バージョン情報") << std::function<void(MAINFORM&)>(OpenAbout)
                           << true;
}

// What a window asks of the window manager, and what openbox grants: none of
// the four can be minimised, maximised or resized; the about window alone
// asks for a close box and a system menu. openbox keeps a close box and a
// minimise button on every window that has a title, whatever it asks; the
// others (mutter, KWin, xfwm4) follow the hints.
void WindowManagerTest::framesOfferOnlyWhatTheRulesDraw() {
    QFETCH(QString, caption);
    QFETCH(std::function<void(MAINFORM&)>, open);
    QFETCH(bool, closeBox);
    MAINFORM& table = Window();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The table has the ordinary frame.
    QTRY_VERIFY(AllowedActions(&table).contains("MAXIMIZE_HORZ"));
    QVERIFY(AllowedActions(&table).contains("MINIMIZE"));
    QVERIFY(AllowedActions(&table).contains("CLOSE"));
    QVERIFY(MotifHintsOf(&table).Asks(MotifHints::kFuncClose));
    QVERIFY(MotifHintsOf(&table).Asks(MotifHints::kFuncMinimize));

    WhileModal(
        caption, [&] { open(table); },
        [&](QWidget* w) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTRY_VERIFY(Framed(w));
            const MotifHints hints = MotifHintsOf(w);
            QVERIFY2(hints.present, qPrintable(caption));
            QCOMPARE(hints.Asks(MotifHints::kFuncClose), closeBox);
            QVERIFY(!hints.Asks(MotifHints::kFuncMinimize));
            QVERIFY(!hints.Asks(MotifHints::kFuncMaximize));
            QVERIFY(hints.Asks(MotifHints::kFuncMove));
            if (hints.flags & MotifHints::kDecorations) {
                QCOMPARE(hints.Decorated(MotifHints::kDecorMenu), closeBox);
                QVERIFY(!hints.Decorated(MotifHints::kDecorMinimize));
                QVERIFY(!hints.Decorated(MotifHints::kDecorMaximize));
            }
            const QSet<QString> allowed = AllowedActions(w);
            QVERIFY2(!allowed.contains("MAXIMIZE_HORZ") && !allowed.contains("MAXIMIZE_VERT") &&
                         !allowed.contains("RESIZE"),
                     qPrintable(caption + ": " + QStringList(allowed.values()).join(' ')));
        });
}

// openbox minimises a dialog, and the table it belongs to with it, though
// the dialog asks for no minimise button. Nothing would bring either back
// on a desktop without a taskbar: the dialog comes back at once, and the
// table with it.
void WindowManagerTest::aModalWindowMinimisedComesBackWithTheTable() {
    MAINFORM& table = Window();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTRY_VERIFY(Framed(&table));
    using Open = void (*)(MAINFORM&);
    const std::pair<QString, Open> windows[] = {{"プレーヤーの設定", OpenPlayers},
                                                {"バージョン情報", OpenAbout}};
    for (const auto& [caption, open] : windows) {
        WhileModal(
            caption, [&, open = open] { open(table); },
            [&, caption = caption](QWidget* w) {
                QVERIFY(QTest::qWaitForWindowExposed(w));
                QTRY_COMPARE(WmState(w), 1);
                int minimised = 0;
                struct Watch : QObject {
                    int* count;
                    explicit Watch(int* c) : count(c) {}
                    bool eventFilter(QObject* o, QEvent* e) override {
                        if (e->type() == QEvent::WindowStateChange &&
                            (static_cast<QWidget*>(o)->windowState() & Qt::WindowMinimized))
                            ++*count;
                        return false;
                    }
                } watch(&minimised);
                w->installEventFilter(&watch);
                AskToMinimise(w);
                // A window manager on a busy machine may take seconds to
                // iconify and map again: the waits are long, the test is
                // quick when it is quick.
                constexpr int kWmMs = 20000;
                QTRY_VERIFY2_WITH_TIMEOUT(minimised > 0, qPrintable(caption + ": never minimised"),
                                          kWmMs);
                QTRY_VERIFY_WITH_TIMEOUT(!(w->windowState() & Qt::WindowMinimized), kWmMs);
                QTRY_COMPARE_WITH_TIMEOUT(WmState(w), 1, kWmMs);
                QTRY_COMPARE_WITH_TIMEOUT(WmState(&table), 1, kWmMs);
                QVERIFY(w->isVisible());
                QTRY_VERIFY(QTest::qWaitForWindowExposed(w));
                w->removeEventFilter(&watch);
            });
    }
}

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"

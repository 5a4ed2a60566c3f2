// The windows as a window manager shows them: run by run-on-display.sh on
// a display of its own, with openbox putting frames around the windows. What
// is checked is what openbox reads and draws: the title property, and the
// frame window on the screen.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Fonts.h"
#include "ProgramIdentity.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
    auto cookie = xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

QByteArray Property(xcb_window_t window, const char* name) {
    auto cookie =
        xcb_get_property(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

xcb_window_t WindowOf(const QWidget* w) {
    return static_cast<xcb_window_t>(w->winId());
}

// The title as the window manager reads it, and as it shows it when it
// shows something else (openbox adds a number to a repeated title there).
QString WmName(const QWidget* w) {
    return QString::fromUtf8(Property(WindowOf(w), "_NET_WM_NAME"));
}
QString VisibleName(const QWidget* w) {
    return QString::fromUtf8(Property(WindowOf(w), "_NET_WM_VISIBLE_NAME"));
}

// The outermost window that holds the client: the frame drawn around it.
QRect FrameOnScreen(const QWidget* w) {
    xcb_window_t window = WindowOf(w);
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), window), nullptr),
            &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        window = tree->parent;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), nullptr),
        &std::free);
    if (!geometry) return {};
    const int border = geometry->border_width;
    // Device pixels; the test display has a scale of 1.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

bool Framed(const QWidget* w) {
    const QRect frame = FrameOnScreen(w);
    return frame.isValid() && frame.size() != w->size();
}

// Runs `check` on the modal window that `open` shows, then closes it.
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = nullptr;
        const bool opened =
            QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; });
        if (opened) {
            checked = true;
            check(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        }
    });
    open();
    QVERIFY2(checked, "no modal window opened");
}

}  // namespace

class WindowManagerTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        IdentifyProgram();
        if (!Connection() || Property(Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty()) {
            QSKIP("no window manager on this display: run me through run-on-display.sh --openbox");
        }
    }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void windowsAreTitledAndCentredAsTheWindowManagerShowsThem_data();
    void windowsAreTitledAndCentredAsTheWindowManagerShowsThem();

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

    static void CheckShown(QWidget* w, const QString& caption) {
        const bool messageBox = qobject_cast<QMessageBox*>(w) != nullptr;
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY2(Framed(w), qPrintable(caption + ": no frame"));
        QTRY_COMPARE(WmName(w), caption);
        const QString visible = VisibleName(w);
        QVERIFY2(visible.isEmpty() || visible == caption, qPrintable(visible));
        CheckTitleFits(w, WmName(w));
        // A window of the game centres itself by its outer size, frame
        // included; a message box stands over the window it belongs to.
        if (messageBox) return;
        const QRect screen = w->screen()->geometry();
        QTRY_VERIFY2(std::abs(FrameOnScreen(w).center().x() - screen.center().x()) <= 1 &&
                         std::abs(FrameOnScreen(w).center().y() - screen.center().y()) <= 1,
                     qPrintable(QStringLiteral("%1: frame at %2,%3 %4x%5")
                                    .arg(caption)
                                    .arg(FrameOnScreen(w).x())
                                    .arg(FrameOnScreen(w).y())
                                    .arg(FrameOnScreen(w).width())
                                    .arg(FrameOnScreen(w).height())));
    }
};

void WindowManagerTest::windowsAreTitledAndCentredAsTheWindowManagerShowsThem_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::function<void(MAINFORM&)>>("open");
    auto row = [](const char* caption, std::function<void(MAINFORM&)> open) {
        QTest::newRow(caption) << QString::fromUtf8(caption) << open;
    };
    row("Koroda Dice for Windows95", {});
    row("プレーヤーの設定", [](MAINFORM& w) { w.PlayersCommand(); });
    row("イカサマ設定", [](MAINFORM& w) { w.CheatCommand(); });
    row("総得点の表示", [](MAINFORM& w) { w.ScoreHistoryCommand(); });
    row("バージョン情報", [](MAINFORM& w) { w.AboutCommand(); });
    row("注意", [](MAINFORM& w) {
        w.Inform("500点以上ないとスタートできません。", Icon::Information, "注意");
    });
    row("警告！", [](MAINFORM& w) {
        w.Inform("てめー、いかさましてるな！\n\n死んでもらいます！", Icon::Exclamation, "警告！");
    });
    row("Congratulation!", [](MAINFORM& w) {
        w.Inform("あなたが上がりです。", Icon::Exclamation, "Congratulation!");
    });
    row("第 1回戦　終了", [](MAINFORM& w) {
        w.AskYesNo("\nあなたが勝ちました。\n\n勝ち点： 2000点\n続けますか？", "第 1回戦　終了");
    });
}

void WindowManagerTest::windowsAreTitledAndCentredAsTheWindowManagerShowsThem() {
    QFETCH(QString, caption);
    QFETCH(std::function<void(MAINFORM&)>, open);
    MAINFORM& table = Window();
    if (!open) {
        CheckShown(&table, caption);
        return;
    }
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTRY_VERIFY(Framed(&table));
    WhileModal([&] { open(table); }, [&](QWidget* w) { CheckShown(w, caption); });
}

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"

#pragma once
// What the dialog tests share: the place, caption and font each control
// should have, the focus as the user sees it, and a window's Tab cycle.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "Fonts.h"
#include "Twips.h"

namespace koroda::testing {

// Rows of a placement table: a control, where it stands in twips, its
// caption or text, and its font.
struct Placement {
    const char* name;
    int left, top, width, height;
    const char* text;
    const char* family;
    double points;
    bool sizesItself = false;
};

inline int PixelSize(double points) {
    return UiFont(kPGothic, points).pixelSize();
}

inline QString CaptionOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return {};
}

inline void AddPlacementRows(std::initializer_list<Placement> rows) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("sizesItself");
    for (const Placement& r : rows) {
        QTest::newRow(r.name) << QString::fromUtf8(r.name)
                              << QRect(r.left, r.top, r.width, r.height)
                              << (r.text ? QString::fromUtf8(r.text) : QString())
                              << QString::fromUtf8(r.family) << PixelSize(r.points)
                              << r.sizesItself;
    }
}

// Checks the current row of a placement table against the window's control.
// `shift` moves the expected place by whole pixels.
inline void CheckPlacement(QWidget* window, QPoint shift = {}) {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, sizesItself);
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable("no control named " + name));
    const QRect expected =
        TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()).translated(shift);
    if (sizesItself) {
        // Its corner stays; its size follows its text.
        QCOMPARE(control->pos(), expected.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else if (qobject_cast<QLabel*>(control) && control->height() > expected.height()) {
        // A label grows downwards, and only as far as a line of its font
        // needs, where the font's characters are taller than the label.
        QCOMPARE(control->pos(), expected.topLeft());
        QCOMPARE(control->width(), expected.width());
        QVERIFY(control->height() <= QFontMetrics(control->font()).height());
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    if (!text.isNull()) QCOMPARE(CaptionOf(control), text);
    // The face the game gives that name.
    QCOMPARE(control->font().family(), UiFont(family.toUtf8().constData(), 9).family());
    QCOMPARE(control->font().pixelSize(), pixelSize);
}

// The control that has the focus, an editable combo standing for its field.
inline QWidget* FocusedControl() {
    QWidget* w = QApplication::focusWidget();
    if (w && qobject_cast<QComboBox*>(w->parentWidget())) return w->parentWidget();
    return w;
}

inline QString FocusedName() {
    QWidget* w = FocusedControl();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Shows the window and waits until it has the keyboard.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The names that the focus visits with `presses` Tab presses.
inline QStringList TabCycle(int presses) {
    QStringList names;
    for (int k = 0; k < presses; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << FocusedName();
    }
    return names;
}

// Where CentreOnScreen puts a window of this size before its first showing.
inline QPoint CentredPosition(const QWidget* window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.x() + (screen.width() - window->width()) / 2,
            screen.y() + (screen.height() - window->height()) / 2};
}

// Runs `act` on the modal window once `open` has shown it and it has the
// keyboard; `open` returns when the window has closed.
template <class Window>
void WhileModal(const std::function<void()>& open, const std::function<void(Window*)>& act) {
    bool acted = false;
    bool active = false;
    QTimer::singleShot(0, [&] {
        acted = true;
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<Window*>(modal);
        active = window && QTest::qWaitForWindowActive(window);
        if (active) act(window);
        // A check that failed inside `act` returns early: close the window
        // rather than leave the test waiting on it.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
            dialog->done(QDialog::Rejected);
        }
    });
    open();
    QVERIFY2(acted && active, "the window did not open modally and active");
}

}  // namespace koroda::testing

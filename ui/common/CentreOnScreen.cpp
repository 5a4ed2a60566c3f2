#include "CentreOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace koroda {

namespace {

QPoint CentredCorner(const QRect& area, const QSize& outer) {
    return {area.x() + (area.width() - outer.width()) / 2,
            area.y() + (area.height() - outer.height()) / 2};
}

QRect ScreenArea(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// The frame around a window that is already on the screen, or none.
QMargins FrameOf(const QWidget* window) {
    if (!window || !window->isVisible()) return {};
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// A window manager puts its frame around a window only once the window is
// shown, so before the first showing its outer size is a guess. When the
// window first appears on the screen, its frame is known: this puts the
// window where its outer size says it belongs, unless it stands there
// already or the window manager has placed it elsewhere by a rule of its own.
class RecentreWhenFramed : public QObject {
  public:
    RecentreWhenFramed(QWidget* window, QPoint placedAt, QSize guessedOuter)
        : QObject(window), m_window(window), m_placedAt(placedAt), m_guessedOuter(guessedOuter) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::Show && m_window->windowHandle()) {
                m_window->windowHandle()->installEventFilter(this);
            } else if (event->type() == QEvent::Hide) {
                deleteLater();
            }
        } else if (event->type() == QEvent::Expose && m_window &&
                   watched == m_window->windowHandle()) {
            Recentre(m_window->windowHandle());
        }
        return false;
    }

  private:
    void Recentre(QWindow* shown) {
        if (!shown->isExposed()) return;
        // Once only, whatever the outcome.
        m_window->removeEventFilter(this);
        shown->removeEventFilter(this);
        deleteLater();
        const QRect frame = shown->frameGeometry();
        if (frame.topLeft() != m_placedAt || frame.size() == m_guessedOuter) return;
        // The window's own handle knows the frame as the window manager has
        // just told it; the widget's copy of it may lag behind.
        shown->setFramePosition(CentredCorner(ScreenArea(m_window), frame.size()));
    }

    QPointer<QWidget> m_window;
    QPoint m_placedAt;
    QSize m_guessedOuter;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
    const QRect area = ScreenArea(window);
    if (area.isNull()) return;
    QSize outer = window->frameGeometry().size().expandedTo(window->size());
    if (!window->isVisible()) {
        // Not shown yet: a window of this program shown before it, the main
        // window most often, tells how wide the frames are.
        const QMargins frame =
            FrameOf(window->parentWidget() ? window->parentWidget()->window() : nullptr);
        outer = window->size().grownBy(frame);
    }
    const QPoint corner = CentredCorner(area, outer);
    window->move(corner);
    if (!window->isVisible()) new RecentreWhenFramed(window, corner, outer);
}

void PlaceBeside(QWidget* window, const QWidget* other) {
    const QScreen* screen = other->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect beside = other->frameGeometry();
    // The window's frame is not known before it is shown; the other's stands in.
    const QSize frame = beside.size() - other->geometry().size();
    const QSize outer = window->size() + frame;
    // Level with the other, pulled back onto the screen; std::clamp would
    // need the window to fit the screen, which a small screen does not promise.
    const int top =
        std::max(area.top(), std::min(beside.top(), area.bottom() + 1 - outer.height()));
    const int left =
        std::max(area.left(), std::min(beside.left(), area.right() + 1 - outer.width()));
    const QPoint places[] = {
        {beside.right() + 1, top},
        {beside.left() - outer.width(), top},
        {left, beside.bottom() + 1},
        {left, beside.top() - outer.height()},
    };
    for (const QPoint& place : places) {
        if (area.contains(QRect(place, outer))) {
            window->move(place);
            return;
        }
    }
}

}  // namespace koroda

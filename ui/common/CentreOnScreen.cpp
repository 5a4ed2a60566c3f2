#include "CentreOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace koroda {

namespace {

// Where a window of this outer size stands once placed.
using Placement = std::function<QPoint(const QSize& outer)>;

QPoint CentredCorner(const QRect& area, const QSize& outer) {
    return {area.x() + (area.width() - outer.width()) / 2,
            area.y() + (area.height() - outer.height()) / 2};
}

QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QRect ScreenArea(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->geometry() : QRect();
}

QRect FreeArea(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

// The corner that brings a window of this outer size into the area, moving
// it no further than it must; the top-left corner wins where it cannot fit.
// (std::clamp would need the window to fit.)
QPoint PulledInto(const QRect& area, QPoint corner, const QSize& outer) {
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - outer.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - outer.height())));
    return corner;
}

// Whether the window stands on the screen, framed by now if it is framed at
// all; a window being shown is visible before it is on the screen.
bool OnScreen(const QWidget* window) {
    return window && window->isVisible() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

// The frame around a window that is already on the screen, or none.
QMargins FrameOf(const QWidget* window) {
    if (!OnScreen(window)) return {};
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Not shown yet, a window has no frame: a window of this program shown
// before it, the one it belongs to most often, tells how wide frames are.
QSize GuessedOuterSize(const QWidget* window, const QWidget* framed) {
    if (OnScreen(window)) return window->frameGeometry().size().expandedTo(window->size());
    return window->size().grownBy(FrameOf(framed ? framed->window() : nullptr));
}

// A window manager puts its frame around a window only once the window is
// shown, so before the first showing its outer size is a guess. When the
// window first appears on the screen, its frame is known: this puts the
// window where its outer size says it belongs, unless it stands there
// already or the window manager has placed it elsewhere by a rule of its own.
class PlaceWhenFramed : public QObject {
  public:
    PlaceWhenFramed(QWidget* window, QPoint placedAt, QSize guessedOuter, Placement place)
        : QObject(window),
          m_window(window),
          m_placedAt(placedAt),
          m_guessedOuter(guessedOuter),
          m_place(std::move(place)) {
        window->installEventFilter(this);
        // Placed while being shown, the window has its handle already.
        if (window->windowHandle()) window->windowHandle()->installEventFilter(this);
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
            Place(m_window->windowHandle());
        }
        return false;
    }

  private:
    void Place(QWindow* shown) {
        if (!shown->isExposed()) return;
        // Once only, whatever the outcome.
        m_window->removeEventFilter(this);
        shown->removeEventFilter(this);
        deleteLater();
        const QRect frame = shown->frameGeometry();
        if (frame.topLeft() != m_placedAt || frame.size() == m_guessedOuter) return;
        // The window's own handle knows the frame as the window manager has
        // just told it; the widget's copy of it may lag behind.
        shown->setFramePosition(m_place(frame.size()));
    }

    QPointer<QWidget> m_window;
    QPoint m_placedAt;
    QSize m_guessedOuter;
    Placement m_place;
};

void PlaceByOuterSize(QWidget* window, const QWidget* framed, Placement place) {
    const QSize outer = GuessedOuterSize(window, framed);
    const QPoint corner = place(outer);
    window->move(corner);
    if (!OnScreen(window)) new PlaceWhenFramed(window, corner, outer, std::move(place));
}

}  // namespace

void CentreOnScreen(QWidget* window) {
    const QRect area = ScreenArea(window);
    if (area.isNull()) return;
    PlaceByOuterSize(window, window->parentWidget(),
                     [area](const QSize& outer) { return CentredCorner(area, outer); });
}

void CentreInFreeArea(QWidget* window) {
    const QRect free = FreeArea(window);
    if (free.isNull()) return;
    PlaceByOuterSize(window, window->parentWidget(), [free](const QSize& outer) {
        return PulledInto(free, CentredCorner(free, outer), outer);
    });
}

void CentreOver(QWidget* window, const QWidget* over) {
    const QWidget* table = over ? over->window() : nullptr;
    if (!OnScreen(table)) {
        CentreOnScreen(window);
        return;
    }
    const QRect free = FreeArea(table);
    PlaceByOuterSize(window, table, [table, free](const QSize& outer) {
        return PulledInto(free, CentredCorner(table->frameGeometry(), outer), outer);
    });
}

void PlaceByTable(QWidget* window, const QWidget* table) {
    table = table ? table->window() : nullptr;
    if (!table) return;
    PlaceByOuterSize(window, table, [table](const QSize& outer) {
        const QRect free = FreeArea(table);
        const QRect frame = table->frameGeometry();
        const int centred = frame.x() + (frame.width() - outer.width()) / 2;
        const int level = frame.y();
        const QPoint tries[] = {
            {centred, frame.bottom() + 1},
            {centred, frame.top() - outer.height()},
            {frame.right() + 1, level},
            {frame.left() - outer.width(), level},
        };
        for (const QPoint& corner : tries) {
            // Pulled sideways or up and down into the free area, as long as
            // it still clears the table.
            const QPoint in = PulledInto(free, corner, outer);
            const QRect placed(in, outer);
            if (free.contains(placed) && !placed.intersects(frame)) return in;
        }
        return PulledInto(free, QPoint(centred, free.bottom() + 1 - outer.height()), outer);
    });
}

}  // namespace koroda

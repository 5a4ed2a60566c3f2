#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace koroda {
namespace {

// Watches every event until the window's first paint: the table's paint
// events go to its widgets, whichever of them the window manager uncovers
// first, so the watch is on the application.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget* window, std::function<void()> then, int latestMs)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
        m_latest.setSingleShot(true);
        connect(&m_latest, &QTimer::timeout, this, &FirstPaintWatch::Done);
        m_latest.start(latestMs);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            Done();
        }
        return false;
    }

  private:
    void Done() {
        if (!m_then) return;
        QCoreApplication::instance()->removeEventFilter(this);
        m_latest.stop();
        // After the paint in hand and the flush that puts it on the screen.
        QTimer::singleShot(0, m_window, std::exchange(m_then, {}));
        deleteLater();
    }

    QWidget* m_window;
    std::function<void()> m_then;
    QTimer m_latest;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then, int latestMs) {
    new FirstPaintWatch(window, std::move(then), latestMs);
}

}  // namespace koroda

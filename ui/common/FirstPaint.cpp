#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace koroda {
namespace {

class FirstPaintWatch;

// The table's paint events go to its widgets, whichever of them the window
// manager uncovers first, so paints are watched on the application: by one
// filter for every waiting piece of work, since each filter sees every event
// of the start. A widget's window is asked when the paint comes, not when
// the work is handed in: the table is made before the window that takes it.
class PaintWatcher : public QObject {
  public:
    static PaintWatcher& Instance() {
        static PaintWatcher watcher;
        return watcher;
    }

    void Add(FirstPaintWatch* watch) {
        if (m_watches.empty()) Filter(true);
        m_watches.emplace_back(watch);
    }

    void Remove(FirstPaintWatch* watch) {
        std::erase_if(m_watches, [watch](const QPointer<FirstPaintWatch>& w) {
            return w.isNull() || w.data() == watch;
        });
        if (m_watches.empty()) Filter(false);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Filter(bool on) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        if (on) {
            app->installEventFilter(this);
        } else {
            app->removeEventFilter(this);
        }
    }

    std::vector<QPointer<FirstPaintWatch>> m_watches;
};

class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget* widget, std::function<void()> then, int latestMs)
        : QObject(widget), m_widget(widget), m_then(std::move(then)) {
        PaintWatcher::Instance().Add(this);
        m_latest.setSingleShot(true);
        connect(&m_latest, &QTimer::timeout, this, &FirstPaintWatch::Done);
        m_latest.start(latestMs);
    }
    ~FirstPaintWatch() override { PaintWatcher::Instance().Remove(this); }

    bool Watches(const QWidget* painted) const { return painted->window() == m_widget->window(); }

    void Done() {
        if (!m_then) return;
        m_latest.stop();
        // After the paint in hand and the flush that puts it on the screen.
        QTimer::singleShot(0, m_widget, std::exchange(m_then, {}));
        deleteLater();
    }

  private:
    QWidget* m_widget;
    std::function<void()> m_then;
    QTimer m_latest;
};

bool PaintWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const auto* painted = static_cast<const QWidget*>(watched);
        // Done() only schedules; a copy, since a watch may go meanwhile.
        const std::vector<QPointer<FirstPaintWatch>> watches = m_watches;
        for (const QPointer<FirstPaintWatch>& watch : watches) {
            if (watch && watch->Watches(painted)) watch->Done();
        }
    }
    return false;
}

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> then, int latestMs) {
    new FirstPaintWatch(widget, std::move(then), latestMs);
}

}  // namespace koroda

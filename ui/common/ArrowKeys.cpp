#include "ArrowKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace koroda::controls {

namespace {

class ArrowFilter : public QObject {
  public:
    ArrowFilter(const QList<QAbstractButton*>& options, QObject* parent)
        : QObject(parent), m_options(options) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        int step = 0;
        switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                step = 1;
                break;
            case Qt::Key_Up:
            case Qt::Key_Left:
                step = -1;
                break;
            default:
                return false;
        }
        const qsizetype at = m_options.indexOf(static_cast<QAbstractButton*>(watched));
        if (at < 0) return false;
        const qsizetype n = m_options.size();
        for (qsizetype k = 1; k < n; ++k) {
            QAbstractButton* next = m_options[((at + step * k) % n + n) % n];
            if (!next->isEnabled() || !next->isVisible()) continue;
            next->setFocus(Qt::TabFocusReason);
            next->click();
            break;
        }
        return true;
    }

  private:
    QList<QAbstractButton*> m_options;
};

}  // namespace

void ArrowsMoveAmong(const QList<QAbstractButton*>& options) {
    if (options.isEmpty()) return;
    auto* filter = new ArrowFilter(options, options.first());
    for (QAbstractButton* option : options) option->installEventFilter(filter);
}

}  // namespace koroda::controls

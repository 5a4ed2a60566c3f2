#pragma once
// Answers the modal windows of the chain of play as a person would, from a
// timer of its own (a modal window runs its own event loop): a message box
// by the button asked for (or its first), the score history by its only
// button, the players dialog by OK or, when the answer is Cancel, by its
// cancel button. It remembers the titles and texts it answered.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace koroda::testing {

class MessageBoxAnswerer : public QObject {
  public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenWindow(); });
        m_timer.start();
    }

    // Where set, chooses the button of each message box instead.
    std::function<QMessageBox::StandardButton(const QMessageBox& box)> choose;
    QStringList texts;
    QStringList titles;

  private:
    void AnswerOpenWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            titles << box->windowTitle();
            QAbstractButton* b = box->button(choose ? choose(*box) : m_answer);
            if (!b) b = box->buttons().value(0);
            b->click();
            // With no window manager on the test's display nothing gives
            // the window under the box the keyboard back; one would.
            if (QWidget* under = box->parentWidget()) under->window()->activateWindow();
        } else if (modal && modal->objectName() == "SOTEN") {
            titles << modal->windowTitle();
            modal->findChild<QPushButton*>("Command1")->click();
        } else if (modal && modal->objectName() == "Settei") {
            titles << modal->windowTitle();
            modal
                ->findChild<QPushButton*>(m_answer == QMessageBox::Cancel ? "Command2" : "Command1")
                ->click();
        }
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

}  // namespace koroda::testing

#pragma once
// The about window: title, version and credits, and a scoring demo that
// shows an example throw with its score every three seconds.

#include <QDialog>
#include <array>

#include "Settings.h"

class QLabel;
class QPushButton;
class QTimer;

namespace koroda {

namespace controls {
class Label;
}

class SoundPlayer;

class About : public QDialog {
    Q_OBJECT
  public:
    // Builds the window afresh, shows it modally and destroys it once closed.
    static void Open(const Settings& settings, SoundPlayer& sound, QWidget* parent);

    About(const Settings& settings, SoundPlayer& sound, QWidget* parent = nullptr);

  public slots:
    // The next demo step; Timer1 calls it every 3000 ms.
    void Timer1_Timer();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void Load(const Settings& settings, SoundPlayer& sound);
    void ShowFaces(const std::array<int, 6>& faces);
    void ShowCaption(const QString& caption);

    std::array<QLabel*, 6> m_picHYOJI{};
    std::array<QLabel*, 6> m_picdum{};
    controls::Label* m_Label5 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QTimer* m_Timer1 = nullptr;
};

}  // namespace koroda

#pragma once
// The game's sounds through Qt Multimedia: every sound loaded once, one
// playing at a time, a missing file answered by the platform's beep.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

#include "SoundPlayer.h"

class QSoundEffect;

namespace koroda {

// The game's own sounds are under 300 KB; a larger file of a sound's name is
// treated as missing, so that stray huge files cannot fill memory at start
// or hold up closing while they load.
inline constexpr qint64 kSoundFileMaxBytes = 4 * 1024 * 1024;

class WaveSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    // `beep` stands in for a sound that cannot be found; the platform's beep
    // unless a test listens.
    explicit WaveSoundPlayer(QObject* parent = nullptr, std::function<void()> beep = {});
    // Loads every sound the game plays; called once the window is up, so
    // that the audio system's start does not delay the first picture.
    void LoadAll();
    void Play(const QString& name) override;

  private:
    QSoundEffect* Effect(const QString& name);

    QHash<QString, QSoundEffect*> m_effects;
    QSoundEffect* m_playing = nullptr;
    std::function<void()> m_beep;
};

}  // namespace koroda

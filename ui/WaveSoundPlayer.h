#pragma once
// The game's sounds: one playing at a time, a missing file answered by the
// platform's beep. They play through Qt Multimedia, which the program loads
// in a module of its own (koroda-sound.so) once its table is up, so that
// neither Qt Multimedia nor the sound server delays the start; a sound
// asked for before then plays once the sounds are loaded.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "SoundPlayer.h"

namespace koroda {

class SoundEffects;

// The game's own sounds are under 300 KB; a larger file of a sound's name is
// treated as missing, so that stray huge files cannot fill memory at start
// or hold up closing while they load.
inline constexpr qint64 kSoundFileMaxBytes = 4 * 1024 * 1024;

// The sound module: in the installed library folder as seen from the
// program, or beside the program (in the build); never in the working
// directory. Empty when there is none.
QString FindSoundModule();
// The sound effects of the module at path; nullptr, said on the error
// output, when it cannot be loaded.
std::unique_ptr<SoundEffects> LoadSoundModule(const QString& path);

class WaveSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    using Loader = std::function<std::unique_ptr<SoundEffects>()>;

    // `beep` stands in for a sound that cannot be found or played; the
    // platform's beep unless a test listens. `load` gives the sound effects:
    // the module's, unless a test gives its own.
    explicit WaveSoundPlayer(QObject* parent = nullptr, std::function<void()> beep = {},
                             Loader load = {});
    ~WaveSoundPlayer() override;

    // Loads every sound the game plays, once: called after the window's
    // first picture.
    void LoadAll();
    bool Loaded() const { return m_loaded; }
    void Play(const QString& name) override;

  private:
    // The sound's file, empty when there is none: looked up once a run (a
    // sound that is not there stays missing for the rest of the run).
    QString File(const QString& name);

    std::function<void()> m_beep;
    Loader m_load;
    QHash<QString, QString> m_files;
    bool m_loaded = false;
    std::unique_ptr<SoundEffects> m_effects;
    // The last sound asked for before the sounds were loaded.
    QString m_waiting;
};

}  // namespace koroda

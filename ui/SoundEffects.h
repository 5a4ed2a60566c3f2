#pragma once
// What plays the game's sound files: Qt Multimedia's sound effects, in a
// module of their own (ui/sound) that the program loads once its table is
// up, or a test's stand-in.

#include <QString>

namespace koroda {

class SoundEffects {
  public:
    virtual ~SoundEffects() = default;
    // Starts loading the file at path as the sound name; the loading goes on
    // in the background.
    virtual void Add(const QString& name, const QString& path) = 0;
    // Plays a sound added before (as soon as it is loaded), cutting off the
    // one playing.
    virtual void Play(const QString& name) = 0;
    // Cuts off the sound playing.
    virtual void Stop() = 0;
};

}  // namespace koroda

#pragma once
// Sound playback by a sound's bare file name; the next sound cuts off the one
// playing. Windows receive it through their constructor so that tests can
// give them a recording fake.

#include <QString>

namespace koroda {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const QString& name) = 0;
};

}  // namespace koroda

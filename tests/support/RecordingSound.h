#pragma once
// A sound player that plays nothing and remembers what it was asked to play.

#include <QStringList>

#include "SoundPlayer.h"

namespace koroda::testing {

class RecordingSound final : public SoundPlayer {
  public:
    void Play(const QString& name) override { played << name; }
    QStringList played;
};

}  // namespace koroda::testing

// The game's sounds through Qt Multimedia, built as a module of its own
// (koroda-sound.so). Qt Multimedia brings the sound server's client and some
// thirty libraries with it; the program loads them with this module once its
// table is drawn, so that none of them delays the start.

#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>

#include "SoundEffects.h"

namespace koroda {
namespace {

class QtSoundEffects final : public SoundEffects {
  public:
    void Add(const QString& name, const QString& path) override {
        auto& effect = m_effects[name];
        if (effect) return;
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }

    void Play(const QString& name) override {
        Stop();
        const auto it = m_effects.find(name);
        m_playing = it == m_effects.end() ? nullptr : it->second.get();
        if (m_playing) m_playing->play();
    }

    void Stop() override {
        if (m_playing) m_playing->stop();
    }

  private:
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QSoundEffect* m_playing = nullptr;
};

}  // namespace
}  // namespace koroda

// What the program looks up in the module.
extern "C" Q_DECL_EXPORT koroda::SoundEffects* koroda_sound_effects() {
    return new koroda::QtSoundEffects;
}

#include "WaveSoundPlayer.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

#include "DataFiles.h"

namespace koroda {

namespace {
const char* const kSounds[] = {"KARAKARA.WAV", "PIRO2.WAV", "PAPA.WAV", "CHIME.WAV",
                               "KANE3.WAV",    "BEL2.WAV",  "KAN1.WAV", "DING.WAV"};
}

WaveSoundPlayer::WaveSoundPlayer(QObject* parent, std::function<void()> beep)
    : QObject(parent), m_beep(beep ? std::move(beep) : [] { QApplication::beep(); }) {}

void WaveSoundPlayer::LoadAll() {
    for (const char* name : kSounds) Effect(QString::fromLatin1(name));
}

QSoundEffect* WaveSoundPlayer::Effect(const QString& name) {
    auto it = m_effects.constFind(name);
    if (it != m_effects.constEnd()) return *it;
    QSoundEffect* effect = nullptr;
    const QString path = FindDataFile(name);
    if (!path.isEmpty() && IsRegularFileWithin(path, kSoundFileMaxBytes)) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    // A sound that is not there stays missing for the rest of the run.
    m_effects.insert(name, effect);
    return effect;
}

void WaveSoundPlayer::Play(const QString& name) {
    if (m_playing) m_playing->stop();
    m_playing = Effect(name);
    if (m_playing) {
        m_playing->play();
    } else {
        m_beep();
    }
}

}  // namespace koroda

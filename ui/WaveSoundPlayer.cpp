/*
 * Looks up sound files by name, loads the effects module and plays through it, beeping where file
 * or module is missing. Until LoadAll has run, Play only remembers the latest sound whose file
 * exists; LoadAll then hands the known files to the effects and plays the remembered one. File
 * caches each lookup, found or not, and both Play and LoadAll go through it.
 */
#include "WaveSoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <utility>

#include "DataFiles.h"
#include "SoundEffects.h"

namespace koroda {

namespace {
const char* const kSounds[] = {"KARAKARA.WAV", "PIRO2.WAV", "PAPA.WAV", "CHIME.WAV",
                               "KANE3.WAV",    "BEL2.WAV",  "KAN1.WAV", "DING.WAV"};

void Warn(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toUtf8().constData(),
                 text.toUtf8().constData());
}
}  // namespace

QString FindSoundModule() {
    if (!QCoreApplication::instance()) return {};
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& folder :
         {programDir.filePath(QStringLiteral(KORODA_LIBDIR_FROM_BIN)), programDir.path()}) {
        const QFileInfo module(QDir(folder), QStringLiteral(KORODA_SOUND_MODULE_FILE));
        if (module.isFile()) return module.absoluteFilePath();
    }
    return {};
}

std::unique_ptr<SoundEffects> LoadSoundModule(const QString& path) {
    if (path.isEmpty()) {
        Warn(QStringLiteral("no sounds: %1 is not installed").arg(KORODA_SOUND_MODULE_FILE));
        return nullptr;
    }
    // Kept loaded for the rest of the run: the effects' code is in it.
    QLibrary module(path);
    using Make = SoundEffects* (*)();
    const auto make = reinterpret_cast<Make>(module.resolve("koroda_sound_effects"));
    if (!make) {
        Warn(QStringLiteral("no sounds: %1").arg(module.errorString()));
        return nullptr;
    }
    return std::unique_ptr<SoundEffects>(make());
}

WaveSoundPlayer::WaveSoundPlayer(QObject* parent, std::function<void()> beep, Loader load)
    : QObject(parent),
      m_beep(beep ? std::move(beep) : [] { QApplication::beep(); }),
      m_load(load ? std::move(load) : [] { return LoadSoundModule(FindSoundModule()); }) {}

WaveSoundPlayer::~WaveSoundPlayer() = default;

QString WaveSoundPlayer::File(const QString& name) {
    auto it = m_files.constFind(name);
    if (it != m_files.constEnd()) return *it;
    QString path = FindDataFile(name);
    if (!path.isEmpty() && !IsRegularFileWithin(path, kSoundFileMaxBytes)) path.clear();
    m_files.insert(name, path);
    // Only for names first looked up after loading; earlier ones find m_effects still null and are
    // added by LoadAll's loop.
    if (m_effects && !path.isEmpty()) m_effects->Add(name, path);
    return path;
}

void WaveSoundPlayer::LoadAll() {
    if (m_loaded) return;
    m_loaded = true;
    for (const char* name : kSounds) File(QString::fromLatin1(name));
    // May give null: m_loaded stays true, so there is no second try and each later Play beeps.
    m_effects = m_load();
    if (m_effects) {
        for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
            if (!it->isEmpty()) m_effects->Add(it.key(), *it);
        }
    }
    // m_loaded is already set, so this call plays or beeps instead of waiting again.
    if (!m_waiting.isEmpty()) Play(std::exchange(m_waiting, {}));
}

void WaveSoundPlayer::Play(const QString& name) {
    const bool found = !File(name).isEmpty();
    if (found && !m_loaded) {
        // A later request replaces an earlier one: PAPA.WAV asked for after CHIME.WAV leaves only
        // PAPA.WAV to play.
        m_waiting = name;
        return;
    }
    if (found && m_effects) {
        m_effects->Play(name);
        return;
    }
    if (m_effects) m_effects->Stop();
    // The beep answers a newer request, so an older waiting sound must not follow it once loading
    // is done.
    m_waiting.clear();
    m_beep();
}

}  // namespace koroda

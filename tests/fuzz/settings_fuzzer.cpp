// libFuzzer target for the settings file reader. Whatever the bytes, the
// settings must be valid, every name must be text the file can hold, and
// writing them out and reading them back must give the same settings.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "settings/SettingsFile.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace koroda;
    const Settings s = ParseSettings(QByteArrayView(data, qsizetype(size)));

    if (s.SoundOn != kTrue && s.SoundOn != kFalse) Fail("SoundOn is neither -1 nor 0");
    if (!kPlayerCountRange.Contains(s.PlayerCount)) Fail("PlayerCount out of range");
    if (s.DialogCancelled != 0) Fail("DialogCancelled was set");
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!kPlayKindRange.Contains(s.PlayKind[seat])) Fail("PlayKind out of range");
        if (!kCheatLevelRange.Contains(s.CheatLevel[seat])) Fail("CheatLevel out of range");
        if (s.PlayerName[seat].empty()) Fail("a name line gave an empty name");
        if (StorableName(s.PlayerName[seat]) != s.PlayerName[seat])
            Fail("a name the file cannot hold");
    }

    const QByteArray file = FormatSettings(s);
    if (file.count("\r\n") != 14 || file.count('\r') != 14 || file.count('\n') != 14 ||
        !file.endsWith("\r\n")) {
        Fail("the written file is not fourteen CR LF lines");
    }
    if (!(ParseSettings(file) == s)) Fail("writing and reading back changed the settings");
    return 0;
}

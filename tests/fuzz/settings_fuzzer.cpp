// libFuzzer target for the settings file. Each input is written as KORODA.INI
// and read with LoadSettings, as the game reads it; what comes out is checked
// against a reading of the same bytes made here independently of the reader
// (line by line, the rule of each line), then saved with SaveSettings and read
// back: the file must be fourteen CR LF lines, the name lines nobody changed
// must come back byte for byte, and a second reading must give the same
// settings.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFile.h"

namespace {

using namespace koroda;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// ------------------------------------------------- the independent reading

// Up to fourteen lines; CR LF, CR alone and LF alone each end one. A line end
// at the very end starts no further line.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // some byte of the current line has been seen
    for (std::size_t i = 0; i < bytes.size() && lines.size() < 14; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open && lines.size() < 14) lines.push_back(line);
    lines.resize(14);
    return lines;
}

// The number at the start of a line, rounded half to even; nullopt when the
// line starts with none. Values beyond a million are all "big": no field
// takes them.
struct Value {
    bool number = false;
    bool negative = false;
    bool big = false;
    long long rounded = 0;
    bool exactlyMinusOne = false;
    bool zero = true;
};

Value ReadValue(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    Value v;
    if (line[i] == '+' || line[i] == '-') v.negative = line[i++] == '-';
    std::string whole;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') whole += line[i++];
    std::string fraction;
    if (i < line.size() && line[i] == '.') {
        ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') fraction += line[i++];
    }
    if (whole.empty() && fraction.empty()) return {};
    v.number = true;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    const bool fractionZero = fraction.find_first_not_of('0') == std::string::npos;
    v.zero = whole.empty() && fractionZero;
    v.big = whole.size() > 6;
    const long long magnitude = v.big || whole.empty() ? 0 : std::stoll(whole);
    v.exactlyMinusOne = v.negative && magnitude == 1 && !v.big && fractionZero;
    bool up = false;
    if (!fraction.empty() && fraction[0] > '5') up = true;
    if (!fraction.empty() && fraction[0] == '5') {
        const bool more = fraction.find_first_not_of('0', 1) != std::string::npos;
        up = more || magnitude % 2 == 1;
    }
    v.rounded = (magnitude + (up ? 1 : 0)) * (v.negative ? -1 : 1);
    return v;
}

bool IsPrintableAscii(const std::string& line) {
    for (const char c : line) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

void CheckAgainstTheRules(const std::string& bytes, const Settings& s) {
    const std::vector<std::string> line = Lines(bytes);

    const Value sound = ReadValue(line[0]);
    Check(s.SoundOn == (line[0].empty() || sound.exactlyMinusOne ? kTrue : kFalse), "line 1");

    const Value count = ReadValue(line[1]);
    std::int16_t expectedCount = kDefaults.PlayerCount;
    if (count.number && !count.zero) {
        expectedCount = count.big ? (count.negative ? 2 : 4)
                                  : std::int16_t(std::clamp<long long>(count.rounded, 2, 4));
    }
    Check(s.PlayerCount == expectedCount, "line 2");

    for (std::size_t seat = 1; seat <= std::size_t(kSeats); ++seat) {
        const std::string& name = line[1 + seat];
        if (name.empty()) {
            Check(s.PlayerName[seat] == kDefaults.PlayerName[seat], "an empty name line");
            Check(!s.File.nameRead[seat], "an empty name line was recorded");
        } else {
            Check(!s.PlayerName[seat].empty(), "a name line gave an empty name");
            Check(StorableName(s.PlayerName[seat]) == s.PlayerName[seat],
                  "a name the file cannot hold");
            if (IsPrintableAscii(name)) Check(s.PlayerName[seat] == name, "a plain name changed");
            Check(s.File.nameRead[seat] && s.File.nameBytes[seat] == name &&
                      s.File.nameAsRead[seat] == s.PlayerName[seat],
                  "the name line was not recorded as it stood");
        }

        const std::string& kindLine = line[5 + seat];
        const Value kind = ReadValue(kindLine);
        std::int16_t expectedKind = kDefaults.PlayKind[seat];
        if (!kindLine.empty()) {
            const bool valid = !kind.big && kind.rounded >= 0 && kind.rounded <= 3;
            expectedKind = valid ? std::int16_t(kind.rounded) : kDefaults.PlayKind[seat];
        }
        Check(s.PlayKind[seat] == expectedKind, "a play kind line");

        const std::string& cheatLine = line[9 + seat];
        const Value cheat = ReadValue(cheatLine);
        std::int16_t expectedCheat = kDefaults.CheatLevel[seat];
        if (!cheatLine.empty()) {
            const bool valid = !cheat.big && cheat.rounded >= 0 && cheat.rounded <= 4;
            expectedCheat = valid ? std::int16_t(cheat.rounded) : 0;
        }
        Check(s.CheatLevel[seat] == expectedCheat, "a cheat level line");
    }
    Check(s.DialogCancelled == 0, "DialogCancelled was set");
}

// ------------------------------------------------- the file

std::string ReadFile() {
    std::ifstream in(kSettingsFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(kSettingsFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Check(bool(out), "could not write the input file");
}

// The fuzzer works in a folder of its own, made once.
void EnterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    char folder[] = "/tmp/koroda-settings-fuzzer.XXXXXX";
    Check(::mkdtemp(folder) != nullptr && ::chdir(folder) == 0, "no scratch folder");
    static std::string path = folder;
    std::atexit([] {
        ::unlink((path + "/" + kSettingsFileName).c_str());
        ::rmdir(path.c_str());
    });
    entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (qsizetype(size) > kSettingsFileMaxBytes) return 0;
    EnterScratchFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    WriteFile(data, size);
    Settings s;
    s.DialogCancelled = kTrue;
    LoadSettings(s);
    Check(s.DialogCancelled == kTrue, "LoadSettings touched DialogCancelled");
    s.DialogCancelled = 0;
    Check(!s.File.unreadable, "a small regular file was unreadable");
    const Settings parsed = ParseSettings(QByteArrayView(data, qsizetype(size)));
    Check(s == parsed && s.File == parsed.File, "LoadSettings and ParseSettings differ");
    CheckAgainstTheRules(bytes, s);

    // The last byte of the input decides whether seat 2 gets a new name, so
    // that fresh encoding and kept bytes are both saved.
    const bool rename = size > 0 && data[size - 1] % 2 == 1;
    if (rename) s.PlayerName[2] += "名";
    Check(bool(SaveSettings(s)), "SaveSettings failed");
    const std::string saved = ReadFile();
    const QByteArray formatted = FormatSettings(s);
    Check(saved == std::string(formatted.constData(), std::size_t(formatted.size())),
          "the saved file is not what FormatSettings gives");
    const std::vector<std::string> savedLines = Lines(saved);
    std::size_t crlf = 0;
    for (std::size_t i = 0; i + 1 < saved.size(); ++i)
        crlf += saved[i] == '\r' && saved[i + 1] == '\n';
    Check(crlf == 14 && saved.size() >= 28 && saved.compare(saved.size() - 2, 2, "\r\n") == 0 &&
              std::count(saved.begin(), saved.end(), '\r') == 14 &&
              std::count(saved.begin(), saved.end(), '\n') == 14,
          "the written file is not fourteen CR LF lines");
    const std::vector<std::string> readLines = Lines(bytes);
    for (std::size_t seat = 1; seat <= std::size_t(kSeats); ++seat) {
        const std::size_t i = 1 + seat;
        if (!readLines[i].empty() && !(rename && seat == 2)) {
            Check(savedLines[i] == readLines[i], "an unchanged name line changed");
        }
    }

    Settings again;
    LoadSettings(again);
    Check(again == s, "saving and reading back changed the settings");
    return 0;
}

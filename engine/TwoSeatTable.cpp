/*
 * Turns the values of a two-seat round into compact, checksummed bytes and back, and loads such
 * bytes once for everyone who shares a source. Encode and Decode mirror each other: the same
 * header, the same row order as IndexOf and the same running sums restarted at each row, so a
 * change to one needs the matching change in the other. Get runs Load on first use; Load fetches
 * the bytes, hands them to Decode and keeps either the table or the reason it was refused.
 */
#include "TwoSeatTable.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace koroda {

namespace {
using R = TwoSeatRound;

constexpr char kMagic[8] = {'K', 'O', 'R', 'O', 'D', 'A', '2', 'S'};
// Comes to 40 bytes. Decode reads the version at 8 and the shape from 12, so a new field moves
// those offsets too.
constexpr std::size_t kHeader = 8 + 4 + 4 * 4 + 2 * 4 + 4;
constexpr std::size_t kPair = static_cast<std::size_t>(R::kScores) * R::kScores;
constexpr std::size_t kLast = static_cast<std::size_t>(R::kOutScores) * R::kScores;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Builds the number from its highest byte down, whatever the machine's byte order. The caller must
// know that four bytes lie at `at`.
std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<std::size_t>(i)];
    return v;
}

// The shape of the states and the scale, as the header names them.
std::array<std::uint32_t, 7> Shape() {
    // The lowest score is negative and wraps: -5000 is written, and compared, as 4294962296.
    return {static_cast<std::uint32_t>(R::kStep),
            static_cast<std::uint32_t>(R::kLowest),
            static_cast<std::uint32_t>(R::kHighest),
            static_cast<std::uint32_t>(R::kOutTop),
            static_cast<std::uint32_t>(R::kScores),
            static_cast<std::uint32_t>(R::kOutScores),
            TwoSeatTable::kScale};
}

// Moves the sign into the lowest bit so that small numbers of either sign stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t UnZigZag(std::uint64_t z) {
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}
}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::size_t TwoSeatTable::Entries() {
    return 2 * kPair + kLast;
}

// `first` picks the row and `second` the place in it, with no range check. SecondLast with first 2
// and second 5 lands at 2 * 90601 + 2 * 301 + 5 = 181809.
std::size_t TwoSeatTable::IndexOf(const TwoSeatState& s) {
    const std::size_t pair =
        static_cast<std::size_t>(s.first) * R::kScores + static_cast<std::size_t>(s.second);
    switch (s.turn) {
        case TwoSeatTurn::First:
            return pair;
        case TwoSeatTurn::Second:
            return kPair + pair;
        case TwoSeatTurn::SecondLast:
            break;
    }
    return 2 * kPair + pair;
}

std::vector<std::uint8_t> TwoSeatTable::Encode(const Values& values) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, kVersion);
    for (const std::uint32_t v : Shape()) PutU32(out, v);
    std::int64_t last = 0;
    std::int64_t change = 0;
    std::size_t column = 0;
    for (const std::vector<double>* part : {&values.first, &values.second, &values.last}) {
        for (const double v : *part) {
            // `column` runs on across the three parts, so each part must hold whole rows, or the
            // restarts would no longer fall where Decode makes them.
            if (column++ % R::kScores == 0) last = change = 0;
            // Rounding comes before the differences, so errors do not add up along a row: a value
            // is off by at most 1/512 of a point.
            const auto scaled = static_cast<std::int64_t>(std::llround(v * kScale));
            // Scaled values 100, 103, 107 at the start of a row leave 100, -97, 1, which zigzag
            // turns into 200, 193, 2.
            std::uint64_t z = ZigZag(scaled - last - change);
            change = scaled - last;
            last = scaled;
            // Seven bits to a byte, lowest first, the top bit saying that more follow: 200 goes
            // out as 0xC8 0x01.
            for (; z >= 0x80; z >>= 7) out.push_back(static_cast<std::uint8_t>(z | 0x80));
            out.push_back(static_cast<std::uint8_t>(z));
        }
    }
    PutU32(out, Crc32(out));
    return out;
}

std::optional<TwoSeatTable> TwoSeatTable::Decode(std::span<const std::uint8_t> bytes,
                                                 std::string& problem) {
    // The size is tested first, so that the header can be read without further checks and `end`
    // below never falls before the values.
    if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "not a table of two-seat values";
        return std::nullopt;
    }
    if (GetU32(bytes, 8) != kVersion) {
        problem = "format version " + std::to_string(GetU32(bytes, 8)) + ", not " +
                  std::to_string(kVersion);
        return std::nullopt;
    }
    const auto shape = Shape();
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (GetU32(bytes, 12 + 4 * i) != shape[i]) {
            problem = "made for other round scores";
            return std::nullopt;
        }
    }
    const std::size_t end = bytes.size() - 4;
    if (Crc32(bytes.first(end)) != GetU32(bytes, end)) {
        problem = "the checksum does not match";
        return std::nullopt;
    }
    TwoSeatTable table;
    table.values_.resize(Entries());
    std::size_t at = kHeader;
    // Unsigned, so that a damaged file wraps round rather than overflows.
    std::uint64_t last = 0;
    std::uint64_t change = 0;
    for (std::size_t i = 0; i < Entries(); ++i) {
        if (i % R::kScores == 0) last = change = 0;
        std::uint64_t z = 0;
        for (int shift = 0;; shift += 7) {
            // Stopping at `end` keeps the checksum from being read as a value. Ten bytes use
            // shifts 0 to 63; an eleventh would shift by 70, which is undefined for 64 bits.
            if (at == end || shift > 63) {
                problem = "cut short or damaged";
                return std::nullopt;
            }
            const std::uint8_t b = bytes[at++];
            z |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        // The stored number corrects the change, and the change moves the value: 100, -97, 1 give
        // changes 100, 3, 4 and values 100, 103, 107.
        change += static_cast<std::uint64_t>(UnZigZag(z));
        last += change;
        const double v = static_cast<double>(static_cast<std::int64_t>(last)) / kScale;
        if (!(std::abs(v) < kMostPoints)) {
            problem = "a value out of range";
            return std::nullopt;
        }
        // The float is exact: below 60000 points the scaled number stays under 15360000, within
        // its 24 bits of precision.
        table.values_[i] = static_cast<float>(v);
    }
    if (at != end) {
        problem = "bytes left over after the values";
        return std::nullopt;
    }
    return table;
}

double TwoSeatTable::At(const TwoSeatState& s) const {
    return values_[IndexOf(s)];
}

TwoSeatValueOf TwoSeatTable::ValueOf() const {
    return [this](const TwoSeatState& s) { return At(s); };
}

TwoSeatTableSource::TwoSeatTableSource(std::filesystem::path path) : path_(std::move(path)) {}

TwoSeatTableSource::TwoSeatTableSource(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes)) {}

TwoSeatTableSource::TwoSeatTableSource(Reader read) : read_(std::move(read)) {}

// A source made from bytes takes neither branch and goes straight to Decode. Where loading fails,
// table_ stays empty and problem_ holds the reason.
void TwoSeatTableSource::Load() {
    if (read_) {
        std::optional<std::vector<std::uint8_t>> bytes = read_(problem_);
        if (!bytes) {
            if (problem_.empty()) problem_ = "could not be read";
            return;
        }
        // A reader may have left text here even though it succeeded, and Problem() must be empty
        // when there is a table.
        problem_.clear();
        bytes_ = std::move(*bytes);
    } else if (path_) {
        std::error_code error;
        const std::filesystem::path& path = *path_;
        // Only a regular file, so that a pipe or a device of that name cannot block.
        if (!std::filesystem::is_regular_file(path, error)) {
            problem_ = path.string() + ": not found";
            return;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error || size > TwoSeatTable::kMaxBytes) {
            problem_ = path.string() + ": too large or unreadable";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        bytes_.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(size));
        if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
            problem_ = path.string() + ": could not be read";
            bytes_.clear();
            return;
        }
    }
    std::string problem;
    table_ = TwoSeatTable::Decode(bytes_, problem);
    if (!table_) problem_ = (path_ ? path_->string() + ": " : std::string()) + problem;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

const TwoSeatTable* TwoSeatTableSource::Get() {
    // Threads arriving during the load wait for it; afterwards table_ and problem_ no longer
    // change and are read without a lock. The pointer lasts as long as this source.
    std::call_once(once_, [this] { Load(); });
    return table_ ? &*table_ : nullptr;
}

std::string TwoSeatTableSource::Problem() {
    Get();
    return problem_;
}

}  // namespace koroda

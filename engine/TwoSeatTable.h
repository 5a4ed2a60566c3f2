#pragma once
// The values of every turn-start state of a round of two seats with fair
// dice (TwoSeatRound.h), as worked out once and kept in a file beside the
// game's other data.
//
// The file, every number little-endian:
//   "KORODA2S"                                     8 bytes
//   format version (1)                             u32
//   step, lowest score, highest score, out top     4 x i32 (50, -5000, 9950, 20000)
//   scores, out scores                             2 x u32 (301, 201)
//   scale (256: values in 1/256 of a point)        u32
//   the values, row by row: First [first][second], Second [first][second],
//   SecondLast [first out][second], each row of `scores` values along the
//   second seat's score
//   CRC-32 (IEEE 802.3) of every byte before it    u32
// The values change smoothly along a row, so each is kept as the change of
// its change from the one before (the row starting from 0), a signed
// number in LEB128 after zigzag: mostly one or two bytes instead of four.
// A file whose version, shape, size or checksum is not this program's is
// refused as a whole; the seats then play without it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TwoSeatRound.h"

namespace koroda {

// The file's name among the game's data.
inline constexpr const char* kTwoSeatTableFile = "two-seat-values.bin";

class TwoSeatTable {
  public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kScale = 256;
    // No good table comes near this; a larger file is not read at all.
    static constexpr std::uintmax_t kMaxBytes = 4 << 20;
    // No settlement of two seats comes near this many points.
    static constexpr double kMostPoints = 60000;

    // The values, each indexed as the file orders it.
    struct Values {
        std::vector<double> first;
        std::vector<double> second;
        std::vector<double> last;
    };
    static std::vector<std::uint8_t> Encode(const Values& values);
    // The table, or nothing with what is wrong in `problem`.
    static std::optional<TwoSeatTable> Decode(std::span<const std::uint8_t> bytes,
                                              std::string& problem);

    double At(const TwoSeatState& state) const;
    // The values as the round's turns ask for them; valid while the table is.
    TwoSeatValueOf ValueOf() const;

    static std::size_t IndexOf(const TwoSeatState& state);
    static std::size_t Entries();

  private:
    std::vector<float> values_;
};

// CRC-32 as zlib and PNG compute it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Where the table comes from: read once, when a seat first needs it, and
// shared by every seat and thread that uses the same source.
class TwoSeatTableSource {
  public:
    explicit TwoSeatTableSource(std::filesystem::path path);
    explicit TwoSeatTableSource(std::vector<std::uint8_t> bytes);
    // The file's bytes as `read` finds them when first asked, or nothing
    // with why in its argument: the window looks for the file as it looks
    // for its other data.
    using Reader = std::function<std::optional<std::vector<std::uint8_t>>(std::string& problem)>;
    explicit TwoSeatTableSource(Reader read);

    // The table, or nullptr when it is missing or bad.
    const TwoSeatTable* Get();
    // Why Get() gave nullptr; empty before it was asked or when it gave a table.
    std::string Problem();

  private:
    void Load();

    std::once_flag once_;
    std::optional<std::filesystem::path> path_;
    Reader read_;
    std::vector<std::uint8_t> bytes_;
    std::optional<TwoSeatTable> table_;
    std::string problem_;
};

}  // namespace koroda

/*
 * Fits texts to a width counted in UTF-8 characters, so that a cut falls between characters;
 * OffsetOfChar turns a character index into the byte offset substr needs.
 */
#include "NumText.h"

#include <charconv>

namespace koroda {

namespace {
// Every byte of a UTF-8 character after its first has the form 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset of the character with the given index (or the end).
std::size_t OffsetOfChar(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}
}  // namespace

std::string NumText(std::int64_t n) {
    char buffer[24];
    // The digits go in from index 1, which leaves index 0 for the blank; the longest number, the
    // lowest int64, takes 20 characters.
    char* start = buffer + 1;
    auto [end, ec] = std::to_chars(start, buffer + sizeof buffer, n);
    (void)ec;
    if (n >= 0) {
        buffer[0] = ' ';
        start = buffer;
    }
    return std::string(start, end);
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

std::string RightCell(std::string_view text, std::size_t n) {
    const std::size_t count = CharCount(text);
    if (count >= n) return std::string(text.substr(OffsetOfChar(text, count - n)));
    std::string cell(n - count, ' ');
    cell.append(text);
    return cell;
}

std::string NumberCell(std::int64_t value, std::size_t n) {
    std::string text = NumText(value);
    // With n = 3, " 1234" becomes "1234" and the cell grows to four; -123 keeps its sign. Bytes
    // equal characters here, the text being ASCII.
    if (text.size() > n && value >= 0) text.erase(0, 1);
    return text.size() >= n ? text : RightCell(text, n);
}

std::string LeftCell(std::string_view text, std::size_t n) {
    const std::size_t count = CharCount(text);
    if (count >= n) return std::string(text.substr(0, OffsetOfChar(text, n)));
    std::string cell(text);
    cell.append(n - count, ' ');
    return cell;
}

}  // namespace koroda

#pragma once
// Number and fixed-width texts. Widths count characters (code points of the
// UTF-8 text), not bytes, since names and messages are Japanese.

#include <cstdint>
#include <string>
#include <string_view>

namespace koroda {

// A blank before the digits for zero and above, a minus sign for negatives.
std::string NumText(std::int64_t n);

std::size_t CharCount(std::string_view text);

// The last n characters of n blanks followed by text.
std::string RightCell(std::string_view text, std::size_t n);

// A number right-aligned in a cell of n characters: the last n characters of
// n blanks followed by NumText(value). A number too long for the cell loses
// its leading blank, never a digit or its minus sign: the cell grows instead.
std::string NumberCell(std::int64_t value, std::size_t n);

// The first n characters of text followed by n blanks.
std::string LeftCell(std::string_view text, std::size_t n);

}  // namespace koroda

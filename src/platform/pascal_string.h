// Length-prefixed byte strings of the run-time library: a length byte and a
// fixed number of character bytes. Assigning a longer text cuts it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pc {

template <std::size_t Capacity>
struct PString {
  static_assert(Capacity <= 255);
  std::uint8_t length = 0;
  char chars[Capacity];  // past the length: zero

  PString() : chars{} {}
  PString(std::string_view text) : chars{} { Assign(text); }  // NOLINT: implicit like the language's strings

  void Assign(std::string_view text) {
    length = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    std::memcpy(chars, text.data(), length);
  }
  void Append(char c) {
    if (length < Capacity) chars[length++] = c;
  }
  std::string_view View() const { return {chars, length}; }
  // Character i, counted from 1 as the language does.
  std::uint8_t At(std::size_t i) const { return static_cast<std::uint8_t>(chars[i - 1]); }
};

}  // namespace pc

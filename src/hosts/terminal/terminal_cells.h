// How many terminal cells a UTF-8 text takes, one a character: every byte
// but a continuation byte starts one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hosts {

inline bool StartsUtf8Character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

inline std::size_t Utf8Cells(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += StartsUtf8Character(c) ? 1 : 0;
  return count;
}

// The first `cells` characters of `text`.
inline std::string CutUtf8ToCells(const std::string& text, std::size_t cells) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!StartsUtf8Character(text[at])) continue;
    if (count++ == cells) return text.substr(0, at);
  }
  return text;
}

}  // namespace hosts

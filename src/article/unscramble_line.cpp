#include "article/unscramble_line.h"

#include "article/scramble_key.h"

// The result keeps the first 80 characters taken from the end of `stored`:
// those are all that appending one by one would leave.
pc::PString<80> UnscrambleLine(const pc::PString<255>& stored) {
  pc::PString<80> plain;
  const std::size_t n = stored.length;
  const std::size_t kept = n < 80 ? n : 80;
  for (std::size_t i = 1; i <= kept; ++i) plain.chars[i - 1] = static_cast<char>(stored.At(n + 1 - i) ^ ScrambleKey);
  plain.length = static_cast<std::uint8_t>(kept);
  return plain;
}

#include "article/unscramble_line.h"

#include <cstdint>
#include <cstring>

#include "article/scramble_key.h"

// The result keeps the first 80 characters taken from the end of `stored`:
// those are all that appending one by one would leave. Eight characters at
// a time: read as one word from the end, their order turned round, all
// eight XOR the key at once; only a line shorter than eight goes one by one.
pc::PString<80> UnscrambleLine(std::string_view stored) {
  pc::PString<80> plain;
  const std::size_t n = stored.size();
  const std::size_t kept = n < 80 ? n : 80;
  constexpr std::uint64_t kEightKeys = ScrambleKey * 0x0101010101010101u;
  std::size_t i = 0;
  for (; i + 8 <= kept; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, stored.data() + (n - i - 8), 8);
    eight = __builtin_bswap64(eight) ^ kEightKeys;
    std::memcpy(plain.chars + i, &eight, 8);
  }
  if (i < kept && kept >= 8) {
    // The last characters as one more word, ending where the line ends: it
    // overlaps the word before and writes the same characters there again.
    std::uint64_t eight;
    std::memcpy(&eight, stored.data() + (n - kept), 8);
    eight = __builtin_bswap64(eight) ^ kEightKeys;
    std::memcpy(plain.chars + (kept - 8), &eight, 8);
    i = kept;
  }
  for (; i < kept; ++i) plain.chars[i] = static_cast<char>(stored[n - i - 1] ^ ScrambleKey);
  plain.length = static_cast<std::uint8_t>(kept);
  return plain;
}

pc::PString<80> UnscrambleLine(const pc::PString<255>& stored) { return UnscrambleLine(stored.View()); }

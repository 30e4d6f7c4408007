#include "article/unscramble_line.h"

#if defined(__SSE2__) && !defined(READER_NO_SIMD)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>

#include "article/scramble_key.h"

#if defined(__SSE2__) && !defined(READER_NO_SIMD)
namespace {

// Sixteen characters in the opposite order: the four 32-bit words turned
// round, then the two halves of each, then the two bytes of each half.
__m128i Reversed(__m128i sixteen) {
  sixteen = _mm_shuffle_epi32(sixteen, _MM_SHUFFLE(0, 1, 2, 3));
  sixteen = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sixteen, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_slli_epi16(sixteen, 8), _mm_srli_epi16(sixteen, 8));
}

}  // namespace
#endif

// The result keeps the first 80 characters taken from the end of `stored`:
// those are all that appending one by one would leave. Sixteen characters
// at a time with SSE2 (a line of sixteen or more), else eight: read as one
// piece from the end, their order turned round, all XOR the key at once;
// only a line shorter than eight goes one by one.
pc::PString<80> UnscrambleLine(std::string_view stored) {
  pc::PString<80> plain;
  const std::size_t n = stored.size();
  const std::size_t kept = n < 80 ? n : 80;
#if defined(__SSE2__) && !defined(READER_NO_SIMD)
  if (kept >= 16) {
    // With SSE2, sixteen at a time, as three pieces up to 48 characters and
    // five past them: a piece past the kept characters is moved back to end
    // where they end, writing characters of the one before again. Fixed
    // counts, so the random lengths of lines cost no mispredicted loop exits.
    const __m128i keys = _mm_set1_epi8(static_cast<char>(ScrambleKey));
    const char* end = stored.data() + n;
    const auto turn = [&](std::size_t piece) {
      const std::size_t at = piece < kept - 16 ? piece : kept - 16;
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - at - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(plain.chars + at), _mm_xor_si128(Reversed(sixteen), keys));
    };
    turn(0);
    turn(16);
    turn(32);
    if (kept > 48) {
      turn(48);
      turn(64);
    }
    plain.length = static_cast<std::uint8_t>(kept);
    return plain;
  }
#endif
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

// The pixels that each of 16 bytes of picture data writes, found for all
// 16 at once: 0 for a run count, its count's copies (1-63) for the byte
// after a run count, 1 for any other byte. Whether a byte is a run count
// depends on the bytes before it: in a row of bytes above 192 the first,
// third, fifth... are counts and the others their values.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && !defined(READER_NO_SIMD)
#include <emmintrin.h>

// Bit i of the result is set when byte i is a run count. Bit i of `high`:
// byte i is above 192; `afterCount`: byte 0 is the value of a count before
// the 16 bytes.
inline std::uint32_t RunCountBits(std::uint32_t high, std::uint32_t afterCount) {
  const std::uint32_t open = high & ~afterCount;  // a value byte is never a count
  const std::uint32_t starts = open & ~(open << 1);
  // Adding each row's first bit to the row clears the rows that start at an
  // odd byte, and only them; their counts are at the odd bytes, those of the
  // others at the even ones.
  const std::uint32_t oddRows = open & ~(open + (starts & 0xAAAAu));
  const std::uint32_t evenRows = open & ~oddRows;
  return (evenRows & 0x5555u) | (oddRows & 0xAAAAu);
}

// One byte of the result for each of the 16 bits: 0xFF where the bit is set.
inline __m128i ByteMaskOfBits(std::uint32_t bits) {
  __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
  spread = _mm_unpacklo_epi8(spread, spread);
  spread = _mm_unpacklo_epi16(spread, spread);
  spread = _mm_unpacklo_epi32(spread, spread);  // bytes 0-7: bits 0-7, bytes 8-15: bits 8-15
  const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
}

struct ChunkCopies {
  alignas(16) std::uint8_t copies[16];  // the pixels of each byte
  // Where each byte's pixels start, from the first byte's: the sum of the
  // copies before it. Only when no byte has more than 8 copies, which keeps
  // the sums within a byte.
  std::uint64_t startsLow, startsHigh;  // those of bytes 0-7 and 8-15, a byte each
  std::uint32_t total;                  // the sum of the copies
  bool longRun;                         // one of them above 8
  std::uint32_t lastIsCount;            // byte 15 is a run count, whose value is the next byte
};

// The pixels of bytes[0..15]. `afterCount` (0 or 1): bytes[0] is the value
// of the run count `countBefore`.
inline ChunkCopies CopiesOfBytes(const std::uint8_t* bytes, std::uint32_t afterCount, std::uint8_t countBefore) {
  const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i above192 = _mm_cmpeq_epi8(_mm_max_epu8(data, _mm_set1_epi8(static_cast<char>(193))), data);
  const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(above192));
  const std::uint32_t counts = RunCountBits(high, afterCount);
  const __m128i before = _mm_or_si128(_mm_slli_si128(data, 1), _mm_cvtsi32_si128(countBefore));
  const __m128i countMask = ByteMaskOfBits(counts);
  // A value follows its count: the count mask one byte on, and byte 0 when
  // a count came before the 16 bytes.
  const __m128i valueMask =
      _mm_or_si128(_mm_slli_si128(countMask, 1), _mm_cvtsi32_si128(static_cast<int>(0xFF * afterCount)));
  const __m128i runCopies = _mm_and_si128(valueMask, _mm_sub_epi8(before, _mm_set1_epi8(static_cast<char>(192))));
  const __m128i single = _mm_andnot_si128(_mm_or_si128(valueMask, countMask), _mm_set1_epi8(1));
  const __m128i copies = _mm_or_si128(runCopies, single);
  const __m128i sums = _mm_sad_epu8(copies, _mm_setzero_si128());
  const __m128i overEight = _mm_cmpgt_epi8(copies, _mm_set1_epi8(8));  // at most 63: signed is enough
  // The running sums, each byte's own copies and those before it; one byte
  // on, they are the starts.
  __m128i sumsUpTo = _mm_add_epi8(copies, _mm_slli_si128(copies, 1));
  sumsUpTo = _mm_add_epi8(sumsUpTo, _mm_slli_si128(sumsUpTo, 2));
  sumsUpTo = _mm_add_epi8(sumsUpTo, _mm_slli_si128(sumsUpTo, 4));
  sumsUpTo = _mm_add_epi8(sumsUpTo, _mm_slli_si128(sumsUpTo, 8));
  ChunkCopies chunk;
  _mm_store_si128(reinterpret_cast<__m128i*>(chunk.copies), copies);
  const __m128i starts = _mm_slli_si128(sumsUpTo, 1);
  chunk.startsLow = static_cast<std::uint64_t>(_mm_cvtsi128_si64(starts));
  chunk.startsHigh = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(starts, starts)));
  chunk.total = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  chunk.longRun = _mm_movemask_epi8(overEight) != 0;
  chunk.lastIsCount = counts >> 15;
  return chunk;
}

// Eight copies of each of bytes[0..15] from its start at `out` on: for a
// chunk whose bytes all have eight copies or fewer, whose starts are then
// known. The copies are spread in registers, two bytes' to each, rather
// than multiplied out one byte at a time.
inline void PutEightCopies(std::uint8_t* out, const std::uint8_t* bytes, const ChunkCopies& chunk) {
  const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i pairs[2] = {_mm_unpacklo_epi8(data, data), _mm_unpackhi_epi8(data, data)};
  const std::uint64_t starts[2] = {chunk.startsLow, chunk.startsHigh};
  for (int half = 0; half < 2; ++half) {
    const __m128i fours[2] = {_mm_unpacklo_epi16(pairs[half], pairs[half]),
                              _mm_unpackhi_epi16(pairs[half], pairs[half])};
    for (int quarter = 0; quarter < 2; ++quarter) {
      const __m128i eights[2] = {_mm_unpacklo_epi32(fours[quarter], fours[quarter]),
                                 _mm_unpackhi_epi32(fours[quarter], fours[quarter])};
      for (int pair = 0; pair < 2; ++pair) {
        const int first = 4 * quarter + 2 * pair;  // the byte within the half
        std::uint8_t* const at = out + ((starts[half] >> (8 * first)) & 0xFF);
        std::uint8_t* const next = out + ((starts[half] >> (8 * first + 8)) & 0xFF);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), eights[pair]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(next), _mm_castsi128_ps(eights[pair]));
      }
    }
  }
}
#endif

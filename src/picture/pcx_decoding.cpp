#include "picture/pcx_decoding.h"

#include <algorithm>
#include <cstring>

#include "picture/pcx_copies.h"

namespace {

// `count` pixels of the line from `column` on. Bytes of lines longer than
// the 320-byte buffer are dropped; only the column moves on, so the line
// still ends after L bytes. Runs are short (63 at most): a plain loop beats
// a call to memset.
std::uint32_t WritableFrom(const PcxDecoding& decoding, std::uint32_t count) {
  if (decoding.column > kScreenWidth) return 0;
  const std::uint32_t room = kScreenWidth + 1 - decoding.column;
  return count < room ? count : room;
}

void WriteRun(PcxDecoding& decoding, std::uint8_t value, std::uint32_t count) {
  std::uint8_t* out = decoding.lineBuffer.data() + decoding.column - 1;
  const std::uint32_t writable = WritableFrom(decoding, count);
  for (std::uint32_t i = 0; i < writable; ++i) out[i] = value;
  decoding.column += count;
}

void WritePixels(PcxDecoding& decoding, const std::uint8_t* pixels, std::uint32_t count) {
  std::uint8_t* out = decoding.lineBuffer.data() + decoding.column - 1;
  const std::uint32_t writable = WritableFrom(decoding, count);
  for (std::uint32_t i = 0; i < writable; ++i) out[i] = pixels[i];
  decoding.column += count;
}

// The steps the line takes before it is finished. A line of length 0 is
// finished by every step, so it takes one.
std::uint32_t StepsLeftInLine(const PcxDecoding& decoding) {
  return decoding.column <= decoding.lineLength ? decoding.lineLength + 1 - decoding.column : 1;
}

bool LineFinished(const PcxDecoding& decoding) { return decoding.column > decoding.lineLength; }

// The single pixels from bytes[position] on, up to the next run count, the
// end of the bytes or `most`.
std::uint32_t SinglePixels(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t position,
                           std::uint32_t most) {
  const std::uint32_t end = length - position < most ? length : position + most;
  std::uint32_t at = position;
  while (at < end && bytes[at] <= 192) ++at;
  return at - position;
}

// Each byte of a line stores a few copies of itself into the line, which
// has room past its end, and moves the line on by its own pixels (pcx_copies.h), so the
// stores past them are overwritten by the bytes that follow: no branch on
// the kind of byte, which a dithered picture makes unpredictable, and no
// byte waits for the one before it to be decoded. A run that ends past the
// line leaves its further copies as the pending run, its value byte not yet
// consumed, as decoding step by step would; past the 320-byte buffer the
// steps left are taken one by one. A run count as the last byte stays
// unconsumed: its value is in the next block. True when the line is
// finished.
constexpr std::uint32_t kCopies = 64;  // more than the longest run, 63
static_assert(kLineSlack >= kCopies, "the stores of a run past the line's end fit the buffer");

// Eight copies of `value` at `out`, all of them for a longer run; the
// returned position is past its own copies.
inline std::uint8_t* PutCopies(std::uint8_t* out, std::uint8_t value, std::uint32_t copies) {
  const std::uint64_t eight = value * 0x0101010101010101u;
  std::memcpy(out, &eight, 8);
  if (copies > 8) std::memset(out + 8, value, kCopies - 8);
  return out + copies;
}

bool DecodeGroups(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position) {
  const std::uint32_t lineEnd = std::min<std::uint32_t>(decoding.lineLength, kScreenWidth);
  if (decoding.pendingRun > 0 || decoding.column > lineEnd || position >= length) return false;
  // A line that fills the whole buffer is decoded in place: the stores past
  // its end land in the buffer's slack, and those past the last byte taken
  // are overwritten before the line is finished. A shorter line goes
  // through a scratch line, so that the zeros past its end stay. The
  // pointers are locals, so that the stores cannot be taken to change them
  // and they stay in registers.
  alignas(16) std::uint8_t scratch[kScreenWidth + kCopies];
  const bool inPlace = lineEnd == kScreenWidth;
  std::uint8_t* const line = inPlace ? decoding.lineBuffer.data() : scratch;
  std::uint8_t* const first = line + (decoding.column - 1);
  std::uint8_t* const end = line + lineEnd;
  std::uint8_t* out = first;
  const std::uint8_t* in = bytes + position;
  const std::uint8_t* const stop = bytes + length;
  std::uint32_t afterCount = 0;  // 1: the byte before is a run count, this one its value
  std::uint8_t countBefore = 0;  // that count
  // Sixteen bytes at a time with SSE2; the loop after it takes the rest,
  // and everything without SSE2 or with READER_NO_SIMD.
#if defined(__SSE2__) && !defined(READER_NO_SIMD)
  while (stop - in >= 16 && out < end) {
    const ChunkCopies chunk = CopiesOfBytes(in, afterCount, countBefore);
    if (!chunk.longRun && out + chunk.total < end) {
      // All 16 bytes fit with the line still open after them, and eight
      // copies cover each: no test per byte, and each byte's stores go to
      // its own start, not waiting for the byte before.
      PutEightCopies(out, in, chunk);
      out += chunk.total;
    } else if (out + chunk.total < end) {
      // All fit, but a long run needs more than eight copies.
      for (int i = 0; i < 16; ++i) out = PutCopies(out, in[i], chunk.copies[i]);
    } else {
      std::uint32_t i = 0;
      for (; i < 16 && out < end; ++i) out = PutCopies(out, in[i], chunk.copies[i]);
      if (i < 16) {
        // The line filled at a value or a single pixel: no count is open.
        afterCount = 0;
        in += i;
        break;
      }
    }
    afterCount = chunk.lastIsCount;
    countBefore = in[15];
    in += 16;
  }
#endif
  while (in < stop && out < end) {
    const std::uint8_t b = *in;
    const std::uint32_t isCount = static_cast<std::uint32_t>(b > 192) & (afterCount ^ 1);
    // Arithmetic rather than a choice, which the compiler would make a
    // branch: a value byte is never a count itself.
    const std::uint32_t copies = 1 - isCount + ((countBefore - 192u) & (0 - afterCount)) - afterCount;
    out = PutCopies(out, b, copies);
    countBefore = b;
    afterCount = isCount;
    ++in;
  }
  if (out > end) {
    --in;  // the run's value byte goes with its last copy
    decoding.pendingRun = static_cast<std::uint16_t>(out - end);
    out = end;
  }
  in -= afterCount;  // a run count whose value is not here is not consumed either
  const auto written = static_cast<std::uint32_t>(out - first);
  if (!inPlace) std::memcpy(decoding.lineBuffer.data() + (decoding.column - 1), first, written);
  decoding.column += written;
  position = static_cast<std::uint32_t>(in - bytes);
  return written > 0 && LineFinished(decoding);
}

}  // namespace

std::uint16_t LineLengthOfHeader(const std::uint8_t* header) {
  return static_cast<std::uint16_t>(header[66] | (header[67] << 8));
}

void StartDecoding(PcxDecoding& decoding, std::uint16_t lineLength) {
  decoding.lineLength = lineLength;
  decoding.lineBuffer.fill(0);
  decoding.column = 1;
  decoding.line = 1;
  decoding.pendingRun = 0;
}

bool PictureComplete(const PcxDecoding& decoding) { return decoding.line > kScreenLines; }

// Stretches of many steps (DecodeGroups) alternate with single steps where
// a stretch cannot go on: a run carried over, a count at the block's end, a
// line past the buffer. A single step writes all copies of a run that the
// line takes in one fill and a row of single pixels in one copy; a run
// count is a step of its own that writes nothing.
bool DecodeLine(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position) {
  while (true) {
    if (DecodeGroups(decoding, bytes, length, position)) return true;
    if (position >= length) return false;
    const std::uint8_t b = bytes[position];
    if (decoding.pendingRun > 0) {
      const std::uint32_t copies = std::min<std::uint32_t>(decoding.pendingRun, StepsLeftInLine(decoding));
      WriteRun(decoding, b, copies);
      decoding.pendingRun = static_cast<std::uint16_t>(decoding.pendingRun - copies);
      if (decoding.pendingRun == 0) ++position;  // the value byte goes with its last copy
    } else if (b > 192) {
      decoding.pendingRun = static_cast<std::uint16_t>(b - 192);
      ++position;
    } else {
      const std::uint32_t pixels = SinglePixels(bytes, length, position, StepsLeftInLine(decoding));
      WritePixels(decoding, bytes + position, pixels);
      position += pixels;
    }
    if (LineFinished(decoding)) return true;
  }
}

// A line of length L of 1 or more finishes only once it has written all of
// its first L bytes (up to 320): the next line overwrites them, and the
// bytes past L are still zero from the start. Only a line of length 0,
// which every step finishes, may leave its pixel for the next line to show,
// so only then is the buffer cleared again.
void StartNextLine(PcxDecoding& decoding) {
  ++decoding.line;
  decoding.column = 1;
  if (decoding.lineLength == 0) decoding.lineBuffer.fill(0);
}

void KeepFileTail(FileTail& tail, const std::uint8_t* bytes, std::uint32_t count) {
  if (count >= kPaletteSize) {
    std::memcpy(tail.bytes.data(), bytes + (count - kPaletteSize), kPaletteSize);
    tail.length = kPaletteSize;
    return;
  }
  const std::uint32_t kept = tail.length + count > kPaletteSize ? kPaletteSize - count : tail.length;
  std::memmove(tail.bytes.data(), tail.bytes.data() + (tail.length - kept), kept);
  std::memcpy(tail.bytes.data() + kept, bytes, count);
  tail.length = static_cast<std::uint16_t>(kept + count);
}

bool TakePalette(std::int32_t restLength, const FileTail& tail, Palette& palette) {
  if (restLength <= 0 || tail.length < kPaletteSize) return false;
  palette = tail.bytes;
  return true;
}

void TurnGrey(Palette& palette) {
  for (std::size_t entry = 0; entry < 256; ++entry) {
    std::uint8_t* rgb = &palette[entry * 3];
    const auto grey = static_cast<std::uint8_t>((rgb[0] + rgb[1] + rgb[2] + 1) / 3);
    rgb[0] = rgb[1] = rgb[2] = grey;
  }
}

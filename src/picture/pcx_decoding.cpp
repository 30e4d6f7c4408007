#include "picture/pcx_decoding.h"

#include <algorithm>
#include <cstring>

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

// Most of a line decodes without a branch on each byte: a group (a single
// pixel, or a run count and its value) writes 16 copies of its value (64
// for a longer run) into a padded scratch line and moves on by its own
// length, so the copies past it are overwritten by the groups that follow. The groups are the decoding
// steps taken together: a run count, then its copies, its value byte
// consumed with the last. They stop where a run could reach past the end of
// the line or of the 320-byte buffer, and at the last byte, whose run value
// would be in the next block; the steps left are taken one by one.
// True when the line is finished.
bool DecodeGroups(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position) {
  constexpr std::uint32_t kCopies = 64;  // more than the longest run, 63
  const std::uint32_t lineEnd = std::min<std::uint32_t>(decoding.lineLength, kScreenWidth);
  if (decoding.pendingRun > 0 || decoding.column > lineEnd || length - position < 2) return false;
  alignas(16) std::uint8_t scratch[kScreenWidth + kCopies];
  std::uint8_t* const first = scratch + (decoding.column - 1);
  const std::uint8_t* const end = scratch + lineEnd;
  const std::uint8_t* const lastByte = bytes + length - 1;
  std::uint8_t* out = first;
  const std::uint8_t* in = bytes + position;
  while (in < lastByte) {
    // Without a branch on the byte, whose kind a dithered picture makes
    // unpredictable: a run count takes its value from the next byte.
    const std::uint32_t b = in[0];
    const std::uint32_t run = b > 192 ? 1 : 0;
    const std::uint32_t count = 1 + run * (b - 193);
    if (count > static_cast<std::uint32_t>(end - out)) break;
    std::memset(out, in[run], 16);
    if (count > 16) std::memset(out + 16, in[run], kCopies - 16);
    out += count;
    in += 1 + run;
  }
  const auto written = static_cast<std::uint32_t>(out - first);
  std::memcpy(decoding.lineBuffer.data() + (decoding.column - 1), first, written);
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

// The steps are taken in groups that end no later than the line: all
// copies of a run that the line takes in one fill, a stretch of single
// pixels in one copy. A run count is a step of its own that writes nothing.
bool DecodeLine(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position) {
  if (DecodeGroups(decoding, bytes, length, position)) return true;
  while (position < length) {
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
  return false;
}

void StartNextLine(PcxDecoding& decoding) {
  ++decoding.line;
  decoding.column = 1;
  decoding.lineBuffer.fill(0);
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

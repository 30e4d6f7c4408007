#include "picture/pcx_decoding.h"

#include <cstring>

namespace {

void WritePixel(PcxDecoding& decoding, std::uint8_t value) {
  // Bytes of lines longer than the 320-byte buffer are dropped; only the
  // column moves on, so the line still ends after L bytes.
  if (decoding.column <= kScreenWidth) decoding.lineBuffer[decoding.column - 1] = value;
  ++decoding.column;
}

// One step at byte b; true when b is consumed.
bool DecodeStep(PcxDecoding& decoding, std::uint8_t b) {
  if (decoding.pendingRun > 0) {
    WritePixel(decoding, b);
    --decoding.pendingRun;
    return decoding.pendingRun == 0;
  }
  if (b > 192) {
    decoding.pendingRun = static_cast<std::uint16_t>(b - 192);
    return true;
  }
  WritePixel(decoding, b);
  return true;
}

bool LineFinished(const PcxDecoding& decoding) { return decoding.column > decoding.lineLength; }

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

bool DecodeLine(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position) {
  while (position < length) {
    if (DecodeStep(decoding, bytes[position])) ++position;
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

std::uint8_t FadeComponent(std::uint8_t component, std::uint8_t level) {
  return static_cast<std::uint8_t>((component * level + 8) / 64);
}

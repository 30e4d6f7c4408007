#include "pcx_file.h"

#include <algorithm>

namespace {

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> Header() {
  std::vector<std::uint8_t> header(kPcxHeaderSize, 0);
  header[0] = 0x0A;  // PCX
  header[1] = 5;     // version 3.0, with a 256-colour palette at the end
  header[2] = 1;     // run-length encoding
  header[3] = 8;     // bits per pixel
  PutWord(header, 8, kScreenWidth - 1);
  PutWord(header, 10, kScreenLines - 1);
  PutWord(header, 12, 72);  // dots per inch
  PutWord(header, 14, 72);
  header[65] = 1;  // planes
  PutWord(header, 66, kScreenWidth);
  PutWord(header, 68, 1);  // colour palette
  return header;
}

// A byte of 192 or above can only be written as a run, even a run of one:
// other readers take 192 as a run count too.
void EncodeLine(std::vector<std::uint8_t>& out, const std::uint8_t* line) {
  for (std::size_t x = 0; x < kScreenWidth;) {
    const std::uint8_t value = line[x];
    std::size_t run = 1;
    while (x + run < kScreenWidth && run < 63 && line[x + run] == value) ++run;
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
    out.push_back(value);
    x += run;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePcx(const PcxPicture& picture) {
  std::vector<std::uint8_t> out = Header();
  for (std::size_t y = 0; y < kScreenLines; ++y) EncodeLine(out, &picture.pixels[y * kScreenWidth]);
  out.push_back(12);
  out.insert(out.end(), picture.palette.begin(), picture.palette.end());
  return out;
}

// The reader's block loop read as one block: a run carries over block ends
// unchanged, so the blocks do not change what is decoded.
PcxPicture DecodePcx(const std::vector<std::uint8_t>& file) {
  PcxPicture picture;
  if (file.size() <= kPcxHeaderSize) return picture;
  const auto length = static_cast<std::uint32_t>(file.size());
  PcxDecoding decoding{};
  StartDecoding(decoding, LineLengthOfHeader(file.data()));
  std::uint32_t position = kPcxHeaderSize;
  while (!PictureComplete(decoding) && DecodeLine(decoding, file.data(), length, position)) {
    std::copy(decoding.lineBuffer.begin(), decoding.lineBuffer.begin() + kScreenWidth,
              picture.pixels.begin() + (decoding.line - 1) * kScreenWidth);
    StartNextLine(decoding);
  }
  FileTail tail{};
  KeepFileTail(tail, file.data() + kPcxHeaderSize, length - kPcxHeaderSize);
  picture.hasPalette = TakePalette(static_cast<std::int32_t>(length - position), tail, picture.palette);
  return picture;
}

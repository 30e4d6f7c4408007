// The pure picture decoding fed in blocks of other sizes than the viewer's
// 4096 (the first input byte picks it: 16 to 4096 in steps of 16): block
// ends must not change a single pixel, the bytes consumed or the palette
// against a whole-file decoding.
#include "picture/pcx_decoding.h"

#include <cstring>

#include "fuzz_host.h"
#include "pcx_reference.h"

namespace {

PcxReference expected;
std::array<std::uint8_t, 320 * 200> frame;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  if (inputSize < 1) return 0;
  const std::uint32_t block = (input[0] + 1u) * 16;
  const std::uint8_t* data = input + 1;
  const auto size = static_cast<std::uint32_t>(inputSize - 1);
  DecodeWholePicture(data, size, expected);
  if (size <= kPcxHeaderSize) return 0;

  frame.fill(0);
  PcxDecoding decoding{};
  StartDecoding(decoding, LineLengthOfHeader(data));
  FileTail tail{};
  std::uint32_t consumed = size;
  std::int32_t rest = 0;
  // The first block begins after the header.
  for (std::uint32_t blockStart = kPcxHeaderSize; blockStart < size; blockStart += block) {
    const std::uint32_t length = std::min(block, size - blockStart);
    KeepFileTail(tail, data + blockStart, length);
    if (PictureComplete(decoding)) {
      rest += static_cast<std::int32_t>(length);
      continue;
    }
    std::uint32_t position = 0;
    while (!PictureComplete(decoding) && DecodeLine(decoding, data + blockStart, length, position)) {
      std::memcpy(frame.data() + 320 * (decoding.line - 1), decoding.lineBuffer.data(), 320);
      StartNextLine(decoding);
    }
    Check(position <= length, "decoding stays inside its block");
    if (PictureComplete(decoding)) {
      consumed = blockStart + position;
      rest += static_cast<std::int32_t>(length - position);
    }
  }
  if (!PictureComplete(decoding)) consumed = size;
  Check(frame == expected.frame, "block-wise decoding shows the whole-file picture");
  Check(consumed == expected.consumed, "block-wise decoding consumes the same bytes");
  Check(decoding.line - 1 == expected.linesDone, "block-wise decoding finishes the same lines");
  Check(decoding.pendingRun == expected.pendingRun, "block-wise decoding leaves the same run open");
  Palette palette{};
  const bool hasPalette = TakePalette(rest, tail, palette);
  Check(hasPalette == expected.hasPalette, "a palette exactly when the whole file has one");
  Check(!hasPalette || std::memcmp(palette.data(), expected.palette.data(), kPaletteSize) == 0,
        "the palette is the file's last 768 bytes");
  return 0;
}

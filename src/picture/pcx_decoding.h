// The reading rules of the picture files, as pure functions over the
// decoding state: the viewer feeds them the blocks it reads, the authoring
// tool a whole file, so both show a picture alike.
//
//   offset 0     128-byte header; only bytes 66-67 (bytes per line, low
//                byte first) are read: the line length L
//   offset 128   run-length encoded pixels, line after line: a byte of
//                193-255 repeats the next byte (byte - 192) times, any
//                other byte (192 too) is one pixel
//   last 768     the palette: 256 entries of red, green, blue, 8 bits each
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::uint16_t kPcxHeaderSize = 128;
inline constexpr std::uint16_t kScreenWidth = 320;
inline constexpr std::uint16_t kScreenLines = 200;
inline constexpr std::uint16_t kPaletteSize = 768;

using Palette = std::array<std::uint8_t, kPaletteSize>;

// The decoder stores a few bytes past a line's end at once and lets the next
// ones overwrite them: the line buffer is the 320 bytes that are shown,
// then room for those stores. Only its first kScreenWidth bytes are the line.
inline constexpr std::uint16_t kLineSlack = 64;

struct PcxDecoding {
  std::uint16_t lineLength;                                        // L, the decoded bytes of a picture line
  std::array<std::uint8_t, kScreenWidth + kLineSlack> lineBuffer;  // the line: the first kScreenWidth
  // Position of the next pixel in the line, from 1. Wider than 16 bits so
  // that a line length of 65535 still ends.
  std::uint32_t column;
  std::uint16_t line;        // the next screen row to be written, from 1
  std::uint16_t pendingRun;  // copies of the current run still to be written
};

// The line length L of a header of 128 bytes.
std::uint16_t LineLengthOfHeader(const std::uint8_t* header);

void StartDecoding(PcxDecoding& decoding, std::uint16_t lineLength);
// Line 200 is finished: nothing more is decoded.
bool PictureComplete(const PcxDecoding& decoding);
// Takes decoding steps at bytes[position], bytes[position + 1], ... until the
// line in the buffer is finished (true) or the bytes run out (false).
// `position` counts from 0 and ends on the first byte not yet consumed: a
// run's value byte is consumed with its last copy, so a run goes on across
// line ends and across calls. When a line is finished the caller shows the
// line buffer as screen row `line`, then calls StartNextLine.
bool DecodeLine(PcxDecoding& decoding, const std::uint8_t* bytes, std::uint32_t length, std::uint32_t& position);
void StartNextLine(PcxDecoding& decoding);

// The last bytes of the file after its header, up to a palette's worth: the
// palette is always the file's last 768 bytes, however much data lies
// before them, and a fixed buffer of 768 bytes is enough to reach it.
struct FileTail {
  std::array<std::uint8_t, kPaletteSize> bytes;
  std::uint16_t length;
};
void KeepFileTail(FileTail& tail, const std::uint8_t* bytes, std::uint32_t count);

// A palette is taken when any byte is left after the decoding (the rest) and
// the file holds 768 bytes after its header: then it is the file's last 768
// bytes. A rest shorter than 768 bytes (line 200 ended inside the palette)
// still takes them, overlapping the pixels decoded last; a file too short
// for a palette takes none, and the picture stays black.
bool TakePalette(std::int32_t restLength, const FileTail& tail, Palette& palette);

// Every entry becomes grey: (red + green + blue) / 3, rounded to the nearest.
void TurnGrey(Palette& palette);
// A component of 0-255 at fade level 0-16 as a 6-bit DAC value:
// c * level / 16 rounded half up, then divided by 4.
inline std::uint8_t FadeComponent(std::uint8_t component, std::uint8_t level) {
  return static_cast<std::uint8_t>((component * level + 8) / 64);
}

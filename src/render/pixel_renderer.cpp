#include "render/pixel_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "render/pc_colours.h"
#include "render/vga_font.h"

namespace render {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = 80 * kCellWidth;
constexpr int kTextHeight = 25 * kCellHeight;
// The monochrome text mode draws an underline on the cell's last line.
constexpr int kUnderlineLine = 15;

using Pixel = std::array<std::uint8_t, 4>;

Pixel Opaque(Rgb rgb) { return {rgb.red, rgb.green, rgb.blue, 255}; }

Rgb PhosphorRgb(Phosphor phosphor) {
  switch (phosphor) {
    case Phosphor::Amber:
      return {0xFF, 0xB0, 0x00};
    case Phosphor::White:
      return {0xFF, 0xFF, 0xFF};
    case Phosphor::Green:
    default:
      return {0x33, 0xFF, 0x33};
  }
}

// The phosphor lit to `level` of 255.
Rgb PhosphorAt(Phosphor phosphor, int level) {
  const Rgb full = PhosphorRgb(phosphor);
  auto scale = [level](std::uint8_t channel) { return static_cast<std::uint8_t>((channel * level + 127) / 255); };
  return {scale(full.red), scale(full.green), scale(full.blue)};
}

// The 16 colours a text cell can take: the VGA palette, or on the
// monochrome display black (0), normal (7) and intense (15) phosphor.
std::array<Pixel, 16> TextColours(const DisplayState& state) {
  std::array<Pixel, 16> colours{};
  for (int colour = 0; colour < 16; ++colour) {
    if (!state.monochrome) {
      colours[colour] = Opaque(PcColourRgb(colour));
    } else {
      const int level = colour == 15 ? 255 : colour == 0 ? 0 : 0xAA;
      colours[colour] = Opaque(PhosphorAt(state.phosphor, level));
    }
  }
  return colours;
}

void Put(std::uint8_t* at, const Pixel& pixel) { std::memcpy(at, pixel.data(), 4); }

// A pixel as one 32-bit word, in the byte order of the image.
std::uint32_t Packed(const Pixel& pixel) {
  std::uint32_t word = 0;
  std::memcpy(&word, pixel.data(), 4);
  return word;
}

// One line of a cell: bit 8 of `bits` is the leftmost of its nine pixels.
// Pixels go out two at a time, from a table of the four pairs.
void DrawCellLine(std::uint8_t* out, unsigned bits, const std::array<std::uint64_t, 4>& pairs, std::uint32_t foreground,
                  std::uint32_t background) {
  for (int pair = 0; pair < 4; ++pair) {
    const std::uint64_t words = pairs[(bits >> (7 - pair * 2)) & 3u];
    std::memcpy(out + pair * 8, &words, 8);
  }
  const std::uint32_t last = (bits & 1u) != 0 ? foreground : background;
  std::memcpy(out + 32, &last, 4);
}

// The two pixels of a pair for the bit pairs 00, 01, 10 and 11 (high bit
// leftmost), in the byte order of the image.
std::array<std::uint64_t, 4> PixelPairs(std::uint32_t foreground, std::uint32_t background) {
  std::array<std::uint64_t, 4> pairs{};
  for (unsigned bits = 0; bits < 4; ++bits) {
    const std::uint32_t left = (bits & 2u) != 0 ? foreground : background;
    const std::uint32_t right = (bits & 1u) != 0 ? foreground : background;
    const std::uint32_t both[2] = {left, right};
    std::memcpy(&pairs[bits], both, 8);
  }
  return pairs;
}

// One cell: glyph rows in the foreground, the rest in the background; the
// ninth column repeats the eighth for the line-drawing codes C0h-DFh.
void DrawCell(std::uint8_t* topLeft, std::uint8_t code, std::uint32_t foreground, std::uint32_t background,
              bool glyphShown, bool underline, CursorLines cursor) {
  const bool lineGraphics = code >= 0xC0 && code <= 0xDF;
  const std::array<std::uint64_t, 4> pairs = PixelPairs(foreground, background);
  for (int line = 0; line < kCellHeight; ++line) {
    unsigned bits = glyphShown ? kVgaFont[code][line] : 0u;
    bits = bits << 1 | (lineGraphics ? bits & 1u : 0u);
    if (glyphShown && underline && line == kUnderlineLine) bits = 0x1FF;
    if (line >= cursor.first && line <= cursor.last) bits = 0x1FF;
    DrawCellLine(topLeft + static_cast<std::ptrdiff_t>(line) * kTextWidth * 4, bits, pairs, foreground, background);
  }
}

void RenderText(const DisplayState& state, std::uint64_t frameNumber, RgbaFrame& out) {
  std::array<std::uint32_t, 16> colours{};
  const std::array<Pixel, 16> pixels = TextColours(state);
  for (int colour = 0; colour < 16; ++colour) colours[colour] = Packed(pixels[colour]);
  const bool blinkShown = BlinkingCellsShown(frameNumber);
  CursorLines cursor = state.cursorVisible && CursorShown(frameNumber)
                           ? CursorScanLines(state.cursorStart, state.cursorEnd)
                           : CursorLines{};
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::uint8_t* cell = state.textPage + (row * 80 + column) * 2;
      const CellLook look = LookOfAttribute(cell[1], BlinkMode::Blink, state.monochrome);
      const bool here = row == state.cursorRow && column == state.cursorColumn;
      std::uint8_t* topLeft =
          out.pixels.data() + (static_cast<std::ptrdiff_t>(row) * kCellHeight * kTextWidth + column * kCellWidth) * 4;
      DrawCell(topLeft, cell[0], colours[look.foreground], colours[look.background], !look.blink || blinkShown,
               look.underline, here ? cursor : CursorLines{});
    }
  }
}

// A DAC colour on the monochrome display: its luminance in the phosphor.
Pixel MonochromeOf(const Pixel& colour, Phosphor phosphor) {
  const int luminance = (colour[0] * 299 + colour[1] * 587 + colour[2] * 114 + 500) / 1000;
  return Opaque(PhosphorAt(phosphor, luminance));
}

void RenderMode13(const DisplayState& state, RgbaFrame& out) {
  std::array<Pixel, 256> palette{};
  for (int entry = 0; entry < 256; ++entry) {
    const std::uint8_t* rgb = state.dac + entry * 3;
    palette[entry] = {DacLevelTo8Bits(rgb[0]), DacLevelTo8Bits(rgb[1]), DacLevelTo8Bits(rgb[2]), 255};
    if (state.monochrome) palette[entry] = MonochromeOf(palette[entry], state.phosphor);
  }
  std::uint8_t* pixel = out.pixels.data();
  for (int index = 0; index < 320 * 200; ++index, pixel += 4) Put(pixel, palette[state.frame[index]]);
}

void RenderMode06(const DisplayState& state, RgbaFrame& out) {
  const Pixel lit = state.monochrome ? Opaque(PhosphorAt(state.phosphor, 255)) : Pixel{255, 255, 255, 255};
  const Pixel dark{0, 0, 0, 255};
  std::uint8_t* pixel = out.pixels.data();
  for (int line = 0; line < 200; ++line) {
    const std::uint8_t* bytes = state.frame + (line % 2) * 0x2000 + (line / 2) * 80;
    for (int x = 0; x < 640; ++x, pixel += 4) Put(pixel, (bytes[x / 8] & (0x80 >> (x % 8))) ? lit : dark);
  }
}

}  // namespace

PixelSize RenderedSize(std::uint8_t mode) {
  switch (mode) {
    case 0x13:
      return {320, 200};
    case 0x06:
      return {640, 200};
    default:
      return {kTextWidth, kTextHeight};
  }
}

PixelSize DisplayAspectSize(std::uint8_t mode) {
  switch (mode) {
    case 0x13:
      return {320, 240};
    case 0x06:
      return {640, 480};
    default:
      return {kTextWidth, kTextHeight};
  }
}

void RenderDisplay(const DisplayState& state, std::uint64_t frameNumber, RgbaFrame& out) {
  const PixelSize size = RenderedSize(state.mode);
  out.width = size.width;
  out.height = size.height;
  out.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
  if (state.mode == 0x13)
    RenderMode13(state, out);
  else if (state.mode == 0x06)
    RenderMode06(state, out);
  else
    RenderText(state, frameNumber, out);
}

std::uint64_t DisplayFrameAt(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint64_t>(std::floor(seconds * kDisplayFramesPerSecond));
}

std::uint64_t NextBlinkChange(std::uint64_t frameNumber) {
  // The cursor's half period divides the blink's, so its changes are all.
  return (frameNumber / kCursorHalfPeriodFrames + 1) * kCursorHalfPeriodFrames;
}

bool BlinkingCellsShown(std::uint64_t frameNumber) { return (frameNumber / kBlinkHalfPeriodFrames) % 2 == 0; }
bool CursorShown(std::uint64_t frameNumber) { return (frameNumber / kCursorHalfPeriodFrames) % 2 == 0; }

CursorLines CursorScanLines(std::uint8_t start, std::uint8_t end) {
  constexpr int kBottom = kCellHeight - 1;
  if ((start & 0x20) != 0) return {};  // bit 5: no cursor
  int first = start & 0x1F;
  int last = end & 0x1F;
  // The VGA BIOS's cursor emulation: shapes meant for the 8-line CGA or the
  // 14-line monochrome cell are moved to the same place of the 16-line one.
  if (last < first) {
    if (last == 0) return {first, last};  // ends above its start: the VGA shows none
    first = last;
    last = kBottom;
  } else if (last > 3) {
    if (first + 2 < last) {
      if (first > 2) first = (kBottom + 1) / 2;
      last = kBottom;
    } else {
      first = first - last + kBottom - 1;
      last = kBottom - 1;
    }
  }
  first = std::clamp(first, 0, kBottom);
  last = std::min(last, kBottom);
  return {first, last};
}

}  // namespace render

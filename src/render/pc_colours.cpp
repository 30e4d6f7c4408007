/*
 * Translates the PC's text attributes and colours into what a terminal or picture takes. An
 * attribute byte goes through LookOfAttribute to a pair of PC colour numbers, which can then
 * become RGB or an ANSI index; RGB in turn can be matched to the 256-colour palette. The functions
 * keep no state, so they can be called in any order.
 */
#include "render/pc_colours.h"

#include <array>
#include <cstdlib>

namespace render {
namespace {

//                                      black             blue              green             cyan
constexpr std::array<Rgb, 16> kVgaText = {{{0x00, 0x00, 0x00},
                                           {0x00, 0x00, 0xAA},
                                           {0x00, 0xAA, 0x00},
                                           {0x00, 0xAA, 0xAA},
                                           // red             magenta           brown             light grey
                                           {0xAA, 0x00, 0x00},
                                           {0xAA, 0x00, 0xAA},
                                           {0xAA, 0x55, 0x00},
                                           {0xAA, 0xAA, 0xAA},
                                           // dark grey       light blue        light green       light cyan
                                           {0x55, 0x55, 0x55},
                                           {0x55, 0x55, 0xFF},
                                           {0x55, 0xFF, 0x55},
                                           {0x55, 0xFF, 0xFF},
                                           // light red       light magenta     yellow            white
                                           {0xFF, 0x55, 0x55},
                                           {0xFF, 0x55, 0xFF},
                                           {0xFF, 0xFF, 0x55},
                                           {0xFF, 0xFF, 0xFF}}};

// The first step is 95 wide and the others 40, so the nearest level is searched for rather than
// found by one division.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an
// int.
int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The strict comparison leaves a tie with the lower step: 115 is 20 away from both 95 and 135 and
// gives step 1.
int NearestCubeStep(int value) {
  int best = 0;
  for (int step = 1; step < 6; ++step)
    if (std::abs(kCubeLevels[step] - value) < std::abs(kCubeLevels[best] - value)) best = step;
  return best;
}

// Monochrome attributes: 00h, 08h, 80h and 88h are invisible, x0h with a
// background of 7 is reverse video, foreground 1 is underlined.
CellLook MonochromeLook(std::uint8_t attribute, BlinkMode blink) {
  CellLook look;
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  const bool bright = (attribute & 0x08) != 0;
  if (foreground == 0 && background == 7) {
    look = {0, 7, false, false};
  } else if (foreground == 0) {
    // Every background but 7 lands here, so 10h is as blank as 00h.
    look = {0, 0, false, false};
  } else {
    // The background bits are ignored here: 71h shows underlined on black, not reversed.
    look = {static_cast<std::uint8_t>(bright ? 15 : 7), 0, false, foreground == 1};
  }
  if ((attribute & 0x80) != 0 && blink == BlinkMode::Blink) look.blink = true;
  // Only reverse cells have a lit background to brighten: F0h becomes 0 on 15, while 87h stays 7
  // on 0.
  if ((attribute & 0x80) != 0 && blink == BlinkMode::Bright && look.background == 7) look.background = 15;
  return look;
}

}  // namespace

// The mask keeps the index inside the table: 16 wraps to 0.
Rgb PcColourRgb(int colour) { return kVgaText[colour & 15]; }

// Bit 3, the intensity, keeps its place: 14 has red and green set and becomes 8 + 1 + 2 = 11.
int AnsiIndexOfPcColour(int colour) {
  const int blue = colour & 1;
  const int green = (colour >> 1) & 1;
  const int red = (colour >> 2) & 1;
  return (colour & 8) | red | green << 1 | blue << 2;
}

int Xterm256Of(Rgb rgb) {
  const int red = NearestCubeStep(rgb.red);
  const int green = NearestCubeStep(rgb.green);
  const int blue = NearestCubeStep(rgb.blue);
  const int cube = 16 + 36 * red + 6 * green + blue;
  const Rgb cubeRgb{static_cast<std::uint8_t>(kCubeLevels[red]), static_cast<std::uint8_t>(kCubeLevels[green]),
                    static_cast<std::uint8_t>(kCubeLevels[blue])};
  // The grey ramp 232-255 runs from 8 to 238 in steps of 10.
  const int average = (rgb.red + rgb.green + rgb.blue) / 3;
  // Adding 5 rounds to the nearest step: average 100 gives 97 / 10 = 9, level 98. Averages beyond
  // the ramp are clamped to its ends.
  int greyStep = (average - 8 + 5) / 10;
  greyStep = greyStep < 0 ? 0 : greyStep > 23 ? 23 : greyStep;
  const auto level = static_cast<std::uint8_t>(8 + greyStep * 10);
  // A tie goes to the cube. For 100, 100, 100 the grey 98 is at distance 12 and the cube's 95 at
  // 75, so the result is 232 + 9 = 241.
  return Distance(rgb, {level, level, level}) < Distance(rgb, cubeRgb) ? 232 + greyStep : cube;
}

std::uint8_t DacLevelTo8Bits(std::uint8_t sixBits) {
  // Adding 31, just under half of 63, rounds to nearest: 32 gives (8160 + 31) / 63 = 130.
  return static_cast<std::uint8_t>(((sixBits & 0x3F) * 255 + 31) / 63);
}

CellLook LookOfAttribute(std::uint8_t attribute, BlinkMode blink, bool monochrome) {
  if (monochrome) return MonochromeLook(attribute, blink);
  CellLook look;
  look.foreground = attribute & 0x0F;
  look.background = (attribute >> 4) & 0x07;
  const bool blinkBit = (attribute & 0x80) != 0;
  if (blinkBit && blink == BlinkMode::Blink) look.blink = true;
  // The background is 0-7 before this, so adding 8 picks its bright version: 90h gives 9.
  if (blinkBit && blink == BlinkMode::Bright) look.background = static_cast<std::uint8_t>(look.background + 8);
  return look;
}

}  // namespace render

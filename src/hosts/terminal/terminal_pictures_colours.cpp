#include "hosts/terminal/terminal_pictures_colours.h"

#include <algorithm>
#include <cmath>

namespace hosts {
namespace {

// D65 white.
constexpr float kWhiteX = 0.95047F, kWhiteY = 1.0F, kWhiteZ = 1.08883F;

// The sRGB transfer curve as tables: the linear light of each 8-bit level,
// and the light halfway between neighbouring levels.
struct Curve {
  std::array<float, 256> linear{};
  std::array<float, 255> between{};
  Curve() {
    auto light = [](float c) { return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F); };
    for (int level = 0; level < 256; ++level)
      linear[static_cast<std::size_t>(level)] = light(static_cast<float>(level) / 255.0F);
    for (int level = 0; level < 255; ++level)
      between[static_cast<std::size_t>(level)] = light((static_cast<float>(level) + 0.5F) / 255.0F);
  }
};
const Curve kCurve;

float Linear(std::uint8_t value) { return kCurve.linear[value]; }

// The 8-bit level whose light is nearest to `linear`.
std::uint8_t Encoded(float linear) {
  return static_cast<std::uint8_t>(std::upper_bound(kCurve.between.begin(), kCurve.between.end(), linear) -
                                   kCurve.between.begin());
}

float LabF(float t) { return t > 216.0F / 24389.0F ? std::cbrt(t) : (24389.0F / 27.0F * t + 16.0F) / 116.0F; }
float LabFInverse(float f) {
  return f * f * f > 216.0F / 24389.0F ? f * f * f : (116.0F * f - 16.0F) * 27.0F / 24389.0F;
}

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr std::array<render::Rgb, 16> kXterm16 = {{{0, 0, 0},
                                                   {205, 0, 0},
                                                   {0, 205, 0},
                                                   {205, 205, 0},
                                                   {0, 0, 238},
                                                   {205, 0, 205},
                                                   {0, 205, 205},
                                                   {229, 229, 229},
                                                   {127, 127, 127},
                                                   {255, 0, 0},
                                                   {0, 255, 0},
                                                   {255, 255, 0},
                                                   {92, 92, 255},
                                                   {255, 0, 255},
                                                   {0, 255, 255},
                                                   {255, 255, 255}}};

// The two cube steps around an 8-bit level.
void CubeSteps(int level, int& low, int& high) {
  high = 0;
  while (high < 5 && kCubeLevels[high] < level) ++high;
  low = high > 0 && kCubeLevels[high] != level ? high - 1 : high;
}

}  // namespace

Lab LabOf(render::Rgb rgb) {
  const float r = Linear(rgb.red), g = Linear(rgb.green), b = Linear(rgb.blue);
  const float x = LabF((0.4124564F * r + 0.3575761F * g + 0.1804375F * b) / kWhiteX);
  const float y = LabF((0.2126729F * r + 0.7151522F * g + 0.0721750F * b) / kWhiteY);
  const float z = LabF((0.0193339F * r + 0.1191920F * g + 0.9503041F * b) / kWhiteZ);
  return {116.0F * y - 16.0F, 500.0F * (x - y), 200.0F * (y - z)};
}

render::Rgb RgbOf(Lab lab) {
  const float fy = (lab.l + 16.0F) / 116.0F;
  const float x = LabFInverse(fy + lab.a / 500.0F) * kWhiteX;
  const float y = LabFInverse(fy) * kWhiteY;
  const float z = LabFInverse(fy - lab.b / 200.0F) * kWhiteZ;
  return {Encoded(3.2404542F * x - 1.5371385F * y - 0.4985314F * z),
          Encoded(-0.9692660F * x + 1.8760108F * y + 0.0415560F * z),
          Encoded(0.0556434F * x - 0.2040259F * y + 1.0572252F * z)};
}

render::Rgb XtermPaletteRgb(int index) {
  if (index < 16) return kXterm16[static_cast<std::size_t>(index)];
  if (index >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + (index - 232) * 10);
    return {level, level, level};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 36)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube % 6)])};
}

PaletteMatcher::PaletteMatcher(render::ColourDepth depth) : depth_(depth) {
  for (int index = 0; index < 256; ++index) labs_[static_cast<std::size_t>(index)] = LabOf(XtermPaletteRgb(index));
}

int PaletteMatcher::Nearest(const Lab& lab) const {
  // Half units, rounded; L runs 0-100, a and b about -128 to 127.
  const auto l = static_cast<std::uint32_t>(std::clamp(lab.l * 2 + 0.5F, 0.0F, 255.0F));
  const auto a = static_cast<std::uint32_t>(std::clamp(lab.a * 2 + 512.5F, 0.0F, 1023.0F));
  const auto b = static_cast<std::uint32_t>(std::clamp(lab.b * 2 + 512.5F, 0.0F, 1023.0F));
  const std::uint32_t key = (l << 20 | a << 10 | b) + 1;
  Known& known = known_[(key * 2654435761U) >> 20];
  if (known.key != key) {
    known.key = key;
    known.index = static_cast<std::uint8_t>(
        Search({static_cast<float>(l) / 2, (static_cast<float>(a) - 512) / 2, (static_cast<float>(b) - 512) / 2}));
  }
  return known.index;
}

int PaletteMatcher::Search(const Lab& lab) const {
  int best = 0;
  float bestDistance = 1e30F;
  auto consider = [&](int index) {
    const float distance = Distance2(lab, labs_[static_cast<std::size_t>(index)]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  };
  if (depth_ == render::ColourDepth::Ansi16) {
    for (int index = 0; index < 16; ++index) consider(index);
    return best;
  }
  // The cube entries around the colour on each axis, and the greys around
  // its lightness: the nearest entry in Lab is among them.
  const render::Rgb rgb = RgbOf(lab);
  int low[3], high[3];
  CubeSteps(rgb.red, low[0], high[0]);
  CubeSteps(rgb.green, low[1], high[1]);
  CubeSteps(rgb.blue, low[2], high[2]);
  for (int r = low[0]; r <= high[0]; ++r)
    for (int g = low[1]; g <= high[1]; ++g)
      for (int b = low[2]; b <= high[2]; ++b) consider(16 + 36 * r + 6 * g + b);
  const int grey = std::clamp((static_cast<int>(rgb.red + rgb.green + rgb.blue) / 3 - 8) / 10, 0, 23);
  for (int step = std::max(grey - 1, 0); step <= std::min(grey + 2, 23); ++step) consider(232 + step);
  return best;
}

}  // namespace hosts

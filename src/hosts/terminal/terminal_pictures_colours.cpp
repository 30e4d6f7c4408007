#include "hosts/terminal/terminal_pictures_colours.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hosts {
namespace {

// D65 white.
constexpr float kWhiteX = 0.95047F, kWhiteY = 1.0F, kWhiteZ = 1.08883F;

// The sRGB transfer curve as tables: the linear light of each 8-bit level,
// the light halfway between neighbouring levels, and for each of `kSteps`
// equal steps of light the levels below it, where a search can start.
constexpr int kSteps = 4096;
struct Curve {
  std::array<float, 256> linear{};
  std::array<float, 255> between{};
  std::array<std::uint8_t, kSteps> below{};
  Curve() {
    auto light = [](float c) { return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F); };
    for (int level = 0; level < 256; ++level)
      linear[static_cast<std::size_t>(level)] = light(static_cast<float>(level) / 255.0F);
    for (int level = 0; level < 255; ++level)
      between[static_cast<std::size_t>(level)] = light((static_cast<float>(level) + 0.5F) / 255.0F);
    for (int step = 0; step < kSteps; ++step)
      below[static_cast<std::size_t>(step)] = static_cast<std::uint8_t>(
          std::upper_bound(between.begin(), between.end(), static_cast<float>(step) / kSteps) - between.begin());
  }
};
// Made on first use: a process that shows no picture in a terminal (the
// headless host, the other hosts) never needs it.
const Curve& TheCurve() {
  static const Curve curve;
  return curve;
}

float Linear(std::uint8_t value) { return TheCurve().linear[value]; }

// The 8-bit level whose light is nearest to `linear`: the number of halfway
// points at or below it, counted on from its step's (a step holds about one).
std::uint8_t Encoded(float linear) {
  const float scaled = linear * kSteps;
  const int step = scaled > 0 ? (scaled < kSteps - 1 ? static_cast<int>(scaled) : kSteps - 1) : 0;
  const Curve& curve = TheCurve();
  int level = curve.below[static_cast<std::size_t>(step)];
  while (level < 255 && curve.between[static_cast<std::size_t>(level)] <= linear) ++level;
  return static_cast<std::uint8_t>(level);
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

// The 16 colours are greys and a few strong hues: the nearest to a colour
// of middling chroma is mostly a grey, and a picture loses its hues. With
// its chroma taken 1.5 times the mean chroma of the sample issue's pictures
// comes out as theirs (26.6 against 27.5; the nearest gives 9.7), for a
// little more colour error (mean Delta E 33.8 against 31.0).
constexpr float kChromaBoost = 1.5F;

int PaletteMatcher::ForPicture(const Lab& lab) const {
  if (depth_ != render::ColourDepth::Ansi16) return Nearest(lab);
  return Nearest({lab.l, lab.a * kChromaBoost, lab.b * kChromaBoost});
}

// The boxes CIELAB is cut into for the search: lightness 0-100 in steps of
// kBoxL, a and b from kLowAB in steps of kBoxAB; kGroup boxes each way make
// a group, whose candidates are those that its boxes choose from.
constexpr float kBoxL = 5, kBoxAB = 10, kLowAB = -130;
constexpr int kBoxesL = 20, kBoxesAB = 26, kGroup = 4;
constexpr int kGroupsL = (kBoxesL + kGroup - 1) / kGroup, kGroupsAB = (kBoxesAB + kGroup - 1) / kGroup;
// The same in the half units of Nearest's grid, a and b counted from 512.
constexpr std::uint32_t kBoxHalvesL = 10, kBoxHalvesAB = 20, kLowHalves = 512 - 260;

int PaletteMatcher::Nearest(const Lab& lab) const {
  // Half units, rounded; L runs 0-100, a and b about -128 to 127.
  const auto l = static_cast<std::uint32_t>(std::clamp(lab.l * 2 + 0.5F, 0.0F, 255.0F));
  const auto a = static_cast<std::uint32_t>(std::clamp(lab.a * 2 + 512.5F, 0.0F, 1023.0F));
  const auto b = static_cast<std::uint32_t>(std::clamp(lab.b * 2 + 512.5F, 0.0F, 1023.0F));
  const std::uint32_t key = (l << 20 | a << 10 | b) + 1;
  Known& known = known_[(key * 2654435761U) >> 20];
  if (known.key != key) {
    known.key = key;
    const Lab at{static_cast<float>(l) / 2, (static_cast<float>(a) - 512) / 2, (static_cast<float>(b) - 512) / 2};
    // The box of a point on the grid from its half units; a box already
    // made is searched here, any other by Search.
    const std::uint32_t fromLowA = a - kLowHalves, fromLowB = b - kLowHalves;
    if (depth_ != render::ColourDepth::Ansi16 && !boxes_.empty() && l <= 2 * 100 && a >= kLowHalves &&
        b >= kLowHalves && fromLowA < kBoxesAB * kBoxHalvesAB && fromLowB < kBoxesAB * kBoxHalvesAB) {
      const std::uint32_t boxL = std::min(l / kBoxHalvesL, std::uint32_t{kBoxesL - 1});
      const auto box =
          static_cast<std::size_t>((boxL * kBoxesAB + fromLowA / kBoxHalvesAB) * kBoxesAB + fromLowB / kBoxHalvesAB);
      if (boxes_[box] != 0) {
        known.index = static_cast<std::uint8_t>(NearestOf(at, blocks_.data() + boxBlocks_[box], boxes_[box] & 0xFF));
        return known.index;
      }
    }
    known.index = static_cast<std::uint8_t>(Search(at));
  }
  return known.index;
}

// Of the entries `from`, those that can be the nearest to a colour inside
// the box from `low` to `high`: none of the others is nearer to any point of
// it than the entry whose farthest corner is nearest. Appended to
// `candidates_`; returns their start times 256 plus their number.
std::uint32_t PaletteMatcher::FillBox(const float* low, const float* high, const std::uint8_t* from,
                                      std::size_t count) const {
  std::array<float, 256> nearest{};
  float bound = 1e30F;
  for (std::size_t i = 0; i < count; ++i) {
    const Lab& entry = labs_[from[i]];
    const float at[3] = {entry.l, entry.a, entry.b};
    float near = 0, far = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const float below = low[axis] - at[axis], above = at[axis] - high[axis];
      const float outside = std::max({below, above, 0.0F});
      near += outside * outside;
      far += std::max(below * below, above * above);
    }
    nearest[i] = near;
    bound = std::min(bound, far);
  }
  // A little room for rounding: one entry too many does no harm.
  bound = bound * 1.0001F + 0.01F;
  std::array<std::uint8_t, 256> chosen{};
  std::size_t chosenCount = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (nearest[i] <= bound) chosen[chosenCount++] = from[i];
  const auto start = static_cast<std::uint32_t>(candidates_.size());
  candidates_.insert(candidates_.end(), chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(chosenCount));
  return start << 8 | static_cast<std::uint32_t>(chosenCount);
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
  // The cube and the grey ramp, 16-255: the candidates of the colour's box,
  // made when the box is first needed; outside the boxes, every entry.
  const float l = std::floor(lab.l / kBoxL), a = std::floor((lab.a - kLowAB) / kBoxAB),
              b = std::floor((lab.b - kLowAB) / kBoxAB);
  const bool inside = lab.l >= 0 && lab.l <= 100 && a >= 0 && a < kBoxesAB && b >= 0 && b < kBoxesAB;
  if (!inside) {
    for (int index = 16; index < 256; ++index) consider(index);
    return best;
  }
  const int boxL = std::min(static_cast<int>(l), kBoxesL - 1), boxA = static_cast<int>(a), boxB = static_cast<int>(b);
  const auto box = static_cast<std::size_t>((boxL * kBoxesAB + boxA) * kBoxesAB + boxB);
  if (boxes_.empty()) {
    boxes_.assign(static_cast<std::size_t>(kBoxesL * kBoxesAB * kBoxesAB), 0);
    groups_.assign(static_cast<std::size_t>(kGroupsL * kGroupsAB * kGroupsAB), 0);
    boxBlocks_.assign(boxes_.size(), 0);
  }
  if (boxes_[box] == 0) {
    const int groupL = boxL / kGroup, groupA = boxA / kGroup, groupB = boxB / kGroup;
    const auto group = static_cast<std::size_t>((groupL * kGroupsAB + groupA) * kGroupsAB + groupB);
    if (groups_[group] == 0) {
      std::array<std::uint8_t, 240> all{};
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(16 + i);
      const float low[3] = {static_cast<float>(groupL * kGroup) * kBoxL,
                            kLowAB + static_cast<float>(groupA * kGroup) * kBoxAB,
                            kLowAB + static_cast<float>(groupB * kGroup) * kBoxAB};
      const float high[3] = {low[0] + kGroup * kBoxL, low[1] + kGroup * kBoxAB, low[2] + kGroup * kBoxAB};
      groups_[group] = FillBox(low, high, all.data(), all.size());
    }
    const float low[3] = {static_cast<float>(boxL) * kBoxL, kLowAB + static_cast<float>(boxA) * kBoxAB,
                          kLowAB + static_cast<float>(boxB) * kBoxAB};
    const float high[3] = {low[0] + kBoxL, low[1] + kBoxAB, low[2] + kBoxAB};
    // Copied first: the store may move as it grows.
    std::array<std::uint8_t, 256> from{};
    const std::size_t count = groups_[group] & 0xFF;
    std::copy_n(candidates_.begin() + static_cast<std::ptrdiff_t>(groups_[group] >> 8), count, from.begin());
    boxes_[box] = FillBox(low, high, from.data(), count);
    // The box's blocks: the last one filled up with an entry too far to
    // be chosen.
    const std::uint32_t found = boxes_[box];
    const std::uint8_t* candidate = candidates_.data() + (found >> 8);
    boxBlocks_[box] = static_cast<std::uint32_t>(blocks_.size());
    for (std::uint32_t i = 0; i < (found & 0xFF); i += 4) {
      Block block{};
      for (std::uint32_t k = 0; k < 4; ++k) {
        const bool real = i + k < (found & 0xFF);
        const Lab& entry = labs_[real ? candidate[i + k] : 0];
        block.l[k] = real ? entry.l : 1e18F;
        block.a[k] = entry.a;
        block.b[k] = entry.b;
        block.index[k] = real ? candidate[i + k] : 255;
      }
      blocks_.push_back(block);
    }
  }
  return NearestOf(lab, blocks_.data() + boxBlocks_[box], (boxes_[box] & 0xFF));
}

// The nearest of `count` candidates in `blocks`: the distances as Distance2
// works them out, four at a time; of equal distances the lowest entry.
int PaletteMatcher::NearestOf(const Lab& lab, const Block* blocks, std::size_t count) const {
  const Floats l = {lab.l, lab.l, lab.l, lab.l}, a = {lab.a, lab.a, lab.a, lab.a}, b = {lab.b, lab.b, lab.b, lab.b};
  Floats best = {1e30F, 1e30F, 1e30F, 1e30F};
  Ints index = {0, 0, 0, 0};
  for (std::size_t i = 0; i < count; i += 4) {
    const Block& block = blocks[i / 4];
    const Floats dl = l - block.l, da = a - block.a, db = b - block.b;
    const Floats distance = dl * dl + da * da + db * db;
    // A lane keeps its first nearest: the later of equal ones is not less.
    const Ints nearer = distance < best;
    best = std::bit_cast<Floats>((nearer & std::bit_cast<Ints>(distance)) | (~nearer & std::bit_cast<Ints>(best)));
    index = (nearer & block.index) | (~nearer & index);
  }
  // The least distance, and the lowest entry of the lanes that have it.
  const float least = std::min(std::min(best[0], best[1]), std::min(best[2], best[3]));
  const Floats all = {least, least, least, least};
  const Ints at = best == all;
  const Ints lowest = (at & index) | (~at & Ints{255, 255, 255, 255});
  return std::min(std::min(lowest[0], lowest[1]), std::min(lowest[2], lowest[3]));
}

}  // namespace hosts

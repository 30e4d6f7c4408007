// The colours of terminal pictures against references worked out here the
// slow way: sRGB levels back from CIELAB in double precision, and the
// nearest palette entry by looking at every one.
#include "hosts/terminal/terminal_pictures_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

double Light(double level) {
  const double c = level / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The 8-bit level whose light is nearest, by trying each.
int NearestLevel(double linear) {
  int best = 0;
  for (int level = 1; level < 256; ++level)
    if (std::abs(Light(level) - linear) < std::abs(Light(best) - linear)) best = level;
  return best;
}

TEST(PictureColours, LabBackToRgbGivesTheSameLevels) {
  // Every level of each channel with the others at a few levels, then a
  // coarse walk through the whole cube.
  const int others[] = {0, 1, 37, 128, 254, 255};
  for (int level = 0; level < 256; ++level)
    for (const int other : others)
      for (int channel = 0; channel < 3; ++channel) {
        render::Rgb rgb{static_cast<std::uint8_t>(other), static_cast<std::uint8_t>(other),
                        static_cast<std::uint8_t>(other)};
        (channel == 0 ? rgb.red : channel == 1 ? rgb.green : rgb.blue) = static_cast<std::uint8_t>(level);
        const render::Rgb back = hosts::RgbOf(hosts::LabOf(rgb));
        ASSERT_EQ(back.red, rgb.red) << level << " " << other << " " << channel;
        ASSERT_EQ(back.green, rgb.green) << level << " " << other << " " << channel;
        ASSERT_EQ(back.blue, rgb.blue) << level << " " << other << " " << channel;
      }
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 5) {
        const render::Rgb rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
        const render::Rgb back = hosts::RgbOf(hosts::LabOf(rgb));
        ASSERT_TRUE(back.red == rgb.red && back.green == rgb.green && back.blue == rgb.blue)
            << r << " " << g << " " << b;
      }
}

TEST(PictureColours, ColoursBetweenLevelsAndOutsideTheCubeGetTheNearestLevel) {
  // Greys (a = b = 0) of any lightness: all three channels get the level
  // nearest to the light of that lightness; beyond black and white, the ends.
  for (double l = -5; l <= 105; l += 0.0625) {
    const double fy = (l + 16) / 116;
    const double y = fy * fy * fy > 216.0 / 24389.0 ? fy * fy * fy : (116 * fy - 16) * 27 / 24389.0;
    const int expected = l < 0 ? 0 : l > 100 ? 255 : NearestLevel(y);
    const render::Rgb rgb = hosts::RgbOf({static_cast<float>(l), 0, 0});
    // Single precision: a grey exactly halfway may round either way.
    const int tolerance = std::abs(Light(expected) - y) > 1e-4 * y + 1e-7 ? 1 : 0;
    for (const int channel : {int{rgb.red}, int{rgb.green}, int{rgb.blue}})
      ASSERT_LE(std::abs(channel - expected), tolerance) << "L " << l;
  }
}

// For the colours pictures have (the mean, in CIELAB, of a few sRGB
// colours) and for any other.
TEST(PictureColours, TheNearestEntryIsTheNearestOfAll) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(0, 255), parts(1, 4);
  std::uniform_real_distribution<float> lightness(-10, 120), chroma(-140, 140);
  auto pictureColour = [&] {
    hosts::Lab sum;
    const int count = parts(random);
    for (int part = 0; part < count; ++part) {
      const hosts::Lab lab =
          hosts::LabOf({static_cast<std::uint8_t>(level(random)), static_cast<std::uint8_t>(level(random)),
                        static_cast<std::uint8_t>(level(random))});
      sum.l += lab.l, sum.a += lab.a, sum.b += lab.b;
    }
    return hosts::Lab{sum.l / static_cast<float>(count), sum.a / static_cast<float>(count),
                      sum.b / static_cast<float>(count)};
  };
  for (const render::ColourDepth depth : {render::ColourDepth::Xterm256, render::ColourDepth::Ansi16}) {
    const hosts::PaletteMatcher matcher(depth);
    const int first = depth == render::ColourDepth::Xterm256 ? 16 : 0;
    const int last = depth == render::ColourDepth::Xterm256 ? 255 : 15;
    for (int trial = 0; trial < 20000; ++trial) {
      // Colours on the matcher's half-unit grid, where it answers exactly.
      const hosts::Lab mean = pictureColour();
      const hosts::Lab lab{std::round(mean.l * 2) / 2, std::round(mean.a * 2) / 2, std::round(mean.b * 2) / 2};
      float best = 1e30F;
      for (int index = first; index <= last; ++index)
        best = std::min(best, hosts::Distance2(lab, hosts::LabOf(hosts::XtermPaletteRgb(index))));
      const int found = matcher.Nearest(lab);
      ASSERT_GE(found, first);
      ASSERT_LE(found, last);
      ASSERT_NEAR(hosts::Distance2(lab, hosts::LabOf(hosts::XtermPaletteRgb(found))), best, 1e-3F * best + 1e-4F)
          << lab.l << " " << lab.a << " " << lab.b;
    }
  }
}

// The matcher's answer on its half-unit grid is exactly the brute-force
// search's: the lowest entry of those at the least distance, the distance
// taken as Distance2 takes it. Points from every part of CIELAB it cuts into
// boxes, its edges and beyond, each box's search made once and used again.
TEST(PictureColours, TheNearestEntryIsExactlyTheBruteForceOne) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> lightness(-20, 230), chroma(-300, 300);
  for (const render::ColourDepth depth : {render::ColourDepth::Xterm256, render::ColourDepth::Ansi16}) {
    const hosts::PaletteMatcher matcher(depth);
    const int first = depth == render::ColourDepth::Xterm256 ? 16 : 0;
    const int last = depth == render::ColourDepth::Xterm256 ? 255 : 15;
    std::vector<hosts::Lab> entries;
    for (int index = 0; index < 256; ++index) entries.push_back(hosts::LabOf(hosts::XtermPaletteRgb(index)));
    for (int trial = 0; trial < 300000; ++trial) {
      const hosts::Lab lab{static_cast<float>(lightness(random)) / 2, static_cast<float>(chroma(random)) / 2,
                           static_cast<float>(chroma(random)) / 2};
      int expected = first;
      for (int index = first + 1; index <= last; ++index)
        if (hosts::Distance2(lab, entries[static_cast<std::size_t>(index)]) <
            hosts::Distance2(lab, entries[static_cast<std::size_t>(expected)]))
          expected = index;
      const hosts::Lab inside{std::clamp(lab.l, 0.0F, 127.5F), std::clamp(lab.a, -256.0F, 255.5F),
                              std::clamp(lab.b, -256.0F, 255.5F)};
      if (inside.l != lab.l || inside.a != lab.a || inside.b != lab.b) continue;  // beyond the cache's key
      ASSERT_EQ(matcher.Nearest(lab), expected) << lab.l << " " << lab.a << " " << lab.b;
    }
  }
}

// In 16 colours a picture keeps its hues: colours of middling chroma, as
// a sunset, a dusk sky or a sea have them, come out as a colour of about
// their hue, not as one of the greys that are nearest to them.
TEST(PictureColours, SixteenColoursKeepThePicturesHues) {
  struct Case {
    const char* what;
    render::Rgb rgb;
  };
  const Case cases[] = {
      {"sunset orange", {200, 120, 70}}, {"dusk purple", {120, 80, 140}}, {"sea teal", {70, 130, 130}},
      {"leaf green", {90, 140, 70}},     {"brick red", {160, 70, 60}},    {"sky blue", {100, 130, 190}},
  };
  const hosts::PaletteMatcher matcher(render::ColourDepth::Ansi16);
  auto hue = [](const hosts::Lab& lab) { return std::atan2(lab.b, lab.a); };
  auto chroma = [](const hosts::Lab& lab) { return std::hypot(lab.a, lab.b); };
  int greyNearest = 0;
  for (const Case& c : cases) {
    const hosts::Lab colour = hosts::LabOf(c.rgb);
    const hosts::Lab shown = hosts::LabOf(hosts::XtermPaletteRgb(matcher.ForPicture(colour)));
    EXPECT_GT(chroma(shown), 20) << c.what << " is not shown grey";
    float turn = std::abs(hue(shown) - hue(colour));
    turn = std::min(turn, 2 * 3.14159265F - turn);
    EXPECT_LT(turn, 3.14159265F / 3) << c.what << " keeps its hue";
    if (chroma(hosts::LabOf(hosts::XtermPaletteRgb(matcher.Nearest(colour)))) < 5) ++greyNearest;
  }
  EXPECT_GT(greyNearest, 0) << "the nearest entries alone lose hues";
}

}  // namespace

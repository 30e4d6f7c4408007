// Colours of terminal pictures in CIELAB, where a distance is what the eye
// sees: sRGB to and from Lab (D65), and the palette entry of a 16- or
// 256-colour terminal nearest to a colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/pc_colours.h"
#include "render/terminal_text.h"

namespace hosts {

struct Lab {
  float l = 0, a = 0, b = 0;
};

Lab LabOf(render::Rgb rgb);
render::Rgb RgbOf(Lab lab);  // clamped to the sRGB cube

inline float Distance2(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The colours a terminal shows for its palette entries: xterm's defaults for
// 0-15, the 6x6x6 cube for 16-231 and the grey ramp for 232-255.
render::Rgb XtermPaletteRgb(int index);

// The palette entry nearest to `lab` (taken to half a unit): one of the 16
// ANSI colours, or for 256 colours one of 16-255 (0-15 differ from terminal
// to terminal, the cube and the ramp do not). Answers are kept in a small
// cache: a picture's parts share their colours. For 256 colours only the
// few entries that can be nearest in the colour's part of CIELAB are tried.
class PaletteMatcher {
 public:
  explicit PaletteMatcher(render::ColourDepth depth);
  int Nearest(const Lab& lab) const;
  // The entry a picture shows for `lab`: the nearest; in 16 colours the one
  // nearest to it with its chroma taken 1.5 times, so that the picture
  // keeps its hues.
  int ForPicture(const Lab& lab) const;
  const Lab& LabOfEntry(int index) const { return labs_[static_cast<std::size_t>(index)]; }

 private:
  int Search(const Lab& lab) const;
  std::uint32_t FillBox(const float* low, const float* high, const std::uint8_t* from, std::size_t count) const;

  struct Known {
    std::uint32_t key = 0;  // 0: empty
    std::uint8_t index = 0;
  };
  render::ColourDepth depth_;
  std::array<Lab, 256> labs_{};
  mutable std::array<Known, 4096> known_{};
  // For each box of CIELAB, and each group of boxes, its candidates in
  // `candidates_`: their start times 256 plus their number; 0 where not yet
  // worked out.
  mutable std::vector<std::uint32_t> boxes_, groups_;
  mutable std::vector<std::uint8_t> candidates_;
  // Each box's candidates again, four at a time, for a search of four
  // distances at once: `boxBlocks_` holds where a box's blocks start.
  using Floats = float __attribute__((vector_size(16)));
  using Ints = std::int32_t __attribute__((vector_size(16)));
  struct Block {
    Floats l, a, b;
    Ints index;
  };
  int NearestOf(const Lab& lab, const Block* blocks, std::size_t count) const;
  mutable std::vector<std::uint32_t> boxBlocks_;
  mutable std::vector<Block> blocks_;
};

}  // namespace hosts

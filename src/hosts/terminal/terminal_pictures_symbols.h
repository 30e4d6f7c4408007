// Pictures as Unicode block symbols: each cell is split by one of the block
// elements' shapes (halves, eighths, quadrants) into a foreground and a
// background part, each shown in one colour.
//
// The shapes are chosen once per picture (its layout), in CIELAB so that the
// error is the one the eye sees, with the colours the terminal can show; a
// palette fade only re-colours them. During a fade-in the first, all but
// black frames are cells of one colour; the shapes are chosen at the first
// brighter frame, again when the palette has grown four times as bright,
// and once more when the palette has come to rest, so the picture ends on a
// layout of its own colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_pictures_colours.h"
#include "hosts/terminal/terminal_pictures_place.h"
#include "render/graphics_frame.h"

namespace hosts {

class SymbolPicture {
 public:
  // Without `blocks` (a character set that has no block elements) every
  // cell is a blank of one colour.
  explicit SymbolPicture(render::ColourDepth depth, bool blocks = true);

  // The bytes that bring the terminal from what this object sent last to
  // `frame` at `place`: only the cells that changed.
  std::string Render(const render::IndexedFrame& frame, const PicturePlace& place);
  // The terminal no longer shows what was sent: the next Render sends all.
  void Forget();
  // The palette has come to rest (the program waits for a key): true when
  // the shapes were chosen for another palette; the next Render then
  // chooses them again for this one.
  bool Settle();

  // One cell as chosen: its shape (an index into the shape table), and the
  // foreground and background colours (a palette index, or RGB packed as
  // 0xRRGGBB in true colour).
  struct Cell {
    std::uint8_t shape = 0;
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  const std::vector<Cell>& Cells() const { return cells_; }
  // The shape's glyph in UTF-8 and its coverage: bit (row * 8 + column) of
  // the cell's 8 x 8 grid is set where the glyph shows the foreground.
  static const char* Glyph(std::uint8_t shape);
  static std::uint64_t Coverage(std::uint8_t shape);

 private:
  bool LayoutStale(const render::IndexedFrame& frame, const PicturePlace& place) const;
  bool ShapesStale(const render::IndexedFrame& frame, long brightness, bool dim) const;
  void SampleCell(int row, int column, std::array<Lab, 64>& samples) const;
  struct CellSums;
  std::uint8_t ChooseShape(const std::array<Lab, 64>& samples) const;
  std::uint8_t ChooseShapeOfGroups(int row, int column) const;
  std::uint8_t ChooseShape(const CellSums& sums) const;
  // The mean colours of a cell's background and foreground.
  void CellMeans(int row, int column, std::uint8_t shape, std::size_t index, Lab* means) const;
  void WeighCell(int row, int column, std::uint8_t shape);
  std::uint32_t Shown(const Lab& mean) const;
  std::string Print();

  render::ColourDepth depth_;
  bool blocks_;
  PaletteMatcher matcher_;
  // What the layout was made for.
  std::vector<std::uint8_t> indices_;
  PicturePlace place_;
  long brightness_ = -1;
  std::array<render::Rgb, 256> shapesPalette_{};  // the palette the shapes were chosen for
  std::array<render::Rgb, 256> lastPalette_{};
  bool settle_ = false;
  bool shaped_ = false;  // the shapes were chosen (else all cells are blanks)
  // The frame being drawn: its indices and its palette in Lab.
  const std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  std::array<Lab, 256> labs_{};
  // The source pixels of sample column (row) i: from starts[i] to ends[i].
  std::vector<std::uint16_t> columnStarts_, columnEnds_, rowStarts_, rowEnds_;
  // Where the picture is enlarged, the samples of a cell's row (column) that
  // show the same source row (column), as bits of the 8 x 8 grid: each
  // source pixel of a cell is then taken once. Count 0: not enlarged.
  struct Groups {
    int count = 0;
    std::array<std::uint16_t, 8> source{};
    std::array<std::uint64_t, 8> samples{};
    std::array<std::uint8_t, 8> size{};  // samples across (rows down) in each
  };
  static void GroupSamples(const std::vector<std::uint16_t>& starts, const std::vector<std::uint16_t>& ends, int cells,
                           bool rows, std::vector<Groups>& out);
  std::vector<Groups> columnGroups_, rowGroups_;
  // Where the picture is enlarged, each cell's source pixels once, as its
  // colours are worked out from them at every palette: the pixel's palette
  // entry, its samples in the cell and in the shape's foreground. Made when
  // the shapes are chosen; cell i's run from weighedStarts_[i].
  struct Weighed {
    std::uint8_t entry, samples, foreground;
  };
  std::vector<Weighed> weighed_;
  std::vector<std::uint32_t> weighedStarts_;
  std::vector<Cell> cells_;
  std::vector<Lab> means_;  // each cell's two, as CellMeans gives them
  std::vector<Cell> sent_;  // what the terminal shows; empty: unknown
};

}  // namespace hosts

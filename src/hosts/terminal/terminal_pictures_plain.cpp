// The graphics modes as pictures in the terminal without libchafa, for the
// build without the picture viewer: its only graphics mode is the
// two-colour picture page, which Unicode quadrant blocks show in white on
// black, two by two pixels of a cell, in every terminal.
#include <algorithm>
#include <string_view>

#include "hosts/terminal/terminal_pictures.h"

namespace hosts {
namespace {

constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

// By the lit quarters: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
constexpr std::string_view kQuadrants[16] = {" ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
                                             "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█"};

// Whether the pixels of the frame under one quarter are mostly bright.
bool Lit(const render::RgbaFrame& frame, int x0, int x1, int y0, int y1) {
  long sum = 0, count = 0;
  for (int y = y0; y < std::max(y1, y0 + 1); ++y)
    for (int x = x0; x < std::max(x1, x0 + 1); ++x) {
      const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 4];
      sum += p[0] + p[1] + p[2];
      ++count;
    }
  return sum > count * 3 * 127;
}

}  // namespace

struct TerminalPictures::Chafa {
  render::ColourDepth depth = render::ColourDepth::Ansi16;
};

TerminalPictures::TerminalPictures(PictureChoice, render::ColourDepth depth, char**)
    : chafa_(std::make_unique<Chafa>()) {
  chafa_->depth = depth;
}

TerminalPictures::~TerminalPictures() = default;

PictureChoice TerminalPictures::Protocol() const { return PictureChoice::Symbols; }

render::ColourDepth TerminalPictures::SymbolColours() const { return chafa_->depth; }

std::string TerminalPictures::Render(const render::RgbaFrame& frame, TerminalSize size, int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) {
    cellWidth = kDefaultCellWidth;
    cellHeight = kDefaultCellHeight;
  }
  // The largest canvas of the screen's 4:3 shape that the terminal holds.
  const int columnsAtFullHeight = size.rows * cellHeight * 4 / (3 * cellWidth);
  const int columns = std::clamp(std::min(size.columns, columnsAtFullHeight), 1, std::max(size.columns, 1));
  const int rows = std::clamp(columns * 3 * cellWidth / (4 * cellHeight), 1, std::max(size.rows, 1));
  const int top = (size.rows - rows) / 2;
  const int left = (size.columns - columns) / 2;
  std::string out;
  if (frame.width <= 0 || frame.height <= 0) return out;
  for (int row = 0; row < rows; ++row) {
    out += "\x1b[" + std::to_string(top + row + 1) + ";" + std::to_string(left + 1) + "H\x1b[0;97;40m";
    for (int column = 0; column < columns; ++column) {
      int quarters = 0;
      for (int half = 0; half < 4; ++half) {
        const int sx = column * 2 + half % 2, sy = row * 2 + half / 2;
        const int x0 = sx * frame.width / (columns * 2), x1 = (sx + 1) * frame.width / (columns * 2);
        const int y0 = sy * frame.height / (rows * 2), y1 = (sy + 1) * frame.height / (rows * 2);
        if (Lit(frame, x0, x1, y0, y1)) quarters |= 1 << half;
      }
      out += kQuadrants[quarters];
    }
  }
  return out + "\x1b[0m";
}

std::string TerminalPictures::Clear() const { return ""; }

}  // namespace hosts

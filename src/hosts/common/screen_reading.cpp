#include "hosts/common/screen_reading.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "code_page/cwi2.h"

namespace hosts {
namespace {

constexpr int kColumns = 80;
constexpr int kRowBytes = kColumns * 2;

// Codes a reader would spell out as noise: the control codes' pictures,
// the shades, frame lines and blocks, the blank 255.
bool Silent(std::uint8_t code) { return code < 32 || code == 127 || (code >= 0xB0 && code <= 0xDF) || code == 255; }

// The attribute most cells of the page have: the screen's background.
std::uint8_t CommonestAttribute(const std::uint8_t* page) {
  std::array<int, 256> counts{};
  for (int cell = 0; cell < kColumns * kReadRows; ++cell) ++counts[page[cell * 2 + 1]];
  return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

constexpr int kCells = kColumns * kReadRows;
using CellMask = ScreenReading::CellMask;

// The cells of a backdrop: one short text repeated over the screen (the
// pattern behind the menus), which a reader should not hear. Its period is
// the first shift, up to a row, at which at least half the cells that are
// not blank (a menu box covers much of the pattern; text matches about one
// in twelve) show what the cell that far on shows; its cells are those in runs of 4 or more that match the cells a
// period before or after them, which no text on it matches by chance.
CellMask Backdrop(const std::uint8_t* page) {
  CellMask cells;
  int period = 0;
  for (int shift = 2; shift <= kColumns && period == 0; ++shift) {
    int pairs = 0;
    int matches = 0;
    for (int cell = 0; cell + shift < kCells; ++cell) {
      const std::uint8_t a = page[cell * 2], b = page[(cell + shift) * 2];
      if (a == ' ' && b == ' ') continue;
      ++pairs;
      matches += a == b ? 1 : 0;
    }
    if (pairs >= 200 && matches * 2 >= pairs) period = shift;
  }
  if (period == 0) return cells;
  for (const int shift : {period, -period}) {
    int run = 0;
    for (int cell = 0; cell <= kCells; ++cell) {
      const int other = cell + shift;
      const bool match = cell < kCells && other >= 0 && other < kCells && page[cell * 2] == page[other * 2];
      if (match) {
        ++run;
        continue;
      }
      if (run >= 4)
        for (int i = cell - run; i < cell; ++i) cells.set(static_cast<std::size_t>(i));
      run = 0;
    }
  }
  return cells;
}

int CellsIn(const std::uint8_t* row, std::uint8_t attribute) {
  int count = 0;
  for (int column = 0; column < kColumns; ++column) count += row[column * 2 + 1] == attribute ? 1 : 0;
  return count;
}

}  // namespace

std::string RowText(const std::uint8_t* row, const std::bitset<80>& silent) {
  std::string text;
  bool blank = false;
  for (int column = 0; column < kColumns; ++column) {
    const std::uint8_t code = row[column * 2];
    if (code == ' ' || Silent(code) || silent[static_cast<std::size_t>(column)]) {
      blank = !text.empty();
      continue;
    }
    if (blank) text += ' ';
    blank = false;
    text += cwi2::GlyphUtf8(code);
  }
  return text;
}

bool ScreenReading::Read(const std::uint8_t* page, ReadScreen& out) {
  if (seen_ && std::memcmp(page, last_.data(), last_.size()) == 0) return false;
  const std::uint8_t common = CommonestAttribute(page);
  const CellMask backdrop = Backdrop(page);
  const CellMask backdropBefore = backdrop_;
  const auto RowOf = [](const CellMask& cells, int row) {
    std::bitset<kColumns> columns;
    for (int column = 0; column < kColumns; ++column)
      columns[static_cast<std::size_t>(column)] = cells[static_cast<std::size_t>(row * kColumns + column)];
    return columns;
  };
  for (int row = 0; row < kReadRows; ++row) {
    const std::uint8_t* now = page + row * kRowBytes;
    out.rows[static_cast<std::size_t>(row)] = RowText(now, RowOf(backdrop, row));
    bool news = !seen_;
    if (seen_) {
      const std::uint8_t* before = last_.data() + row * kRowBytes;
      if (RowText(before, RowOf(backdropBefore, row)) != out.rows[static_cast<std::size_t>(row)])
        news = true;
      else if (std::memcmp(before, now, kRowBytes) != 0)
        news = CellsIn(now, common) < CellsIn(before, common);
    }
    out.news[static_cast<std::size_t>(row)] = news && !out.rows[static_cast<std::size_t>(row)].empty();
  }
  std::memcpy(last_.data(), page, last_.size());
  backdrop_ = backdrop;
  seen_ = true;
  return true;
}

}  // namespace hosts

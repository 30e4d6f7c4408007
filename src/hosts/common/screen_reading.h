// The text screen as a screen reader should hear it: its 25 rows as
// Unicode text, and which rows are news since the last look.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace hosts {

inline constexpr int kReadRows = 25;

struct ReadScreen {
  std::array<std::string, kReadRows> rows;  // UTF-8, without the frames' lines
  std::bitset<kReadRows> news;              // the rows to read out now
};

// Keeps the last text page seen, to tell what changed.
class ScreenReading {
 public:
  using CellMask = std::bitset<kReadRows * 80>;

  // Reads the 4000-byte text page (character, attribute, 80 x 25). A row is
  // news when its text changed, or when only its colours changed and it now
  // stands out more from the screen's commonest colour than before (a bar
  // moved onto it). A backdrop, one short text repeated over the screen, is
  // left out. Returns false when nothing changed.
  bool Read(const std::uint8_t* page, ReadScreen& out);
  // Forgets the last page: the next read is all news.
  void Forget() { seen_ = false; }
  bool Seen() const { return seen_; }

 private:
  std::array<std::uint8_t, 4000> last_{};
  CellMask backdrop_;  // the last page's backdrop
  bool seen_ = false;
};

// One row of the text page as text: the code page's glyphs, the box
// drawing, blocks and the control codes' pictures left out (and the
// columns in `silent`, a backdrop's), runs of blanks one space, no blanks
// at the ends.
std::string RowText(const std::uint8_t* row, const std::bitset<80>& silent = {});

}  // namespace hosts

#include "screen/frame.h"

#include <string>

#include "platform/loaded_menu.h"
#include "screen/video_segment.h"
#include "state/settings_record.h"

namespace {

constexpr int kColumns = 80;
constexpr std::size_t kBarWidth = kColumns;
constexpr std::uint8_t kLightShade = 176;

// `text` must hold at least 80 characters, as each column reads its own without a length check.
void DrawTitleBar(const std::string& text) {
  for (int column = 1; column <= kColumns; ++column)
    PutCharacter(1, column, static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)]));
  for (int column = 1; column <= kColumns; ++column) PutAttribute(1, column, Settings.ColourTable[TitleBarSlot]);
}

// The letter groups are A-Z and a-z, as for the built-in title: an issue
// title's accented letters take the title bar's attribute, the rule's
// fallback for characters outside the four groups.
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerCase(char c) { return c >= 'a' && c <= 'z'; }

// The attribute of a tile character: its group among the title's characters.
std::uint8_t TileAttribute(char c, std::string_view title) {
  const std::uint8_t* table = Settings.ColourTable;
  std::uint8_t attribute = table[TitleBarSlot];
  const bool inTitle = title.find(c) != std::string_view::npos;
  if (inTitle && IsCapital(c)) attribute = table[TileCapitalSlot];
  if (inTitle && IsLowerCase(c)) attribute = table[TileLowerSlot];
  if (c == '.') attribute = table[TileStopSlot];
  if (c == ' ') attribute = table[TileBlankSlot];
  return attribute;
}

// The tile index runs on across row ends, so each row starts 8 characters
// further into the period than the row above.
void DrawTiledBackground() {
  const std::string_view title = TitleText();
  const std::string tile = TileText();
  std::size_t tileIndex = 0;
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (++tileIndex > tile.size()) tileIndex = 1;
      const char c = tile[tileIndex - 1];
      PutCharacter(row, column, static_cast<std::uint8_t>(c));
      PutAttribute(row, column, TileAttribute(c, title));
    }
  }
}

void DrawPatternBackground() {
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      PutCharacter(row, column, kLightShade);
      PutAttribute(row, column, Settings.ColourTable[PatternSlot]);
    }
  }
}

}  // namespace

std::string_view TitleText() {
  const pc::LoadedMenu* loaded = pc::GetLoadedMenu();
  // A longer text is cut at the string's maximum, as every assignment does.
  if (loaded != nullptr && !loaded->title.empty())
    return std::string_view(loaded->title).substr(0, issue::kMaxTitleLength);
  return issue::kMagazineTitle;
}

std::string TileText() { return std::string(TitleText()) + "  "; }

// The title in the middle: as many blanks before it as after it, one more
// after a title of odd length (32 and 32 around 16 characters).
void DrawTitleBarCentred() {
  const std::string_view title = TitleText();
  const std::size_t before = (kBarWidth - title.size()) / 2;
  DrawTitleBar(std::string(before, ' ') + std::string(title) + std::string(kBarWidth - before - title.size(), ' '));
}

void DrawTitleBarLeft() {
  const std::string_view title = TitleText();
  DrawTitleBar(" " + std::string(title) + std::string(kBarWidth - 1 - title.size(), ' '));
}

void DrawBackground() {
  if (Settings.BackgroundMode == 1) DrawTiledBackground();
  if (Settings.BackgroundMode == 2) DrawPatternBackground();
  // Any other mode draws nothing: rows 2 to 25 keep what they show.
}

void ToggleSelectionBar(std::uint8_t firstColumn, std::uint8_t row, std::uint8_t lastColumn) {
  // A multiple of 16 leaves the foreground bits alone: HighlightXor 1 gives mask 10h, which turns
  // attribute 07h into 17h and back.
  const auto mask = static_cast<std::uint8_t>(Settings.HighlightXor * 16);
  for (int column = firstColumn; column <= lastColumn; ++column)
    PutAttribute(row, column, static_cast<std::uint8_t>(GetAttribute(row, column) ^ mask));
}

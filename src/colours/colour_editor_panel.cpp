#include "colours/colour_editor_panel.h"

#include <cstdint>
#include <string_view>

#include "colours/colour_editor_lists.h"
#include "colours/settings.h"
#include "screen/frame.h"
#include "screen/video_segment.h"

namespace {

constexpr int kTop = 4, kBottom = 23, kLeft = 13, kRight = 68;
constexpr int kChartTop = 5, kChartLeft = 15, kChartColumns = 32, kChartRows = 8;
constexpr int kColourTop = 14, kColourLeft = 16, kColourWidth = 10;
constexpr int kLabelColumn = 50, kLabelWidth = 16;
constexpr int kBarLeft = 49, kBarRight = 66;

enum : std::uint8_t {
  kTopLeft = 218,
  kTopLine = 196,
  kTopRight = 183,
  kLeftLine = 179,
  kRightLine = 186,
  kBottomLeft = 212,
  kBottomLine = 205,
  kBottomRight = 188,
  kFullBlock = 219,
};

// A character in the colour of its own code.
void PutTableCell(int row, int column, std::uint8_t character) {
  PutCharacter(row, column, character);
  PutAttribute(row, column, Settings.ColourTable[character]);
}

void DrawFrame() {
  for (int column = kLeft + 1; column <= kRight - 1; ++column) PutCharacter(kTop, column, kTopLine);
  for (int column = kLeft + 1; column <= kRight - 1; ++column)
    PutAttribute(kTop, column, Settings.ColourTable[kTopLine]);
  PutTableCell(kTop, kLeft, kTopLeft);
  PutTableCell(kTop, kRight, kTopRight);
  for (int row = kTop + 1; row <= kBottom - 1; ++row) PutTableCell(row, kLeft, kLeftLine);
  for (int row = kTop + 1; row <= kBottom - 1; ++row) PutTableCell(row, kRight, kRightLine);
  for (int column = kLeft + 1; column <= kRight - 1; ++column) PutTableCell(kBottom, column, kBottomLine);
  PutTableCell(kBottom, kLeft, kBottomLeft);
  PutTableCell(kBottom, kRight, kBottomRight);
}

void ClearInterior() {
  for (int row = kTop + 1; row <= kBottom - 1; ++row) {
    for (int column = kLeft + 1; column <= kRight - 1; ++column) {
      PutCharacter(row, column, ' ');
      PutAttribute(row, column, 0);
    }
  }
}

void DrawColourChart() {
  for (int row = kColourTop; row < kColourTop + kChartRows; ++row)
    for (int column = kColourLeft; column < kColourLeft + 2 * kColourWidth; ++column)
      PutCharacter(row, column, kFullBlock);
  for (int block = 1; block <= 2; ++block)
    for (int chartRow = 1; chartRow <= kChartRows; ++chartRow) ShowColourRow(block, chartRow, false);
}

void DrawLabel(int row, std::string_view label) {
  int first = kLabelColumn;
  if (Settings.MenuAlignment == 1) first += (kLabelWidth - static_cast<int>(label.size())) / 2;
  for (std::size_t i = 0; i < label.size(); ++i)
    PutTableCell(row, first + static_cast<int>(i), static_cast<std::uint8_t>(label[i]));
}

void DrawLabels() {
  for (int row = 2; row <= 25; ++row) {
    const std::string_view label = PanelLabel(row);
    if (!label.empty()) DrawLabel(row, label);
  }
}

}  // namespace

void DrawColourEditorPanel() {
  DrawFrame();
  ClearInterior();
  DrawCharacterChart();
  DrawColourChart();
  DrawLabels();
  ToggleListBar(ClassRow(1));
}

void DrawCharacterChart() {
  for (int code = 0; code <= 255; ++code)
    PutTableCell(kChartTop + code / kChartColumns, kChartLeft + code % kChartColumns, static_cast<std::uint8_t>(code));
}

void ToggleListBar(int row) { ToggleSelectionBar(kBarLeft, static_cast<std::uint8_t>(row), kBarRight); }

void ToggleCharacterMark(int chartColumn, int chartRow) {
  const int row = kChartTop + chartRow - 1;
  const int column = kChartLeft + chartColumn - 1;
  PutAttribute(row, column, static_cast<std::uint8_t>(GetAttribute(row, column) ^ 0x80));
}

void ShowColourRow(int block, int chartRow, bool marked) {
  const int colour = (block - 1) * kChartRows + (chartRow - 1);
  const int row = kColourTop + chartRow - 1;
  const int first = kColourLeft + (block - 1) * kColourWidth;
  for (int column = first; column < first + kColourWidth; ++column)
    PutAttribute(row, column, static_cast<std::uint8_t>(marked ? colour + 128 : colour));
}

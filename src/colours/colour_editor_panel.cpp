/*
 * Paints the colour editor's panel into text cells and changes its marks in place.
 * DrawColourEditorPanel lays down frame, charts, labels and bar in that order, and it has to run
 * before the other functions are used, because ToggleListBar, ToggleCharacterMark and
 * ShowColourRow work on cells that are already there. The label rows come from the list tables
 * through PanelLabel, so the panel holds no label positions of its own beyond the column.
 */
#include "colours/colour_editor_panel.h"

#include <cstdint>
#include <string_view>

#include "colours/colour_editor_lists.h"
#include "screen/box_frame.h"
#include "screen/frame.h"
#include "screen/video_segment.h"
#include "state/settings_record.h"

namespace {

constexpr int kTop = 4, kBottom = 23, kLeft = 13, kRight = 68;
constexpr int kChartTop = 5, kChartLeft = 15, kChartColumns = 32, kChartRows = 8;
constexpr int kColourTop = 14, kColourLeft = 16, kColourWidth = 10;
constexpr int kLabelColumn = 50, kLabelWidth = 16;
constexpr int kBarLeft = 49, kBarRight = 66;

constexpr std::uint8_t kFullBlock = 219;

// Writes the glyphs once; from then on ShowColourRow changes attributes alone, and the full block
// lets the foreground colour fill the cell.
void DrawColourChart() {
  for (int row = kColourTop; row < kColourTop + kChartRows; ++row)
    for (int column = kColourLeft; column < kColourLeft + 2 * kColourWidth; ++column)
      PutCharacter(row, column, kFullBlock);
  for (int block = 1; block <= 2; ++block)
    for (int chartRow = 1; chartRow <= kChartRows; ++chartRow) ShowColourRow(block, chartRow, false);
}

void DrawLabel(int row, std::string_view label) {
  int first = kLabelColumn;
  // Centres within 16 columns when MenuAlignment is 1: a 10-byte label starts at 50 + 3 = 53. An
  // odd spare column falls on the right.
  if (Settings.MenuAlignment == 1) first += (kLabelWidth - static_cast<int>(label.size())) / 2;
  for (std::size_t i = 0; i < label.size(); ++i)
    PutColouredCell(row, first + static_cast<int>(i), static_cast<std::uint8_t>(label[i]));
}

void DrawLabels() {
  for (int row = 2; row <= 25; ++row) {
    const std::string_view label = PanelLabel(row);
    if (!label.empty()) DrawLabel(row, label);
  }
}

}  // namespace

void DrawColourEditorPanel() {
  DrawBoxFrame(kTop, kLeft, kBottom, kRight);
  ClearBoxInterior(kTop, kLeft, kBottom, kRight);
  DrawCharacterChart();
  DrawColourChart();
  DrawLabels();
  ToggleListBar(ClassRow(1));
}

void DrawCharacterChart() {
  // Code 65 lands at row 5 + 2 = 7, column 15 + 1 = 16.
  for (int code = 0; code <= 255; ++code)
    PutColouredCell(kChartTop + code / kChartColumns, kChartLeft + code % kChartColumns,
                    static_cast<std::uint8_t>(code));
}

void ToggleListBar(int row) { ToggleSelectionBar(kBarLeft, static_cast<std::uint8_t>(row), kBarRight); }

void ToggleCharacterMark(int chartColumn, int chartRow) {
  const int row = kChartTop + chartRow - 1;
  const int column = kChartLeft + chartColumn - 1;
  PutAttribute(row, column, static_cast<std::uint8_t>(GetAttribute(row, column) ^ 0x80));
}

void ShowColourRow(int block, int chartRow, bool marked) {
  // Block 2, chart row 3 is colour 8 + 2 = 10, shown on row 16, columns 26-35. Colours stay within
  // 0-15, so adding 128 sets just the blink bit.
  const int colour = (block - 1) * kChartRows + (chartRow - 1);
  const int row = kColourTop + chartRow - 1;
  const int first = kColourLeft + (block - 1) * kColourWidth;
  for (int column = first; column < first + kColourWidth; ++column)
    PutAttribute(row, column, static_cast<std::uint8_t>(marked ? colour + 128 : colour));
}

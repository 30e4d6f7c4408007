/*
 * Draws boxes cell by cell through the video segment functions, with colours looked up in the
 * settings' table. The coordinates passed in lie on the frame itself, so the interior spans top +
 * 1 to bottom - 1 and left + 1 to right - 1. DrawBoxFrame leaves that interior alone, and
 * ClearBoxInterior leaves the frame alone.
 */
#include "screen/box_frame.h"

#include "screen/video_segment.h"
#include "state/settings_record.h"

namespace {

enum : std::uint8_t {
  kTopLeft = 218,      // ┌
  kTopLine = 196,      // ─
  kTopRight = 183,     // ╖
  kLeftLine = 179,     // │
  kRightLine = 186,    // ║
  kBottomLeft = 212,   // ╘
  kBottomLine = 205,   // ═
  kBottomRight = 188,  // ╝
};

}  // namespace

void PutColouredCell(int row, int column, std::uint8_t character) {
  PutCharacter(row, column, character);
  PutAttribute(row, column, Settings.ColourTable[character]);
}

void DrawBoxFrame(int top, int left, int bottom, int right) {
  // The line stops short of both corners, which are put separately. Until the second pass its
  // characters show in the attributes the cells had before.
  for (int column = left + 1; column <= right - 1; ++column) PutCharacter(top, column, kTopLine);
  for (int column = left + 1; column <= right - 1; ++column) PutAttribute(top, column, Settings.ColourTable[kTopLine]);
  PutColouredCell(top, left, kTopLeft);
  PutColouredCell(top, right, kTopRight);
  for (int row = top + 1; row <= bottom - 1; ++row) PutColouredCell(row, left, kLeftLine);
  for (int row = top + 1; row <= bottom - 1; ++row) PutColouredCell(row, right, kRightLine);
  for (int column = left + 1; column <= right - 1; ++column) PutColouredCell(bottom, column, kBottomLine);
  PutColouredCell(bottom, left, kBottomLeft);
  PutColouredCell(bottom, right, kBottomRight);
}

void ClearBoxInterior(int top, int left, int bottom, int right) {
  // With top 5 and bottom 8, rows 6 and 7 are cleared; with bottom at top + 1 the loop does not
  // run.
  for (int row = top + 1; row <= bottom - 1; ++row) {
    for (int column = left + 1; column <= right - 1; ++column) {
      PutCharacter(row, column, ' ');
      PutAttribute(row, column, 0);
    }
  }
}

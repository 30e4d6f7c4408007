/*
 * Fits a 4:3 rectangle into the terminal's grid and gives it in cells and in pixels. The size is
 * worked out in pixels from the full height, cut down if it is too wide, rounded to cells in a way
 * that depends on the protocol, and centred last.
 */
#include "hosts/terminal/terminal_pictures_place.h"

#include <algorithm>

namespace hosts {
namespace {

// A sixel image is drawn in bands of six pixel rows.
constexpr int kSixelBand = 6;

int DivideUp(int value, int by) { return (value + by - 1) / by; }

}  // namespace

PicturePlace PlacePicture(PictureChoice protocol, TerminalSize size) {
  PicturePlace place;
  const bool known = size.cellWidth > 0 && size.cellHeight > 0;
  place.cellWidth = known ? size.cellWidth : kDefaultCellWidth;
  place.cellHeight = known ? size.cellHeight : kDefaultCellHeight;
  const bool cursorBelow = protocol == PictureChoice::Sixel || protocol == PictureChoice::Iterm;
  const int rows = std::max(size.rows - (cursorBelow ? 1 : 0), 1);
  const int columns = std::max(size.columns, 1);
  // The largest 4:3 image in pixels that the rows and columns hold.
  int height = rows * place.cellHeight;
  int width = height * 4 / 3;
  if (width > columns * place.cellWidth) {
    width = columns * place.cellWidth;
    height = width * 3 / 4;
  }
  // The height goes down to whole bands and the cells are rounded up to cover the image. For 80 by
  // 24 cells of 10 by 20 pixels: 23 usable rows give 460, cut to 456; width 608; 23 rows, 61
  // columns, left 9.
  if (protocol == PictureChoice::Sixel) {
    height = std::max(height / kSixelBand * kSixelBand, kSixelBand);
    width = std::max(std::min(height * 4 / 3, columns * place.cellWidth), 1);
    place.rows = DivideUp(height, place.cellHeight);
    place.columns = DivideUp(width, place.cellWidth);
  } else {
    place.rows = std::clamp((height + place.cellHeight / 2) / place.cellHeight, 1, rows);
    place.columns = std::clamp((width + place.cellWidth / 2) / place.cellWidth, 1, columns);
  }
  place.pixelWidth = width;
  place.pixelHeight = height;
  place.top = std::max((rows - place.rows) / 2, 0);
  place.left = std::max((columns - place.columns) / 2, 0);
  return place;
}

}  // namespace hosts

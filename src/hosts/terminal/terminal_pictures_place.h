// Where a picture goes in the terminal: the largest rectangle of the PC
// screen's 4:3 shape that fits, centred, in cells and (for sixel) in pixels.
// No picture may make the terminal scroll: a sixel or iTerm2 image leaves
// the cursor on the row below it, so those keep the last row free; symbols
// are placed row by row and kitty images leave the cursor where it was.
#pragma once

#include "hosts/common/host_options.h"
#include "hosts/terminal/terminal_session.h"

namespace hosts {

struct PicturePlace {
  int top = 0;  // terminal cell (from 0) of the picture's top-left corner
  int left = 0;
  int rows = 0;  // cells the picture covers
  int columns = 0;
  int pixelWidth = 0;  // the image's own size, for sixel
  int pixelHeight = 0;
  int cellWidth = 0;  // the cell in pixels that the place assumes
  int cellHeight = 0;
};

// A terminal cell when the terminal does not say: about twice as high as wide.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

PicturePlace PlacePicture(PictureChoice protocol, TerminalSize size);

}  // namespace hosts

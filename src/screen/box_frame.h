// The framed boxes of the menus and the colour editor: single lines top and
// left, double lines right and bottom, each frame character in the colour of
// its own code, over a black interior.
#pragma once

#include <cstdint>

// A character in the colour that the colour table gives its own code.
void PutColouredCell(int row, int column, std::uint8_t character);

// The frame: the top line (characters, then their attributes), the top
// corners, the left and the right line, the bottom line, the bottom corners.
void DrawBoxFrame(int top, int left, int bottom, int right);

// Every cell inside the frame becomes a blank with attribute 0.
void ClearBoxInterior(int top, int left, int bottom, int right);

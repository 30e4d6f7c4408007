/*
 * Each function reads the shape from the BIOS, changes only the start line and writes it back.
 */
#include "screen/cursor.h"

#include "platform/video_bios.h"

void HideCursor() {
  pc::CursorShape shape = pc::GetCursorShape();
  shape.start |= 0x20;
  pc::SetCursorShape(shape);
}

void ShowCursor() {
  pc::CursorShape shape = pc::GetCursorShape();
  shape.start &= 0x1F;
  pc::SetCursorShape(shape);
}

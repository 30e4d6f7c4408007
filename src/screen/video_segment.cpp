/*
 * Maps rows and columns to bytes of text memory, where a cell's character is followed by its
 * attribute, and reaches them through the pc peek and poke functions.
 */
#include "screen/video_segment.h"

#include "platform/video_memory.h"
#include "state/shared_variables.h"

std::uint16_t VideoSegment() { return VideoKind == 1 ? 0xB800 : 0xB000; }

// Row 2, column 3 gives 160 + 4 = 164; the last cell of an 80x25 page, row 25, column 80, gives
// 3998.
std::uint16_t CellOffset(int row, int column) { return static_cast<std::uint16_t>((row - 1) * 160 + (column - 1) * 2); }

void PutCharacter(int row, int column, std::uint8_t character) {
  pc::PokeByte(VideoSegment(), CellOffset(row, column), character);
}

void PutAttribute(int row, int column, std::uint8_t attribute) {
  pc::PokeByte(VideoSegment(), static_cast<std::uint16_t>(CellOffset(row, column) + 1), attribute);
}

std::uint8_t GetAttribute(int row, int column) {
  return pc::PeekByte(VideoSegment(), static_cast<std::uint16_t>(CellOffset(row, column) + 1));
}

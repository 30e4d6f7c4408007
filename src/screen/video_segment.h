// Screen cells in text video memory. Row r, column c (both from 1) lie at
// byte offset (r - 1) * 160 + (c - 1) * 2 of the segment that VideoKind
// selects, chosen anew at every call: B800h for 1, B000h for any other value.
#pragma once

#include <cstdint>

std::uint16_t VideoSegment();
std::uint16_t CellOffset(int row, int column);

void PutCharacter(int row, int column, std::uint8_t character);
void PutAttribute(int row, int column, std::uint8_t attribute);
std::uint8_t GetAttribute(int row, int column);

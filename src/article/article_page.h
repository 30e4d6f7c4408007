// One page of the open article: rows 2 to 24, drawn by the pager and again
// by the picture page when it goes back to the text.
#pragma once

#include <cstdint>

inline constexpr int kPageRows = 23;  // rows 2 to 24

// Rows 2 to 24 from line TopLine on; rows past the last line show BlankLine.
void DrawArticlePage(std::int16_t TopLine);

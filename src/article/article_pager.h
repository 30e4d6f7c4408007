// The article pager: the open article one page (rows 2 to 24) at a time,
// moved with the cursor keys, printed on "P", left on Esc.
#pragma once

#include <cstdint>

// Rows 2 to 24 from line TopLine on; rows past the last line show BlankLine.
void DrawArticlePage(std::int16_t TopLine);
// Returns after Esc; never changes ArticleText.
void ArticlePager(bool PrintAllowed, bool PictureAllowed);

// The line store of the open article: a singly linked list of heap records,
// one per line, and the shared blank line shown below an article's end.
#pragma once

#include <cstdint>

#include "platform/pascal_string.h"

struct ArticleLine {
  pc::PString<80> text;
  ArticleLine* next;
};

// The one open article. FirstLine is null and LineCount 0 while none is open.
struct ArticleTextRecord {
  ArticleLine* FirstLine;
  std::int16_t LineCount;
  ArticleLine* LastLine;  // used only while loading, to append
};
extern ArticleTextRecord ArticleText;

// LineCount is 16 bits: an article holds at most this many lines.
inline constexpr std::int16_t kMaxArticleLines = 32767;

// 80 blanks and no next line; allocated once at start-up, never freed.
extern ArticleLine* BlankLine;

void AllocateBlankLine();

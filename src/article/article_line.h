// The line store of the open article: a singly linked list of heap records,
// one per line, and the shared blank line shown below an article's end.
#pragma once

#include "platform/pascal_string.h"

struct ArticleLine {
  pc::PString<80> text;
  ArticleLine* next;
};

// 80 blanks and no next line; allocated once at start-up, never freed.
extern ArticleLine* BlankLine;

void AllocateBlankLine();

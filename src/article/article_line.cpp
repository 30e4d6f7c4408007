/*
 * Holds the open article's line list and builds the shared blank line, which stays null if the
 * heap refuses.
 */
#include "article/article_line.h"

#include <string>

#include "platform/heap.h"

ArticleTextRecord ArticleText = {nullptr, 0, nullptr};
ArticleLine* BlankLine = nullptr;

void AllocateBlankLine() {
  BlankLine = static_cast<ArticleLine*>(pc::HeapAllocate(sizeof(ArticleLine)));
  if (BlankLine == nullptr) return;
  BlankLine->text.Assign(std::string(80, ' '));
  BlankLine->next = nullptr;
}

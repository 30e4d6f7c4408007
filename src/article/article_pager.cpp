#include "article/article_pager.h"

// Not built yet: the pager shows nothing and returns at once.
void DrawArticlePage(std::int16_t) {}
void ArticlePager(bool, bool) {}

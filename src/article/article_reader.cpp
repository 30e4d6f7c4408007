#include "article/article_reader.h"

// Not built yet: opening an article does nothing.
void ReadArticle(std::string_view, std::uint8_t, bool, bool) {}

#include "article/article_printing.h"

#include <string>

#include "article/article_line.h"
#include "platform/printer.h"

void PrintArticle() {
  for (const ArticleLine* line = ArticleText.FirstLine; line != nullptr; line = line->next) {
    std::string bytes(line->text.View());
    bytes += "\r\n";
    pc::PrinterWrite(bytes);
    // The error state is read (and so cleared) after every line.
    if (pc::PrinterErrorState() != 0) break;
  }
}

/*
 * Draws a page by walking the line list from its head to TopLine, then painting row after row, the
 * colours looked up by character code.
 */
#include "article/article_page.h"

#include "article/article_line.h"
#include "screen/video_segment.h"
#include "state/settings_record.h"

namespace {

constexpr int kColumns = 80;

// The line after `line`, or BlankLine past the end (BlankLine has no next).
const ArticleLine* NextRowLine(const ArticleLine* line) { return line->next != nullptr ? line->next : BlankLine; }

void DrawArticleRow(int row, const ArticleLine& line) {
  std::uint8_t characters[kColumns];
  // Pads to column 80, so a 3-character line gets 77 blanks and nothing of the row's former text
  // remains.
  for (int column = 1; column <= kColumns; ++column)
    characters[column - 1] = column <= line.text.length ? line.text.At(static_cast<std::size_t>(column)) : ' ';
  for (int column = 1; column <= kColumns; ++column) PutCharacter(row, column, characters[column - 1]);
  for (int column = 1; column <= kColumns; ++column)
    PutAttribute(row, column, Settings.ColourTable[characters[column - 1]]);
}

}  // namespace

void DrawArticlePage(std::int16_t TopLine) {
  const ArticleLine* line = ArticleText.FirstLine != nullptr ? ArticleText.FirstLine : BlankLine;
  // The walk stops at the last line, so a TopLine beyond the end shows that line in row 2.
  for (int i = 1; i < TopLine && line->next != nullptr; ++i) line = line->next;
  for (int row = 2; row <= 1 + kPageRows; ++row) {
    DrawArticleRow(row, *line);
    line = NextRowLine(line);
  }
}

#include "article/article_pager.h"

#include "article/article_line.h"
#include "article/article_printing.h"
#include "article/picture_page.h"
#include "colours/settings.h"
#include "platform/console.h"
#include "screen/video_segment.h"

namespace {

constexpr int kColumns = 80;
constexpr int kPageRows = 23;  // rows 2 to 24

constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
// Set after an extended key: its scan code (Down is 80, the code of "P")
// must never print, open the picture or leave.
constexpr std::uint8_t kHandled = 254;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kEsc = 27;

// The line after `line`, or BlankLine past the end (BlankLine has no next).
const ArticleLine* NextRowLine(const ArticleLine* line) { return line->next != nullptr ? line->next : BlankLine; }

void DrawArticleRow(int row, const ArticleLine& line) {
  std::uint8_t characters[kColumns];
  for (int column = 1; column <= kColumns; ++column)
    characters[column - 1] = column <= line.text.length ? line.text.At(static_cast<std::size_t>(column)) : ' ';
  for (int column = 1; column <= kColumns; ++column) PutCharacter(row, column, characters[column - 1]);
  for (int column = 1; column <= kColumns; ++column)
    PutAttribute(row, column, Settings.ColourTable[characters[column - 1]]);
}

// The new TopLine for an extended key, clamped to 1..max(1, LineCount - 22):
// first to the last page, then to the first.
std::int16_t MovedTopLine(std::int16_t TopLine, std::uint8_t scanCode) {
  int top = TopLine;
  if (scanCode == kHome) top = 1;
  if (scanCode == kUp) top -= 1;
  if (scanCode == kPgUp) top -= 20;
  if (scanCode == kEnd) top = ArticleText.LineCount - (kPageRows - 1);
  if (scanCode == kDown) top += 1;
  if (scanCode == kPgDn) top += 20;
  if (top > ArticleText.LineCount - (kPageRows - 1)) top = ArticleText.LineCount - (kPageRows - 1);
  if (top < 1) top = 1;
  return static_cast<std::int16_t>(top);
}

// "P" where printing is not allowed: the bell, and nothing else.
void RingBell() {
  pc::ConsoleGotoXY(1, 1);
  pc::ConsoleWrite("\x07");
  pc::ConsoleGotoXY(1, 1);
}

}  // namespace

void DrawArticlePage(std::int16_t TopLine) {
  const ArticleLine* line = ArticleText.FirstLine != nullptr ? ArticleText.FirstLine : BlankLine;
  for (int i = 1; i < TopLine && line->next != nullptr; ++i) line = line->next;
  for (int row = 2; row <= 1 + kPageRows; ++row) {
    DrawArticleRow(row, *line);
    line = NextRowLine(line);
  }
}

void ArticlePager(bool PrintAllowed, bool PictureAllowed) {
  std::int16_t TopLine = 1;
  DrawArticlePage(TopLine);
  for (;;) {
    std::uint8_t key = pc::ConsoleReadKey();
    if (key == 0) {
      TopLine = MovedTopLine(TopLine, pc::ConsoleReadKey());
      DrawArticlePage(TopLine);
      key = kHandled;
    }
    if (key == 'P' || key == 'p') {
      if (PrintAllowed)
        PrintArticle();
      else
        RingBell();
    }
    if (key == kSpace && PictureAllowed) PicturePage(TopLine);
    if (key == kEsc) return;
  }
}

#include "article/article_pager.h"

#include "article/article_line.h"
#include "article/article_page.h"
#include "article/article_printing.h"
#include "article/picture_page.h"
#include "platform/console.h"
#include "platform/screen_kind_port.h"
#include "state/key_codes.h"

namespace {

// The new TopLine for an extended key, clamped to 1..max(1, LineCount - 22):
// first to the last page, then to the first.
std::int16_t MovedTopLine(std::int16_t TopLine, std::uint8_t scanCode) {
  int top = TopLine;
  if (scanCode == HomeScan) top = 1;
  if (scanCode == UpScan) top -= 1;
  if (scanCode == PgUpScan) top -= 20;
  if (scanCode == EndScan) top = ArticleText.LineCount - (kPageRows - 1);
  if (scanCode == DownScan) top += 1;
  if (scanCode == PgDnScan) top += 20;
  if (top > ArticleText.LineCount - (kPageRows - 1)) top = ArticleText.LineCount - (kPageRows - 1);
  if (top < 1) top = 1;
  return static_cast<std::int16_t>(top);
}

// The kind of pager, for the host's key hints.
pc::ScreenKind PagerKind(bool PrintAllowed, bool PictureAllowed) {
  if (PictureAllowed) return pc::ScreenKind::IllustratedPager;
  return PrintAllowed ? pc::ScreenKind::ArticlePager : pc::ScreenKind::StoryPager;
}

// "P" where printing is not allowed: the bell, and nothing else.
void RingBell() {
  pc::ConsoleGotoXY(1, 1);
  pc::ConsoleWrite("\x07");
  pc::ConsoleGotoXY(1, 1);
}

}  // namespace

void ArticlePager(bool PrintAllowed, bool PictureAllowed) {
  std::int16_t TopLine = 1;
  DrawArticlePage(TopLine);
  pc::PostScreenKind(PagerKind(PrintAllowed, PictureAllowed));
  for (;;) {
    std::uint8_t key = pc::ConsoleReadKey();
    if (key == ExtendedKey) {
      TopLine = MovedTopLine(TopLine, pc::ConsoleReadKey());
      DrawArticlePage(TopLine);
      // The scan code (Down is 80, the code of "P") must never print, open
      // the picture or leave.
      key = KeyHandled;
    }
    if (key == 'P' || key == 'p') {
      if (PrintAllowed)
        PrintArticle();
      else
        RingBell();
    }
    if (key == SpaceKey && PictureAllowed) {
      PicturePage(TopLine);
      pc::PostScreenKind(PagerKind(PrintAllowed, PictureAllowed));
    }
    if (key == EscKey) return;
  }
}

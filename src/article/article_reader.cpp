#include "article/article_reader.h"

#include <new>

#include "article/article_line.h"
#include "article/article_pager.h"
#include "article/unscramble_line.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/heap.h"
#include "screen/frame.h"
#include "screen/video_segment.h"
#include "state/menu_data.h"
#include "state/settings_record.h"

namespace {

// A cleared screen under the left title bar, with the row's title
// right-aligned so that it ends in column 79.
void DrawArticleTitle(std::uint8_t menuRow) {
  pc::ConsoleClearScreen();
  DrawTitleBarLeft();
  const pc::PString<issue::kTitleWidth>& title = MenuTable[menuRow].title;
  const int first = 80 - title.length;
  for (int i = 1; i <= title.length; ++i) {
    PutCharacter(1, first + i - 1, title.At(static_cast<std::size_t>(i)));
    PutAttribute(1, first + i - 1, Settings.ColourTable[TitleBarSlot]);
  }
}

// A new line record holding the next line of the file, or null when the heap
// has no room for one (the line is then left unread). A line that cannot be
// viewed in the read-ahead is read into `spare`.
ArticleLine* ReadArticleLine(pc::DosFile& file, pc::PString<255>& spare) {
  void* block = pc::HeapAllocate(sizeof(ArticleLine));
  if (block == nullptr) return nullptr;
  // Built in place: the unscrambled text is written straight into the
  // record, with no copy through a temporary.
  return new (block) ArticleLine{UnscrambleLine(pc::ReadLineView(file, spare)), nullptr};
}

// Reads the file into ArticleText, line by line, unscrambling each line.
// The first line is read even from an empty or missing file.
// Loading stops at the line limit or when the heap refuses a record; the
// pager then shows what was read. (Unbounded, a 16-bit LineCount would
// overflow on a long file, and a refused record would be written through.)
void LoadArticle(std::string_view fileName) {
  pc::DosFile file;
  pc::OpenText(file, fileName);
  pc::PString<255> spare;
  ArticleText.FirstLine = ReadArticleLine(file, spare);
  ArticleText.LastLine = ArticleText.FirstLine;
  ArticleText.LineCount = ArticleText.FirstLine != nullptr ? 1 : 0;
  while (ArticleText.LastLine != nullptr && !pc::TextEof(file) && ArticleText.LineCount < kMaxArticleLines) {
    ArticleLine* line = ReadArticleLine(file, spare);
    if (line == nullptr) break;
    ArticleText.LastLine->next = line;
    ArticleText.LastLine = line;
    ++ArticleText.LineCount;
  }
  pc::CloseFile(file);
  pc::IoResult();  // file errors are not reported and must not reach later operations
}

// Frees every line from the first, taking each next link before freeing.
void FreeArticle() {
  ArticleLine* line = ArticleText.FirstLine;
  while (line != nullptr) {
    ArticleLine* next = line->next;
    pc::HeapFree(line);
    line = next;
  }
  ArticleText = {nullptr, 0, nullptr};
}

}  // namespace

void ReadArticle(std::string_view fileName, std::uint8_t menuRow, bool PrintAllowed, bool PictureAllowed) {
  DrawArticleTitle(menuRow);
  LoadArticle(fileName);
  ArticlePager(PrintAllowed, PictureAllowed);
  FreeArticle();
}

// The article reader on a file of any content: ReadArticle loads it, the
// pager shows the first page and gets Esc at once. The line store must hold
// exactly the lines a plain reading of the text-file rules gives, the page
// must show them unscrambled, and every line must be freed afterwards.
#include <cstring>
#include <string>
#include <vector>

#include "article/article_line.h"
#include "article/article_reader.h"
#include "article/scramble_key.h"
#include "article/unscramble_line.h"
#include "colours/settings.h"
#include "fuzz_folder.h"
#include "fuzz_host.h"
#include "menu/menu_table.h"
#include "platform/dos_file.h"
#include "platform/heap.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"
#include "platform/video_memory.h"
#include "state/shared_variables.h"

namespace {

FuzzHost host;
std::vector<std::string> expectedLines;  // plain lines, as the page shows them

// A stored line unscrambled: read from its end, each character XOR the key,
// the first 80 kept.
std::string Plain(const std::string& stored) {
  std::string plain;
  for (auto c = stored.rbegin(); c != stored.rend() && plain.size() < 80; ++c)
    plain.push_back(static_cast<char>(*c ^ ScrambleKey));
  return plain;
}

// The text-file rules: a line ends at carriage return (with one line feed
// after it), Ctrl-Z ends the file, 255 characters of a line are kept. The
// first line is read even from an empty file; the store holds at most
// 32767 lines.
void ExpectedLines(const std::uint8_t* data, std::size_t size) {
  expectedLines.clear();
  std::size_t position = 0;
  do {
    std::string stored;
    while (position < size && data[position] != 13 && data[position] != 26) {
      if (stored.size() < 255) stored.push_back(static_cast<char>(data[position]));
      ++position;
    }
    if (position < size && data[position] == 13) {
      ++position;
      if (position < size && data[position] == 10) ++position;
    }
    expectedLines.push_back(Plain(stored));
  } while (position < size && data[position] != 26 && expectedLines.size() < kMaxArticleLines);
}

// While the pager waits: one chain of LineCount lines, each on the heap,
// holding the expected text, and the first page on rows 2 to 24.
void CheckOpenArticle(std::size_t heapBlocksBefore) {
  Check(ArticleText.LineCount == static_cast<std::int16_t>(expectedLines.size()), "one line per line of the file");
  Check(pc::HeapBlocksInUse() == heapBlocksBefore + expectedLines.size(), "one heap block per line");
  const ArticleLine* line = ArticleText.FirstLine;
  for (std::size_t i = 0; i < expectedLines.size(); ++i) {
    Check(line != nullptr && line != BlankLine, "the chain is as long as LineCount, without BlankLine");
    Check(line->text.View() == expectedLines[i], "each line holds its unscrambled text");
    if (line->next == nullptr) Check(line == ArticleText.LastLine, "the last line ends the chain");
    line = line->next;
  }
  Check(line == nullptr, "the chain ends after LineCount lines");
  const std::uint8_t* page = pc::VideoMemoryAt(0xB8000);
  static const std::string blank;
  for (int row = 2; row <= 24; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 2);
    const std::string& text = index < expectedLines.size() ? expectedLines[index] : blank;
    std::uint8_t cells[160];
    for (std::size_t column = 0; column < 80; ++column) {
      const auto character = static_cast<std::uint8_t>(column < text.size() ? text[column] : ' ');
      cells[2 * column] = character;
      cells[2 * column + 1] = Settings.ColourTable[character];
    }
    Check(std::memcmp(page + (row - 1) * 160, cells, sizeof cells) == 0,
          "the page shows the first lines in their colours, blank past the end");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::ResetMachine(pc::Adapter::Colour);
  pc::SetHost(&host);
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  VideoKind = 1;
  AllocateBlankLine();
  BuildMenuTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // UnscrambleLine alone, on the input as one stored line.
  const pc::PString<255> stored(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(UnscrambleLine(stored).View() == Plain(std::string(stored.View())), "UnscrambleLine");

  WriteFuzzFile("DAT/FUZZ.DAT", data, size);
  ExpectedLines(data, size);
  const std::size_t heapBlocks = pc::HeapBlocksInUse();
  host.waits = 0;
  host.onWait = [heapBlocks] { CheckOpenArticle(heapBlocks); };
  ReadArticle("DAT\\FUZZ.DAT", 1, true, false);
  Check(host.waits == 1, "Esc leaves the pager at once");
  Check(pc::KeyBufferEmpty(), "the key is taken");
  Check(pc::HeapBlocksInUse() == heapBlocks, "every line is freed");
  Check(ArticleText.FirstLine == nullptr && ArticleText.LineCount == 0, "no article stays open");
  Check(BlankLine->next == nullptr && BlankLine->text.View() == std::string(80, ' '), "BlankLine is untouched");
  Check(pc::IoResult() == pc::kNoError, "a file error does not reach later operations");
  return 0;
}

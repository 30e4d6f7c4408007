// The article reader: the line rules of article files, the line store and its
// bounds, the pager's keys and page, printing and the bell.
#include "article/article_reader.h"

#include <deque>
#include <functional>
#include <random>

#include "article/article_line.h"
#include "article/scramble_key.h"
#include "colours/settings.h"
#include "menu/menu_table.h"
#include "platform/heap.h"
#include "platform/printer.h"
#include "platform/video_memory.h"
#include "screen/video_segment.h"
#include "state/shared_variables.h"
#include "support/machine_fixture.h"
#include "support/program/program_test.h"

namespace {

using namespace testing_support;

// Stored form of a plain line: reversed, each character XOR the key.
std::string Scrambled(const std::string& plain) {
  // Reversing and XOR with a fixed key each undo themselves, so the same function also turns a
  // stored line back into plain text; Plain relies on this.
  std::string stored(plain.rbegin(), plain.rend());
  for (char& c : stored) c = static_cast<char>(c ^ ScrambleKey);
  return stored;
}

// What the reader makes of a stored line (already cut to 255 characters):
// its last 80 characters read backwards and unscrambled.
std::string Plain(const std::string& stored) {
  // The whole line is turned round before the cut, so the first 80 characters kept are the last 80
  // stored. Of 81 stored characters the first one is lost, which is the last one of the plain
  // text.
  std::string plain = Scrambled(stored);
  return plain.substr(0, 80);
}

// Takes 80 columns by 25 rows of two bytes, character and attribute, so two equal results mean
// that neither text nor colour changed.
std::string ScreenBytes() {
  std::string bytes;
  for (std::uint16_t offset = 0; offset < 4000; ++offset) bytes += static_cast<char>(pc::PeekByte(0xB800, offset));
  return bytes;
}

std::string NumberedArticle(int lines) {
  std::string file;
  // Numbers start at 1 like the pager's top line, so the number read from a row is the line's
  // place in the article.
  for (int i = 1; i <= lines; ++i) file += Scrambled("line " + std::to_string(i)) + "\r\n";
  return file;
}

// A host that runs an action, instead of a key, where one is queued: to look
// at or change the machine while the pager waits.
class StepHost : public ListHost {
 public:
  void WaitForKey() override {
    // Only the front of the queue is looked at, so actions must be queued in rising key number:
    // one whose number has already passed would block those behind it. Several actions with the
    // same number run in the order they were queued.
    while (!actions.empty() && actions.front().first == consumed) {
      // Copied out first, because pop_front destroys the queued function, and it is called after
      // that.
      const std::function<void()> action = actions.front().second;
      actions.pop_front();
      action();
    }
    // Counts the waits so far. During the first wait it is still 0 when the actions run, which is
    // why key numbers start at 0.
    ++consumed;
    ListHost::WaitForKey();
  }
  // `action` runs before the key numbered `beforeKey` (from 0) is delivered.
  std::deque<std::pair<int, std::function<void()>>> actions;
  int consumed = 0;
};

constexpr std::uint8_t kArticleRow = 150;  // an empty row of the menu table

class ArticleReaderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // From here on keys come from stepHost, so a test can queue actions for the moments when the
    // pager waits.
    pc::SetHost(&stepHost);
    VideoKind = 1;
    Settings.MonoMode = 0;
    BuildDefaultScheme();
    BuildMenuTable();
    MenuTable[kArticleRow].title.Assign("Teszt");
    // Leaves one heap block in use for the rest of the test. The checks for exactly one block
    // after reading count on it.
    AllocateBlankLine();
    pc::OpenPrinter();
  }
  // Writes the file under the host's path and opens it by its DOS path; both name the same file in
  // the test's folder.
  void Read(const std::string& fileBytes, std::vector<pc::KeyStroke> keys, bool printAllowed = true) {
    WriteFile("DAT/A.DAT", fileBytes);
    ReadPath("DAT\\A.DAT", std::move(keys), printAllowed);
  }
  // Queues the keys before the pager starts. Callers end the list with kEsc, the key that leaves
  // the pager and lets ReadArticle return.
  void ReadPath(const std::string& path, std::vector<pc::KeyStroke> keys, bool printAllowed = true) {
    for (const pc::KeyStroke& key : keys) stepHost.keys.push_back(key);
    ReadArticle(path, kArticleRow, printAllowed, false);
  }
  // The article line shown on row 2: "line N" gives N.
  int TopLineShown() {
    // Columns 1 to 5 hold "line ", so the number starts in column 6. std::atoi stops at the blanks
    // after it, and gives 0 for an empty row.
    const std::string row = RowBytes(2, 6, 12);
    return std::atoi(row.c_str());
  }
  std::string Printed() { return ReadFile("LPT1.PRN"); }

  StepHost stepHost;
};

// Lines of every length up to past 80 stored characters, of characters that
// differ from their neighbours, unscramble as the reference does, whatever
// the pieces the line is turned round in.
TEST_F(ArticleReaderTest, LinesOfEveryLengthUnscrambleLikeTheReference) {
  std::string file;
  std::string expected;
  for (std::size_t length = 0; length <= 100; ++length) {
    std::string stored;
    // Codes run from 32 to 231, so none is a line end or Ctrl-Z. Neighbours differ by 13, or by
    // 187 where the remainder wraps, so a swapped or shifted character changes the printed text.
    for (std::size_t i = 0; i < length; ++i) stored += static_cast<char>(32 + (length * 7 + i * 13) % 200);
    file += stored + "\r\n";
    expected += Plain(stored) + "\r\n";
  }
  // The printer file is opened for appending, so it is removed and opened again to start empty.
  std::filesystem::remove(folder / "LPT1.PRN");
  pc::OpenPrinter();
  Read(file, {Key('P'), kEsc});
  EXPECT_EQ(Printed(), expected);
}

TEST_F(ArticleReaderTest, LineRulesOfArticleFiles) {
  const std::string long300(300, 'x');
  std::string varied300;
  // The codes 48 to 90 repeat every 43 characters. A cut that is off by one therefore gives other
  // text, which a line of a single repeated character would not show.
  for (int i = 0; i < 300; ++i) varied300 += static_cast<char>('0' + i % 43);
  // A carriage return ends a line with or without a line feed after it, while a lone line feed is
  // an ordinary character. Ctrl-Z ends the text, even in the middle of a line, and adds no empty
  // line of its own. An empty file still gives one empty line. Of 300 stored characters 255 are
  // kept, and the other 45 are dropped, not carried into the next line. Literals are split after
  // \x1A because the c that follows would count as another hex digit.
  const struct {
    const char* label;
    std::string file;
    std::vector<std::string> storedLines;
  } cases[] = {
      {"empty file", "", {""}},
      {"CR LF", Scrambled("abc") + "\r\n", {Scrambled("abc")}},
      {"CR LF twice", Scrambled("abc") + "\r\n\r\n", {Scrambled("abc"), ""}},
      {"line end only", "\r\n", {""}},
      {"CR without LF", Scrambled("abc") + "\r" + Scrambled("de"), {Scrambled("abc"), Scrambled("de")}},
      {"lone LF inside a line", "ab\ncd\r\nef\r\n", {"ab\ncd", "ef"}},
      {"last line without line end", Scrambled("a") + "\r\n" + Scrambled("b"), {Scrambled("a"), Scrambled("b")}},
      {"Ctrl-Z after the second line",
       "a\r\nb\r\n\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"Ctrl-Z inside a line",
       "ab\x1A"
       "cd\r\n",
       {"ab"}},
      {"81 stored characters", Scrambled(std::string(80, 'k') + "X") + "\r\n", {Scrambled(std::string(80, 'k') + "X")}},
      {"300 stored characters", varied300 + "\r\n" + Scrambled("next"), {varied300.substr(0, 255), Scrambled("next")}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(folder / "LPT1.PRN");
    pc::OpenPrinter();
    // Printing shows all lines at once, without paging. The printer file is new for each case, so
    // it holds this case alone.
    Read(c.file, {Key('P'), kEsc});
    std::string expected;
    for (const std::string& stored : c.storedLines) expected += Plain(stored) + "\r\n";
    EXPECT_EQ(Printed(), expected) << c.label;
    EXPECT_EQ(pc::HeapBlocksInUse(), 1u) << c.label << ": only BlankLine stays";
  }
  // The last of them on screen: characters 255 down to 176, unscrambled.
  Read(varied300 + "\r\n", {kEsc});
  EXPECT_EQ(RowBytes(2), Plain(varied300.substr(0, 255)));
}

TEST_F(ArticleReaderTest, MissingFileShowsAnEmptyPageUnderTheTitle) {
  ReadPath("DAT\\NINCS.DAT", {Key('P'), kEsc});
  // Five letters end in column 79, and column 80 stays blank.
  EXPECT_EQ(RowBytes(1, 75, 80), "Teszt ");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(RowBytes(row), std::string(80, ' ')) << row;
    // Text takes its attribute from the colour table by character code, and 32 is the blank.
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttrAt(row, column), Settings.ColourTable[32]);
  }
  EXPECT_EQ(Printed(), "\r\n") << "one empty line";
}

TEST_F(ArticleReaderTest, PageShowsLinesWithTheirCharactersColoursAndBlanksBelow) {
  Read(Scrambled("A1 \xB3z") + "\r\n" + Scrambled("second") + "\r\n", {kEsc});
  EXPECT_EQ(RowBytes(2), "A1 \xB3z" + std::string(75, ' '));
  EXPECT_EQ(RowBytes(3, 1, 6), "second");
  const std::string row2 = RowBytes(2);
  // The cast matters for \xB3: as a signed char it would be a negative index into the colour
  // table.
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(AttrAt(2, column), Settings.ColourTable[static_cast<std::uint8_t>(row2[column - 1])]) << column;
  for (int row = 4; row <= 24; ++row) {
    EXPECT_EQ(RowBytes(row), std::string(80, ' '));
    EXPECT_EQ(AttrAt(row, 40), Settings.ColourTable[32]);
  }
  // Row 25 stays as the screen was cleared, in the console's attribute.
  EXPECT_EQ(RowBytes(25), std::string(80, ' '));
  EXPECT_EQ(AttrAt(25, 1), 7);
}

TEST_F(ArticleReaderTest, TitleIsRightAlignedEndingInColumn79) {
  // A title of n letters starts in column 80 - n: 5 letters in 75, 60 letters in 20. The empty one
  // gives 80, so the range up to 79 compared below is empty.
  const struct {
    std::string title;
    int firstColumn;
  } cases[] = {{"Teszt", 75}, {std::string(60, 'T'), 20}, {"", 80}};
  for (const auto& c : cases) {
    MenuTable[kArticleRow].title.Assign(c.title);
    Read("", {kEsc});
    EXPECT_EQ(RowBytes(1, 2, 17), "Quorvantine VII.");
    EXPECT_EQ(RowBytes(1, c.firstColumn, 79), c.title) << c.title;
    // Between the program's title, which ends in column 17, and the article's there are only
    // blanks: 57 of them for "Teszt", 2 for the 60 letters.
    EXPECT_EQ(RowBytes(1, 18, c.firstColumn - 1), std::string(static_cast<std::size_t>(c.firstColumn - 18), ' '));
    EXPECT_EQ(CharAt(1, 80), ' ');
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), Settings.ColourTable[TitleBarSlot]);
  }
}

TEST_F(ArticleReaderTest, MonochromeVideoKindDrawsIntoB000) {
  VideoKind = 2;
  Read(Scrambled("mono") + "\r\n", {kEsc});
  EXPECT_EQ(RowBytes(2, 1, 4, 0xB000), "mono");
  EXPECT_EQ(RowBytes(1, 75, 79, 0xB000), "Teszt");
  // Shows that the text went to the monochrome segment instead of to both.
  EXPECT_NE(RowBytes(2, 1, 4, 0xB800), "mono");
}

TEST_F(ArticleReaderTest, KeysMoveTopLineWithinTheArticle) {
  const pc::KeyStroke F1 = Ext(59);
  const struct {
    int lines;
    std::vector<pc::KeyStroke> keys;
    int topLine;
  } cases[] = {
      {1, {kEnd}, 1},
      {1, {kPgDn, kDown}, 1},
      {23, {kEnd}, 1},
      {23, {kPgDn, kDown, kDown}, 1},
      {24, {kEnd}, 2},
      {24, {kDown, kDown, kDown}, 2},
      {24, {kEnd, kUp}, 1},
      {100, {kPgDn}, 21},
      {100, {kPgDn, kPgDn}, 41},
      {100, {kPgDn, kPgDn, kPgDn}, 61},
      {100, {kPgDn, kPgDn, kPgDn, kPgDn}, 78},
      {100, {kPgDn, kPgDn, kPgDn, kPgDn, kPgUp}, 58},
      {100, {kPgDn, kPgDn, kPgDn, kPgDn, kPgUp, kPgUp}, 38},
      {100, {kPgDn, kPgDn, kPgDn, kPgDn, kPgUp, kPgUp, kPgUp}, 18},
      {100, {kPgDn, kPgDn, kPgDn, kPgDn, kPgUp, kPgUp, kPgUp, kPgUp}, 1},
      {100, {kEnd}, 78},
      {100, {kEnd, kDown}, 78},
      {100, {kEnd, kHome}, 1},
      {100, {kDown, kDown, kUp}, 2},
      {100, {kUp}, 1},
      {100, {kDown, kLeft, kRight, F1}, 2},
  };
  for (const auto& c : cases) {
    std::vector<pc::KeyStroke> keys = c.keys;
    // Added to a copy, so that the label below lists just the keys of the case.
    keys.push_back(kEsc);
    Read(NumberedArticle(c.lines), keys);
    std::string label = std::to_string(c.lines) + " lines, keys:";
    for (const pc::KeyStroke& key : c.keys) label += " " + std::to_string(key.scanCode);
    EXPECT_EQ(TopLineShown(), c.topLine) << label;
    const int last = std::min(c.lines, c.topLine + 22);
    EXPECT_EQ(RowBytes(2 + last - c.topLine, 1, 5), "line ") << label;
    EXPECT_EQ(std::atoi(RowBytes(2 + last - c.topLine, 6, 12).c_str()), last) << label;
  }
}

TEST_F(ArticleReaderTest, ExtendedKeysRedrawThePageAndOrdinaryKeysDoNot) {
  // Keys: End, 'a', End (on the last page), Down (on the last page), Esc.
  // Each action runs while the pager waits for the key of that number.
  auto spoil = [] { pc::PokeByte(0xB800, CellOffset(2, 1), '#'); };
  // The inner function captures the character and the message by value, because it runs after this
  // one has returned.
  auto shows = [this](char c, const char* what) { return [this, c, what] { EXPECT_EQ(CharAt(2, 1), c) << what; }; };
  // An action numbered n sees the screen as key n - 1 left it. The mark is set after the first
  // End, must outlast 'a', must be gone after the second End, is set once more and must be gone
  // after Down.
  stepHost.actions = {{1, spoil},
                      {2, shows('#', "an ordinary key drew the page")},
                      {3, shows('l', "End on the last page redraws")},
                      {3, spoil},
                      {4, shows('l', "Down on the last page redraws")}};
  Read(NumberedArticle(100), {kEnd, Key('a'), kEnd, kDown, kEsc});
  EXPECT_EQ(TopLineShown(), 78);
  // An action left in the queue would mean that its check never ran.
  EXPECT_TRUE(stepHost.actions.empty());
}

TEST_F(ArticleReaderTest, PrintingWritesEveryLineFromTheFirstWithCrLf) {
  WriteFile("LPT1.PRN", "earlier\r\n");
  pc::OpenPrinter();  // appends, as at program start
  const std::string article =
      Scrambled("egy  ") + "\r\n" + Scrambled("") + "\r\n" + Scrambled("h\x93rom \x96") + "\r\n";
  Read(article, {kPgDn, Key('P'), Key('p'), kEsc});
  const std::string once = "egy  \r\n\r\nh\x93rom \x96\r\n";
  // Both "P" and "p" print the whole article, and each printing is added after what the file
  // already held.
  EXPECT_EQ(Printed(), "earlier\r\n" + once + once);
  EXPECT_EQ(stepHost.bells, 0);
}

TEST_F(ArticleReaderTest, ExtendedKeysNeverPrintLeaveOrOpenThePicture) {
  // Down's scan code is the code of "P"; 27 and 32 those of Esc and Space.
  const std::vector<pc::KeyStroke> keys = {kDown, Ext(25), Ext(27), Ext(32), Ext(112), kEsc};
  Read(NumberedArticle(30), keys);
  EXPECT_TRUE(stepHost.keys.empty()) << "left the pager early";
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(TopLineShown(), 2);
}

TEST_F(ArticleReaderTest, WithoutPrintingPOnlyRingsTheBell) {
  WriteFile("DAT/A.DAT", NumberedArticle(30));
  std::string before;
  // The first picture is taken when the page is drawn and no key has been delivered, the second
  // after both letters.
  stepHost.actions = {{0, [&] { before = ScreenBytes(); }},
                      {2, [&] { EXPECT_EQ(ScreenBytes(), before) << "the bell drew something"; }}};
  ReadPath("DAT\\A.DAT", {Key('P'), Key('p'), kEsc}, false);
  EXPECT_EQ(stepHost.bells, 2);
  EXPECT_EQ(Printed(), "");
}

TEST_F(ArticleReaderTest, PrinterErrorEndsPrintingAndTheNextPStartsAgain) {
  pc::FailPrinterWrites(1);
  Read(NumberedArticle(5), {Key('P'), Key('P'), kEsc});
  EXPECT_EQ(Printed(), "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n");
  EXPECT_EQ(pc::PrinterErrorState(), 0) << "read and cleared after every line";
}

TEST_F(ArticleReaderTest, PrinterThatCannotBeOpenedFailsQuietly) {
  pc::SetPrinterPath((folder / "no-such-folder" / "LPT1.PRN").string());
  pc::OpenPrinter();
  Read(NumberedArticle(30), {Key('P'), kDown, kEsc});
  EXPECT_EQ(TopLineShown(), 2) << "the pager goes on";
}

TEST_F(ArticleReaderTest, EscFreesEveryLineAndLeavesBlankLineAlone) {
  // Kept to check that BlankLine is still the same block, not one freed and allocated again.
  ArticleLine* const blank = BlankLine;
  Read(NumberedArticle(500), {kEnd, Key('P'), kEsc});
  EXPECT_EQ(pc::HeapBlocksInUse(), 1u);
  EXPECT_EQ(BlankLine, blank);
  EXPECT_EQ(BlankLine->text.View(), std::string(80, ' '));
  EXPECT_EQ(BlankLine->next, nullptr);
  // With its lines freed, the store must not keep a pointer to the first of them.
  EXPECT_EQ(ArticleText.FirstLine, nullptr);
}

TEST_F(ArticleReaderTest, ArticleHoldsAtMost32767Lines) {
  Read(NumberedArticle(40000), {kEnd, kDown, kEsc});
  // 32767 is the largest signed 16-bit number. The top line stops at 32745, which puts the last
  // line kept on row 24, and Down cannot pass it.
  EXPECT_EQ(TopLineShown(), 32767 - 22);
  EXPECT_EQ(RowBytes(24, 1, 10), "line 32767");
  EXPECT_EQ(pc::HeapBlocksInUse(), 1u);
}

TEST_F(ArticleReaderTest, FullHeapEndsLoadingWithTheLinesReadSoFar) {
  pc::SetHeapLimit(pc::HeapBytesInUse() + 10 * sizeof(ArticleLine));
  Read(NumberedArticle(30), {kEnd, Key('P'), kEsc});
  EXPECT_EQ(TopLineShown(), 1);
  EXPECT_EQ(RowBytes(11, 1, 7), "line 10");
  EXPECT_EQ(RowBytes(12), std::string(80, ' '));
  const std::string printed = Printed();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 10);
  EXPECT_EQ(pc::HeapBlocksInUse(), 1u);
}

TEST_F(ArticleReaderTest, HeapWithoutRoomForALineShowsAnEmptyPage) {
  // No room even for the first line. The store stays empty, so P prints nothing, unlike with an
  // empty or missing file, which prints one empty line.
  pc::SetHeapLimit(pc::HeapBytesInUse());
  Read(NumberedArticle(3), {kEnd, Key('P'), kEsc});
  EXPECT_EQ(RowBytes(2), std::string(80, ' '));
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(pc::HeapBlocksInUse(), 1u);
}

TEST_F(ArticleReaderTest, AnyBytesLoadWithinTheBounds) {
  std::mt19937 random(7);
  std::string binary(1 << 20, '\0');
  for (char& c : binary) c = static_cast<char>(random());
  const struct {
    const char* label;
    std::string file;
  } cases[] = {
      {"binary data", binary},
      {"no line ends, millions of characters", std::string(5'000'000, 'q')},
      {"only carriage returns", std::string(100'000, '\r')},
  };
  for (const auto& c : cases) {
    Read(c.file, {kEnd, kEsc});
    EXPECT_EQ(pc::HeapBlocksInUse(), 1u) << c.label;
  }
  Read(std::string(5'000'000, 'q'), {Key('P'), kEsc});
  // Five million characters give one line: 255 are kept, and the last 80 of those are printed.
  EXPECT_EQ(Printed(), std::string(80, 'q' ^ ScrambleKey) + "\r\n");
}

TEST(ScrambleKey, OnlyControlCodeGlyphsWouldBeStoredAsLineOrFileEnds) {
  // XOR undoes itself, so this finds the codes whose stored form would be a line feed, a carriage
  // return or Ctrl-Z. All lie below 32, so text from the blank upwards can be scrambled without
  // breaking a line or ending the file.
  for (int code = 0; code < 256; ++code) {
    const int stored = code ^ ScrambleKey;
    if (stored == 10 || stored == 13 || stored == 26) {
      EXPECT_LT(code, 32) << code;
    }
  }
}

}  // namespace

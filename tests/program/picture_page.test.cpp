// The picture page: reading the picture file, the two CGA banks, scrolling
// with "+" and "-", and the way back to the text.
#include "article/picture_page.h"

#include <functional>
#include <string>
#include <vector>

#include "article/article_line.h"
#include "article/article_reader.h"
#include "article/scramble_key.h"
#include "colours/settings.h"
#include "menu/menu_table.h"
#include "platform/dos_file.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "state/shared_variables.h"
#include "support/machine_fixture.h"
#include "support/program/program_test.h"

namespace {

using namespace testing_support;
using Bytes = std::vector<std::uint8_t>;

// Picture line p of a test picture: bytes 0 and 1 give its number (plus
// `salt`), the rest a pattern of it, so that every line is told apart.
std::uint8_t PatternByte(int line, int byte, int salt) {
  if (byte == 0) return static_cast<std::uint8_t>((line + salt) & 0xFF);
  if (byte == 1) return static_cast<std::uint8_t>((line + salt) >> 8);
  // The sum wraps to a byte, so lines may share values here; the first two bytes keep them
  // distinct.
  return static_cast<std::uint8_t>(line * 31 + byte * 7 + salt);
}

std::string PatternPicture(std::size_t bytes, int salt) {
  std::string picture(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i)
    picture[i] = static_cast<char>(PatternByte(static_cast<int>(i / 80 % 500), static_cast<int>(i % 80), salt));
  return picture;
}

void FillPictureBuffer(int salt) {
  const std::string picture = PatternPicture(40'000, salt);
  std::copy(picture.begin(), picture.end(), PictureBuffer.begin());
}

// The 16 KiB at B800:0000 (both CGA banks and the bytes between them).
Bytes CgaMemory() { return {pc::VideoMemoryAt(0xB8000), pc::VideoMemoryAt(0xB8000) + 0x4000}; }

Bytes ScanLine(const Bytes& cga, int y) {
  const std::size_t start = (y % 2 == 0 ? 0 : 0x2000) + 80 * static_cast<std::size_t>(y / 2);
  return {cga.begin() + static_cast<std::ptrdiff_t>(start), cga.begin() + static_cast<std::ptrdiff_t>(start + 80)};
}

// `line` must stay below 500, the number of whole lines in 40,000 bytes.
Bytes BufferLine(int line) { return {PictureBuffer.begin() + line * 80, PictureBuffer.begin() + line * 80 + 80}; }

// The scroll position s when every scan line y shows line y + s of
// PictureBuffer, else -1.
int ShownScroll(const Bytes& cga) {
  for (int s = 0; s <= 300; ++s) {
    int y = 0;
    while (y < 200 && ScanLine(cga, y) == BufferLine(y + s)) ++y;
    if (y == 200) return s;
  }
  return -1;
}

// Remembers, each time the program waits for a key, the video mode, the
// CGA memory (which holds the text page in text mode), the cursor and how
// many video writes had happened; `beforeWait` runs first.
class RecordingHost : public ListHost {
 public:
  void WaitForKey() override {
    // The argument is the index of this wait, counted from 0. The hook runs before anything is
    // recorded, so changes it makes are part of the record.
    if (beforeWait) beforeWait(static_cast<int>(modes.size()));
    modes.push_back(pc::VideoMode());
    screens.push_back(CgaMemory());
    // Recorded before the next key is handed over, so the difference between two neighbouring
    // entries is the drawing caused by the key between them.
    writes.push_back(pc::VideoMemoryWrites());
    cursorShown.push_back(pc::CursorVisible());
    ListHost::WaitForKey();
  }
  std::function<void(int wait)> beforeWait;
  std::vector<std::uint8_t> modes;
  std::vector<Bytes> screens;
  std::vector<std::uint64_t> writes;
  std::vector<bool> cursorShown;
};

// Row r (1-25) of a text page: 160 bytes of characters and attributes.
Bytes TextRow(const Bytes& page, int row) { return {page.begin() + (row - 1) * 160, page.begin() + row * 160}; }

// Round brackets choose the constructor that makes `times` copies of the key.
std::vector<pc::KeyStroke> Repeat(pc::KeyStroke key, int times) { return std::vector<pc::KeyStroke>(times, key); }

std::vector<pc::KeyStroke> Join(const std::vector<std::vector<pc::KeyStroke>>& parts) {
  std::vector<pc::KeyStroke> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

const pc::KeyStroke kPlus = Key('+');
const pc::KeyStroke kMinus = Key('-');

class PicturePageTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    UseRecorder();
    VideoKind = 1;
    Settings.MonoMode = 0;
    BuildDefaultScheme();
    AllocateBlankLine();
    FillPictureBuffer(0);
  }
  void UseRecorder() {
    // A fresh recorder drops old records, unused keys and any hook, so wait indexes start at 0
    // again.
    recorder = RecordingHost{};
    pc::SetHost(&recorder);
  }
  // Runs the page on `keys`; a page still open when they run out ends the
  // run, which is a failure here.
  void RunPage(const std::vector<pc::KeyStroke>& keys, std::int16_t TopLine = 1) {
    for (const pc::KeyStroke& key : keys) recorder.keys.push_back(key);
    // The page would otherwise take the whole test down when its keys run out; the outcome tells
    // whether it returned by itself.
    const pc::RunOutcome outcome = pc::RunToEnd([TopLine] {
      PicturePage(TopLine);
      return 0;
    });
    if (outcome.endedByHost) ADD_FAILURE() << "the page did not return on Space";
  }
  RecordingHost recorder;
};

TEST_F(PicturePageTest, BlitPictureCopiesLinesIntoTheBanksAndNothingElse) {
  for (const std::int16_t s : std::vector<std::int16_t>{0, 10, 120, 250}) {
    // AAh marks all 16 KiB, so a byte that the copy leaves alone can be told from one it writes.
    pc::FillBytes(0xB800, 0, 0xAA, 0x4000);
    BlitPicture(s);
    const Bytes cga = CgaMemory();
    EXPECT_EQ(ShownScroll(cga), s);
    // Scan line 199 is the last line of the odd bank, at BA00:1EF0.
    EXPECT_EQ(pc::PeekByte(0xBA00, 0x1EF0), PatternByte(199 + s, 0, 0)) << s;
    EXPECT_EQ(pc::PeekByte(0xB800, 0x1EF0), PatternByte(198 + s, 0, 0)) << s;
    // Bytes 8000 to 8191 of each bank are no scan line: untouched.
    for (std::size_t i = 8000; i < 0x2000; ++i) {
      ASSERT_EQ(cga[i], 0xAA) << "B800:" << i << " at " << s;
      ASSERT_EQ(cga[0x2000 + i], 0xAA) << "BA00:" << i << " at " << s;
    }
  }
}

TEST_F(PicturePageTest, EntrySwitchesToMode06AndShowsTheTopOfThePicture) {
  // Blitting leaves the 192 bytes after the 8000 picture bytes of a bank alone, so zeros there
  // afterwards can come only from the mode switch.
  pc::FillBytes(0xB800, 0, 0xAA, 0x4000);
  RunPage({kSpace});
  ASSERT_EQ(recorder.modes.size(), 1u);
  EXPECT_EQ(recorder.modes[0], 0x06);
  const Bytes& cga = recorder.screens[0];
  EXPECT_EQ(ShownScroll(cga), 0);
  EXPECT_EQ(ScanLine(cga, 0), BufferLine(0));
  EXPECT_EQ(ScanLine(cga, 199), BufferLine(199));
  EXPECT_EQ(Bytes(cga.begin() + 8000, cga.begin() + 0x2000), Bytes(192, 0)) << "the mode switch cleared the gap";
}

TEST_F(PicturePageTest, PlusAndMinusScrollInStepsOf10Between0And250) {
  struct Case {
    const char* name;
    std::vector<pc::KeyStroke> keys;  // Space follows
    int scroll;                       // shown before Space
    bool lastKeyDraws;
  };
  // The extended keys carry scan codes equal to the characters' codes. If 32 were taken for Space,
  // the page would close one wait early; if 45 were taken for '-', the scroll would fall from 10
  // to 0. The runs of 26 go one key past either end, where nothing may be redrawn.
  const Case cases[] = {
      {"+", {kPlus}, 10, true},
      {"+ x25", Repeat(kPlus, 25), 250, true},
      {"+ x26", Repeat(kPlus, 26), 250, false},
      {"- at 0", {kMinus}, 0, false},
      {"+ x25, - x25", Join({Repeat(kPlus, 25), Repeat(kMinus, 25)}), 0, true},
      {"+ x25, - x26", Join({Repeat(kPlus, 25), Repeat(kMinus, 26)}), 0, false},
      {"+ + -", {kPlus, kPlus, kMinus}, 10, true},
      {"Esc", {kEsc}, 0, false},
      {"+ Esc", {kPlus, kEsc}, 10, false},
      {"Enter", {kEnter}, 0, false},
      {"letter", {Key('a')}, 0, false},
      {"Down", {kPlus, kDown}, 10, false},
      {"Alt+D (scan code 32, Space's code)", {Ext(32)}, 0, false},
      {"scan code 43, the code of +", {Ext(43)}, 0, false},
      {"scan code 45, the code of -", {kPlus, Ext(45)}, 10, false},
  };
  for (const Case& c : cases) {
    UseRecorder();
    RunPage(Join({c.keys, {kSpace}}));
    const std::size_t waits = c.keys.size() + 1;
    ASSERT_EQ(recorder.modes.size(), waits) << c.name;
    EXPECT_EQ(recorder.modes.back(), 0x06) << c.name;
    EXPECT_EQ(ShownScroll(recorder.screens.back()), c.scroll) << c.name;
    // Compares the wait before the last key of the case with the wait for Space. Each case has at
    // least one key, so both entries exist.
    const bool drew = recorder.writes[waits - 1] != recorder.writes[waits - 2];
    EXPECT_EQ(drew, c.lastKeyDraws) << c.name;
    EXPECT_EQ(pc::VideoMode(), 0x03) << c.name;
  }
}

TEST_F(PicturePageTest, EveryStepShowsTheNextTenLines) {
  RunPage(Join({Repeat(kPlus, 25), Repeat(kMinus, 25), {kSpace}}));
  // One screen for each of the 50 scroll keys and one for Space. The peak is screen 25 at 250;
  // screen 26 is back at 240.
  ASSERT_EQ(recorder.screens.size(), 51u);
  for (int i = 0; i <= 50; ++i) {
    const int expected = i <= 25 ? 10 * i : 10 * (50 - i);
    EXPECT_EQ(ShownScroll(recorder.screens[i]), expected) << "after " << i << " keys";
  }
}

TEST_F(PicturePageTest, ASecondOpeningStartsAtTheTopAgain) {
  RunPage({kPlus, kPlus, kPlus, kSpace});
  // Clears the records of the first opening, so that screens[0] below belongs to the second.
  UseRecorder();
  RunPage({kSpace});
  EXPECT_EQ(ShownScroll(recorder.screens[0]), 0);
}

TEST_F(PicturePageTest, SpaceRestoresTheTextScreenWithTheTitleBarAlone) {
  // 4000 bytes are a whole text page of 80 x 25 cells. Text left over from before the picture
  // would show up as 'x' in the rows checked below.
  pc::FillBytes(0xB800, 0, 'x', 4000);
  RunPage({kPlus, kSpace});
  EXPECT_EQ(pc::VideoMode(), 0x03);
  EXPECT_FALSE(pc::CursorVisible());
  EXPECT_EQ(RowBytes(1), " Quorvantine VII." + std::string(63, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), Settings.ColourTable[TitleBarSlot]);
  EXPECT_EQ(RowBytes(25), std::string(80, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(25, column), 0x07) << column;
}

TEST_F(PicturePageTest, TheMonochromeAdapterStillGetsBothBanks) {
  UseAdapter(pc::Adapter::Monochrome);
  // Set again after the change of adapter, so that the recorder is the current host when the page
  // runs.
  UseRecorder();
  AllocateBlankLine();
  VideoKind = 2;
  RunPage({kPlus, kSpace});
  EXPECT_EQ(recorder.modes[0], 0x06);
  EXPECT_EQ(ShownScroll(recorder.screens[0]), 0);
  EXPECT_EQ(ShownScroll(recorder.screens[1]), 10);
  // The text page is read at B000h here, while the picture was checked at B800h.
  EXPECT_EQ(RowBytes(1, 1, 17, 0xB000), " Quorvantine VII.");
  EXPECT_FALSE(pc::CursorVisible());
}

// The picture page opened from the pager of an illustrated article.
class PictureFromPagerTest : public PicturePageTest {
 protected:
  static constexpr std::uint8_t kRow = 150;  // an empty row of the menu table
  void SetUp() override {
    PicturePageTest::SetUp();
    BuildMenuTable();
    MenuTable[kRow].title.Assign("Teszt");
    std::string text;
    for (int i = 1; i <= 60; ++i) {
      const std::string plain = "line " + std::to_string(i);
      // The article is stored with each line reversed and XORed with ScrambleKey, so that the
      // reader shows the plain text. The line ends are added afterwards and stay as they are.
      std::string stored(plain.rbegin(), plain.rend());
      for (char& c : stored) c = static_cast<char>(c ^ ScrambleKey);
      text += stored + "\r\n";
    }
    WriteFile("DAT/T.K1", text);
    WriteFile("DAT/T.K2", PatternPicture(40'000, 3));
    // The picture file uses salt 3 and the buffer is emptied, so the pattern can reach the screen
    // only by way of LoadPicture.
    PictureBuffer.fill(0);
  }
  void Read(const std::vector<pc::KeyStroke>& keys) {
    for (const pc::KeyStroke& key : keys) recorder.keys.push_back(key);
    // The picture must be in the buffer before the article opens, because the pager shows it from
    // there.
    LoadPicture("DAT\\T.K2");
    ReadArticle("DAT\\T.K1", kRow, true, true);
  }
};

TEST_F(PictureFromPagerTest, SpaceShowsThePictureAndComesBackToTheSamePage) {
  Read({kPgDn, kSpace, kPlus, kSpace, kEsc});
  ASSERT_EQ(recorder.modes.size(), 5u);
  const Bytes& before = recorder.screens[1];  // the page of line 21
  const Bytes& after = recorder.screens[4];
  EXPECT_EQ(recorder.modes[2], 0x06);
  EXPECT_EQ(ShownScroll(recorder.screens[2]), 0);
  // ShownScroll only compares the screen with the buffer, and an empty buffer would match at 0
  // too. Here the first byte must be 3, the salt of the file.
  EXPECT_EQ(ScanLine(recorder.screens[2], 0)[0], PatternByte(0, 0, 3)) << "the picture read from the file";
  EXPECT_EQ(ShownScroll(recorder.screens[3]), 10);
  EXPECT_EQ(recorder.modes[4], 0x03);
  EXPECT_FALSE(recorder.cursorShown[4]);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(TextRow(after, row), TextRow(before, row)) << "row " << row;
  EXPECT_EQ(before[160], 'l') << "row 2 shows a line";
  // Column 75 of row 1, two bytes per cell. It shows that the title was there before, so its
  // absence later is a real change.
  EXPECT_EQ(before[(75 - 1) * 2], 'T') << "the title was on row 1";
  std::string row1;
  for (int column = 0; column < 80; ++column) row1 += static_cast<char>(after[column * 2]);
  EXPECT_EQ(row1, " Quorvantine VII." + std::string(63, ' ')) << "the title bar alone";
  // 24 * 160 is the start of row 25, which must be blank in attribute 07h.
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(after[24 * 160 + column * 2], ' ') << column;
    EXPECT_EQ(after[24 * 160 + column * 2 + 1], 0x07) << column;
  }
}

TEST_F(PictureFromPagerTest, ASecondOpeningShowsTheSamePictureWithoutReadingTheFile) {
  recorder.beforeWait = [this](int wait) {
    // By the first wait the picture is already loaded, so any later attempt to read the file would
    // fail.
    if (wait == 0) std::filesystem::remove(folder / "DAT" / "T.K2");
  };
  // Waits 1 to 3 show the picture at 0, 10 and 20, wait 4 the text, wait 5 the second opening and
  // wait 6 the text again.
  Read({kSpace, kPlus, kPlus, kSpace, kSpace, kSpace, kEsc});
  ASSERT_EQ(recorder.modes.size(), 7u);
  EXPECT_EQ(ShownScroll(recorder.screens[3]), 20);
  EXPECT_EQ(recorder.modes[5], 0x06);
  EXPECT_EQ(ShownScroll(recorder.screens[5]), 0);
  // Compares all 16 KiB, so the bytes between the banks must match as well.
  EXPECT_EQ(recorder.screens[5], recorder.screens[1]);
  EXPECT_EQ(recorder.modes[6], 0x03);
}

class LoadPictureTest : public ProgramTest {
 protected:
};

TEST_F(LoadPictureTest, TheFileReplacesOnlyTheBytesItHas) {
  struct Case {
    int fileBytes;  // -1: no file
    int replaced;   // leading bytes of the buffer that come from the file
  };
  // 100 bytes end in the middle of a line, 39,920 are one line short of a full buffer, and 40,080
  // are one line too many, of which the surplus must be ignored.
  const Case cases[] = {{-1, 0}, {0, 0}, {80, 80}, {100, 100}, {39'920, 39'920}, {40'000, 40'000}, {40'080, 40'000}};
  const std::string previous = PatternPicture(40'000, 0);
  for (const Case& c : cases) {
    // Removes the file of the case before, which matters when a case has no file or a shorter one.
    std::filesystem::remove_all(folder / "DAT");
    const std::string file = PatternPicture(c.fileBytes < 0 ? 0 : static_cast<std::size_t>(c.fileBytes), 7);
    if (c.fileBytes >= 0) WriteFile("DAT/KEPES.K2", file);
    FillPictureBuffer(0);
    // The file was written in upper case, so this also checks that DOS names match in either case.
    LoadPicture("dat\\kepes.k2");
    EXPECT_EQ(pc::IoResult(), pc::kNoError) << "no error left behind for the next file operation";
    for (int i = 0; i < 40'000; ++i) {
      // `replaced` does not exceed the file's size, so file[i] stays in range.
      const char expected = i < c.replaced ? file[i] : previous[i];
      ASSERT_EQ(static_cast<char>(PictureBuffer[i]), expected) << "file of " << c.fileBytes << " bytes, byte " << i;
    }
  }
}

TEST_F(LoadPictureTest, AnEightyByteFileChangesOnlyLineZeroOfTheShownPicture) {
  FillPictureBuffer(0);
  WriteFile("P2", PatternPicture(80, 7));
  LoadPicture("P2");
  BlitPicture(0);
  const Bytes cga = CgaMemory();
  EXPECT_EQ(ScanLine(cga, 0)[0], PatternByte(0, 0, 7));
  for (int y = 1; y < 200; ++y) EXPECT_EQ(ScanLine(cga, y)[0], PatternByte(y, 0, 0)) << y;
}

}  // namespace

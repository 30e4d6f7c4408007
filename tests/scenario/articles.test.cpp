// Every article, story and adventure row of the menus through the headless
// host, in both builds: the pages shown, the printout, the menu afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/command_run.h"
#include "support/iconv_cwi2.h"
#include "support/reader_run.h"

namespace {

using namespace testing_support;

const std::filesystem::path kIssueSources = std::filesystem::path(TEST_SOURCE_DIR) / ".." / "issue";

struct ArticleRow {
  const char* file;  // under the issue folder, as the menu row names it
  int mainPosition;  // position in the main menu (full build)
  int subPosition;   // position in its submenu, 0 for a main-menu row
  bool printable;    // action 1 prints; action 12 (stories) rings the bell
};

// The positions of the rows in the built-in menu tree.
const ArticleRow kRows[] = {
    {"DAT/BEVEZET.DAT", 1, 0, true},    {"DAT/CREDITS.DAT", 2, 0, true},   {"DAT/TAPVERS.DAT", 5, 0, true},
    {"DAT/AD&D.DAT", 7, 0, true},       {"DAT/NOV1.DAT", 3, 1, false},     {"DAT/NOV2.DAT", 3, 2, false},
    {"DAT/NOV3.DAT", 3, 3, false},      {"DAT/NOV4.DAT", 3, 4, false},     {"DAT/NOV5.DAT", 3, 5, false},
    {"DAT/NOV6.DAT", 3, 6, false},      {"DAT/NOV7.DAT", 3, 7, false},     {"KALAND/TORTENET.KAL", 6, 1, true},
    {"KALAND/KALAND.KAL", 6, 2, true},  {"KALAND/UNDEAD.KAL", 6, 3, true}, {"KALAND/LICHTALK.KAL", 6, 4, true},
    {"KALAND/MAPINFO.KAL", 6, 5, true}, {"DAT/KONYV.DAT", 8, 1, true},     {"DAT/CARDS.DAT", 8, 2, true},
    {"DAT/ADWEL.DAT", 8, 3, true},      {"DAT/LEVROV.DAT", 8, 4, true},    {"DAT/SZENTES.DAT", 8, 5, true},
    {"DAT/MAGUSBCS.DAT", 8, 6, true},
};

std::string Downs(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "Down ";
  return keys;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line of UTF-8 glyphs padded with blanks to 80 characters.
std::string Padded(const std::string& line) {
  std::size_t characters = 0;
  for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return line + std::string(characters < 80 ? 80 - characters : 0, ' ');
}

// The C library's converter, independent of the program's code page table.
std::string Utf8ToCwi2(const std::string& text) {
  return testing_support::IconvUtf8ToCwi2(text).value_or("not convertible");
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Rows 2 to 24 of a snapshot show the article from line `topLine`.
void ExpectPage(const ReaderRun& run, const std::string& snapshot, const std::vector<std::string>& lines,
                std::size_t topLine) {
  for (int row = 2; row <= 24; ++row) {
    const std::size_t index = topLine - 1 + static_cast<std::size_t>(row - 2);
    const std::string expected = Padded(index < lines.size() ? lines[index] : "");
    ASSERT_EQ(run.Row(snapshot, row), expected) << snapshot << ", row " << row;
  }
}

struct BuildAndRow {
  bool full;
  ArticleRow row;
};

void PrintTo(const BuildAndRow& value, std::ostream* out) {
  *out << (value.full ? "reader " : "reader_text ") << value.row.file;
}

class EveryArticleRow : public ::testing::TestWithParam<BuildAndRow> {};

// Main menu, the row, a snapshot, PgDn, a snapshot, "P", Esc, a snapshot.
TEST_P(EveryArticleRow, OpensPagesPrintsAndReturnsToAFreshMenu) {
  const auto& [full, row] = GetParam();
  const std::filesystem::path source = kIssueSources / (std::string(row.file) + ".txt");
  ASSERT_TRUE(std::filesystem::exists(source)) << source;
  const auto folder =
      MakeRunFolder(std::string(full ? "full-" : "text-") + std::filesystem::path(row.file).stem().string(), true);
  // The text build has no "Art gallery" row (position 4).
  const int mainPosition = !full && row.mainPosition > 4 ? row.mainPosition - 1 : row.mainPosition;
  // Submenu rows: the first row's article is opened and left once, so that
  // the submenu stands on a fresh frame as it will after the row's article.
  // The full build shows the start-up logo first: any key leaves it.
  std::string keys = std::string(full ? "Space " : "") + Downs(mainPosition - 1);
  if (row.subPosition > 0) keys += "Enter Enter Esc " + Downs(row.subPosition - 1);
  keys += "@before Enter @page1 PgDn @page2 'P' Esc @after Esc";
  if (row.subPosition > 0) keys += " Esc";
  const ReaderRun run = RunReader(full ? READER_BINARY : READER_TEXT_BINARY, folder, keys, {"S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;

  const std::vector<std::string> lines =
      Lines(testing_support::RunIssueTool({"unpack", (folder / row.file).string()}).out);
  ASSERT_FALSE(lines.empty());
  ExpectPage(run, "page1", lines, 1);
  const std::size_t lastTop = lines.size() > 22 ? lines.size() - 22 : 1;
  ExpectPage(run, "page2", lines, std::min<std::size_t>(21, lastTop));

  const std::string printed = ReadWholeFile(folder / "LPT1.PRN");
  if (row.printable) {
    EXPECT_EQ(printed, WithCrLf(Utf8ToCwi2(ReadWholeFile(source)))) << "the printout is the source text in CWI-2";
    EXPECT_NE(run.State("after").find("\"bells\": 0"), std::string::npos);
  } else {
    EXPECT_EQ(printed, "");
    EXPECT_NE(run.State("after").find("\"bells\": 1"), std::string::npos) << run.State("after");
  }
  EXPECT_EQ(run.Screen("after"), run.Screen("before")) << "the menu on a fresh frame, the row highlighted";
  EXPECT_EQ(run.Text("after"), run.Text("before"));
}

std::vector<BuildAndRow> AllRows() {
  std::vector<BuildAndRow> all;
  for (const bool full : {true, false})
    for (const ArticleRow& row : kRows) all.push_back({full, row});
  return all;
}

std::string RowName(const ::testing::TestParamInfo<BuildAndRow>& info) {
  std::string name = std::string(info.param.full ? "reader_" : "reader_text_") + info.param.row.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, EveryArticleRow, ::testing::ValuesIn(AllRows()), RowName);

TEST(ArticleScenario, ControlCodesInAFileShowAsGlyphs) {
  const auto folder = MakeRunFolder("control-codes", true);
  // Plain ESC [ 2 J, BEL, backspace and DEL, stored scrambled.
  const std::string plain = "\x1B[2J\x07\x08\x7F";
  std::string stored(plain.rbegin(), plain.rend());
  for (char& c : stored) c = static_cast<char>(c ^ 6);
  {
    std::FILE* file = std::fopen((folder / "DAT" / "BEVEZET.DAT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(stored.data(), 1, stored.size(), file);
    std::fclose(file);
  }
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "Enter @page Esc Esc", {"S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.Row("page", 2), Padded("←[2J•◘⌂"));
  const std::string text = run.Text("page");
  for (const char c : text) ASSERT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F);
  EXPECT_NE(run.State("page").find("\"bells\": 0"), std::string::npos);
}

TEST(ArticleScenario, MissingFileShowsAnEmptyPage) {
  const auto folder = MakeRunFolder("missing", true);
  std::filesystem::remove(folder / "DAT" / "CREDITS.DAT");
  const ReaderRun run = RunReader(READER_BINARY, folder, "Space Down Enter @page 'P' Esc Esc", {"S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.Row("page", 1), " Quorvantine VII." + std::string(35, ' ') + "Mi, azaz a készítők névsora ");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row("page", row), std::string(80, ' ')) << row;
  EXPECT_EQ(ReadWholeFile(folder / "LPT1.PRN"), "\r\n");
}

TEST(ArticleScenario, PrinterOptionNamesTheFileThatIsAppendedTo) {
  const auto folder = MakeRunFolder("printer-option", true);
  const std::filesystem::path printer = folder / "printout.bin";
  {
    std::FILE* file = std::fopen(printer.c_str(), "wb");
    std::fputs("before\r\n", file);
    std::fclose(file);
  }
  const ReaderRun run =
      RunReader(READER_TEXT_BINARY, folder, "Enter 'p' Esc Esc", {"--printer=" + printer.string(), "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string source = ReadWholeFile(kIssueSources / "DAT" / "BEVEZET.DAT.txt");
  EXPECT_EQ(ReadWholeFile(printer), "before\r\n" + WithCrLf(Utf8ToCwi2(source)));
  EXPECT_FALSE(std::filesystem::exists(folder / "LPT1.PRN"));
}

}  // namespace

/*
 * Checks the CWI-2 chart in both directions, code to glyph and character to code, along with the
 * UTF-8 decoder and the texts converted at compile time. The C library's conversion serves as a
 * second opinion, so an error in the chart cannot confirm itself. Codes where the two tables
 * differ are skipped there and pinned by hand in the next test.
 */
#include "code_page/cwi2.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page/cwi2_text.h"
#include "support/iconv_cwi2.h"

namespace {

// The C library's CWI-2 table as the independent reference.
std::string IconvCwi2ToUtf8(std::uint8_t code) {
  return testing_support::IconvCwi2ToUtf8(std::string(1, static_cast<char>(code))).value_or("?");
}

TEST(CodePage, PrintableCodesMatchTheLibraryCwi2Table) {
  for (int code = 32; code <= 254; ++code) {
    if (code == 127) continue;   // the PC's house glyph
    if (code == 0x9F) continue;  // unassigned in the library's table: the PC's glyph
    EXPECT_EQ(cwi2::GlyphUtf8(static_cast<std::uint8_t>(code)), IconvCwi2ToUtf8(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
}

TEST(CodePage, ControlCodesShowAsPictureCharacters) {
  const struct {
    std::uint8_t code;
    const char* glyph;
  } cases[] = {{0, " "},  {1, "☺"},  {7, "•"},   {10, "◙"},   {13, "♪"}, {26, "→"},
               {27, "←"}, {31, "▼"}, {127, "⌂"}, {0x9F, "ƒ"}, {255, " "}};
  for (const auto& c : cases) EXPECT_EQ(cwi2::GlyphUtf8(c.code), c.glyph) << int{c.code};
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = cwi2::GlyphUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(glyph.empty());
    // The cast matters where char is signed: the bytes of a multi-byte glyph would be negative and
    // count as below 0x20.
    for (const char byte : glyph) EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << code;
  }
}

TEST(CodePage, HungarianLettersHaveTheirStandardCodes) {
  // 152 is Ű and 167 is Ő in the standard table.
  const struct {
    char32_t letter;
    std::uint8_t code;
  } cases[] = {{U'ő', 0x93}, {U'ű', 0x96}, {U'Ű', 152}, {U'Ő', 167}, {U'Í', 141}, {U'á', 0xA0}};
  for (const auto& c : cases) {
    // CodeOf returns an optional; an empty one compares unequal to the code, so a missing letter
    // fails here without being dereferenced.
    EXPECT_EQ(cwi2::CodeOf(c.letter), c.code);
    EXPECT_EQ(cwi2::Glyph(c.code), c.letter);
  }
  EXPECT_FALSE(cwi2::CodeOf(U'€').has_value());
}

TEST(CodePage, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 255; ++code) {
    if (code == 7) continue;  // the bullet is FAh's glyph too, and leads there
    EXPECT_EQ(cwi2::CodeOf(cwi2::Glyph(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(cwi2::CodeOf(U'•'), 0xFA);
}

TEST(CodePage, AsciiLookUpAgreesWithTheChartSearch) {
  // The table made when compiling for ASCII, and the search beyond it.
  for (char32_t unicode = 0; unicode < 0x180; ++unicode)
    EXPECT_EQ(cwi2::CodeOf(unicode), cwi2::detail::SearchCodeOf(unicode)) << static_cast<unsigned>(unicode);
  EXPECT_EQ(cwi2::CodeOf(U'A'), 65);
  // The search goes by glyph, not by byte value: code 9 exists, but no glyph is U+0009.
  EXPECT_FALSE(cwi2::CodeOf(U'\t').has_value());
}

TEST(CodePage, Utf8DecodingRejectsBrokenSequences) {
  const struct {
    std::string text;
    char32_t first;
    std::size_t length;
  } cases[] = {{"a", U'a', 1},       {"ő", U'ő', 2},      {"╬", U'╬', 3},         {"\xC5", 0xFFFD, 1},
               {"\xC5x", 0xFFFD, 1}, {"\xFF", 0xFFFD, 1}, {"\xE2\x95", 0xFFFD, 1}};
  // A broken sequence yields U+FFFD and moves on one byte, however many looked valid: "\xC5x"
  // leaves the x to be decoded next.
  for (const auto& c : cases) {
    std::size_t position = 0;
    EXPECT_EQ(cwi2::NextUtf8(c.text, position), c.first) << c.text;
    EXPECT_EQ(position, c.length) << c.text;
  }
}

// The program's texts are turned into CWI-2 when compiling, by the same chart.
constexpr Cwi2Literal kHungarianLetters = Cwi2("áéíóöőúüű ÁÉÍÓÖŐÚÜŰ");
// Counts CWI-2 bytes: 9 small letters, a blank and 9 capitals. The same text takes 37 bytes in
// UTF-8.
static_assert(kHungarianLetters.length == 19);
// CR and LF pass through as bytes, although CodeOf finds characters by their glyphs.
static_assert(Cwi2("\r\nő").View() == "\r\n\x93");

TEST(Cwi2Text, CompiledTextsMatchTheLibraryCwi2Table) {
  const struct {
    Cwi2Literal text;
    const char* utf8;
  } cases[] = {
      {kHungarianLetters, "áéíóöőúüű ÁÉÍÓÖŐÚÜŰ"},
      {Cwi2("Mono vagy Színes mód?"), "Mono vagy Színes mód?"},
      {Cwi2("Tóth Enikő: Az utolsó őrszem"), "Tóth Enikő: Az utolsó őrszem"},
  };
  for (const auto& c : cases) {
    std::string decoded;
    for (const char byte : c.text.View()) decoded += IconvCwi2ToUtf8(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(decoded, c.utf8);
  }
}

}  // namespace

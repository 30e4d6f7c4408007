#include "hosts/common/screen_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using Page = std::array<std::uint8_t, 4000>;

// A page of blanks in `attribute`.
Page Blank(std::uint8_t attribute = 0x07) {
  Page page{};
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    page[cell * 2] = ' ';
    page[cell * 2 + 1] = attribute;
  }
  return page;
}

// Puts CWI-2 `bytes` at row, column, each cell in `attribute`.
void Put(Page& page, int row, int column, const std::string& bytes, std::uint8_t attribute = 0x07) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = (static_cast<std::size_t>(row) * 80 + column + i) * 2;
    page[at] = static_cast<std::uint8_t>(bytes[i]);
    page[at + 1] = attribute;
  }
}

TEST(ScreenReading, RowsReadAsUnicodeWithoutFrames) {
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"\xBA  Cikkek  \xBA", "Cikkek"},                   // frame lines left out, blanks trimmed
      {"\xA0rv\xA1zt\x96r\x93", "árvíztűrő"},             // CWI-2 letters
      {"Egy   k\x82t\xC4\xC4h\xA0rom", "Egy két három"},  // a run of blanks, a line between words
      {"\x10 Tov\xA0\x62\x62 \x11", "Tovább"},            // the arrows' pictures of control codes
      {"\xDB\xDB\xB0\xB1", ""},                           // blocks and shades only
  };
  for (const auto& test : cases) {
    Page page = Blank();
    Put(page, 3, 10, test.bytes);
    EXPECT_EQ(hosts::RowText(page.data() + 3 * 160), test.text) << test.text;
  }
}

TEST(ScreenReading, NewsAreTheRowsThatChangedOrGainedTheBar) {
  hosts::ScreenReading reading;
  hosts::ReadScreen read;
  Page page = Blank(0x17);
  Put(page, 2, 5, "Bevezet\x93", 0x17);
  Put(page, 3, 5, "Cikkek", 0x17);
  Put(page, 4, 5, "Ende", 0x17);
  Put(page, 2, 5, "Bevezet\x93", 0x71);  // the bar on row 2
  ASSERT_TRUE(reading.Read(page.data(), read));
  EXPECT_EQ(read.rows[2], "Bevezető");
  EXPECT_EQ(read.news.to_string(), std::string(20, '0') + "11100");  // every row with text, at first

  EXPECT_FALSE(reading.Read(page.data(), read));  // nothing changed

  // The bar moves down: the row it left is no news, the row it reached is.
  Put(page, 2, 5, "Bevezet\x93", 0x17);
  Put(page, 3, 5, "Cikkek", 0x71);
  ASSERT_TRUE(reading.Read(page.data(), read));
  EXPECT_EQ(read.news.to_string(), std::string(21, '0') + "1000");

  // A new text on row 10 is news, whatever its colours.
  Put(page, 10, 0, "Els\x93 sor", 0x17);
  ASSERT_TRUE(reading.Read(page.data(), read));
  EXPECT_EQ(read.news.to_string(), std::string(14, '0') + "1" + std::string(10, '0'));

  reading.Forget();
  ASSERT_TRUE(reading.Read(page.data(), read));
  EXPECT_EQ(read.news.count(), 4U);
}

TEST(ScreenReading, ABackdropRepeatedBehindAMenuIsLeftOut) {
  Page page = Blank(0x03);
  const std::string pattern = "Magazin VI.  ";
  for (std::size_t cell = 0; cell < 2000; ++cell)
    page[cell * 2] = static_cast<std::uint8_t>(pattern[cell % pattern.size()]);
  Put(page, 0, 30, "   Magazin VI.   ", 0x1E);  // the title, in colours of its own
  Put(page, 10, 30, "\xBA Bevezet\x93   \xBA", 0x1A);
  hosts::ScreenReading reading;
  hosts::ReadScreen read;
  ASSERT_TRUE(reading.Read(page.data(), read));
  EXPECT_EQ(read.rows[0], "Magazin VI.");
  EXPECT_EQ(read.rows[5], "");
  EXPECT_EQ(read.rows[10], "Bevezető");
  EXPECT_EQ(read.news.count(), 2U);
}

}  // namespace

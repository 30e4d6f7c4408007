#include "render/text_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

TEST(TextPage, ShowsTwentyFiveLinesOfGlyphs) {
  std::uint8_t cells[4000] = {};
  cells[0] = 0x1B;  // ESC shows as its glyph, never as a control byte
  cells[2] = 0x93;
  const std::string text = render::TextPageAsUtf8(cells);
  EXPECT_EQ(text.substr(0, 5), "←ő");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

}  // namespace

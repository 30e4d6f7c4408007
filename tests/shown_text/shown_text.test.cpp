// The filter of text from outside on its way to stderr or a terminal: no
// control reaches the display, in UTF-8 and in 8-bit character sets, and
// what the set has is written as the C library's iconv writes it.
#include "shown_text/shown_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The C library's conversion of the whole text at once.
std::string Iconv(const std::string& text, const char* from, const char* to) {
  const iconv_t conversion = iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return "(no conversion)";
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(conversion, &in, &inLeft, &at, &outLeft);
  iconv_close(conversion);
  if (done == static_cast<std::size_t>(-1)) return "(iconv failed)";
  out.resize(out.size() - outLeft);
  return out;
}

struct Case {
  std::string text;
  std::string codeset;
  std::string shown;
};

TEST(ShownText, ControlsAndStrayBytesBecomeEscapes) {
  const Case cases[] = {
      {"Első cikk", "UTF-8", "Első cikk"},
      {"DAT\\BEVEZET.DAT", "UTF-8", "DAT\\BEVEZET.DAT"},
      {"\x1b]2;pwned\x07", "UTF-8", "\\x1b]2;pwned\\x07"},
      {"\xc2\x9d"
       "52;c;ZWNobyBwd25lZA==\xc2\x9c",
       "UTF-8", "\\x9d52;c;ZWNobyBwd25lZA==\\x9c"},
      {"a\nb\rc\x7f", "UTF-8", "a\\x0ab\\x0dc\\x7f"},
      {"\x9b"
       "31m",
       "UTF-8", "\\x9b31m"},                         // a C1 byte that is no UTF-8
      {"\xc0\xaf", "UTF-8", "\\xc0\\xaf"},           // an overlong slash
      {"\xed\xa0\x80", "UTF-8", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xe2\x80\xae"
       "cod.exe",
       "UTF-8", "\\u202ecod.exe"},               // right-to-left override
      {"x\xe2\x80\x8by", "UTF-8", "x\\u200by"},  // zero-width space
      {"\xc2\x9d", "ISO-8859-2", "\\x9d"},
      {"\xc4\x9b", "ISO-8859-1", "\\u011b"},  // ě: C4 9B would be a CSI there
      {"\xe2\x80\xa6 and 3 more", "ANSI_X3.4-1968", "... and 3 more"},
      {"♀", "ANSI_X3.4-1968", "\\u2640"},
      {"\xf0\x9f\x98\x80", "ISO-8859-2", "\\U0001f600"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_text::Shown(c.text, c.codeset), c.shown) << c.text << " in " << c.codeset;
}

// Every character of the Basic Multilingual Plane and every single byte:
// nothing that leaves the filter is a control of the set it is written in.
TEST(ShownText, NothingLeavesAsAControl) {
  for (const char* codeset : {"UTF-8", "ISO-8859-2", "ISO-8859-1", "ANSI_X3.4-1968"}) {
    const bool utf8 = std::string(codeset) == "UTF-8";
    auto check = [&](const std::string& input) {
      const std::string out = shown_text::Shown(input, codeset);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << codeset << ": " << input;
        if (!utf8) {
          ASSERT_FALSE(byte >= 0x80 && byte < 0xA0) << codeset << ": " << input;
        }
        // In UTF-8 a C1 control is C2 80 to C2 9F.
        if (utf8 && byte == 0xC2 && i + 1 < out.size()) {
          ASSERT_GE(static_cast<unsigned char>(out[i + 1]), 0xA0) << input;
        }
      }
    };
    for (int byte = 0; byte < 256; ++byte) check(std::string(1, static_cast<char>(byte)));
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      std::string utf8Text;
      if (c < 0x80) {
        utf8Text += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8Text += static_cast<char>(0xC0 | (c >> 6));
        utf8Text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8Text += static_cast<char>(0xE0 | (c >> 12));
        utf8Text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8Text += static_cast<char>(0x80 | (c & 0x3F));
      }
      check(utf8Text);
    }
  }
}

// The Hungarian letters in ISO-8859-2 are the bytes iconv gives them.
TEST(ShownText, EightBitSetsGetIconvsBytes) {
  const std::string letters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";
  EXPECT_EQ(shown_text::Shown(letters, "ISO-8859-2"), Iconv(letters, "UTF-8", "ISO-8859-2"));
}

}  // namespace

// The code page's glyphs in the terminal's own character set, against the C
// library's iconv: the letters a set has go out as iconv writes them, the
// rest through the line drawing set or a plain stand-in, and never a control
// byte.
#include "hosts/terminal/terminal_charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "code_page/cwi2.h"
#include "hosts/terminal/terminal_codes.h"

namespace {

// xterm's pairs: every VT100 line drawing character as itself.
constexpr const char* kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// The glyph of `code` in `codeset` by iconv, when the set has it.
std::optional<std::string> IconvGlyph(const char* codeset, std::uint8_t code) {
  iconv_t cd = iconv_open(codeset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(cwi2::GlyphUtf8(code));
  std::string out(16, '\0');
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || result > 0) return std::nullopt;  // failed, or approximated
  out.resize(out.size() - outLeft);
  return out;
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0); }

TEST(TerminalCharset, Utf8TerminalsGetTheGlyphsAsTheyAre) {
  for (const char* codeset : {"UTF-8", "utf8", "UTF8"}) {
    const hosts::TerminalCharset charset(codeset, kXtermAcsc);
    ASSERT_TRUE(charset.Utf8()) << codeset;
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(charset.Glyph(static_cast<std::uint8_t>(code)).bytes, cwi2::GlyphUtf8(static_cast<std::uint8_t>(code)));
      EXPECT_FALSE(charset.Glyph(static_cast<std::uint8_t>(code)).alternate);
    }
  }
}

// Each 8-bit set: a glyph iconv has goes out as iconv writes it (unless
// that would be a C1 control); one it lacks comes from the line drawing set
// or is plain ASCII; and no glyph is ever a control byte.
TEST(TerminalCharset, EightBitSetsGetTheirOwnLettersAndStandInsForTheRest) {
  struct Case {
    const char* codeset;
    int lettersExpected;  // Hungarian letters the set has
  };
  const Case cases[] = {{"ISO-8859-2", 18}, {"ISO-8859-1", 14}, {"CP1250", 18}, {"KOI8-R", 0}, {"ANSI_X3.4-1968", 0}};
  const std::string hungarian = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    const hosts::TerminalCharset charset(c.codeset, kXtermAcsc);
    ASSERT_FALSE(charset.Utf8());
    for (int value = 0; value < 256; ++value) {
      const auto code = static_cast<std::uint8_t>(value);
      SCOPED_TRACE("code " + std::to_string(value));
      const hosts::TerminalGlyph& glyph = charset.Glyph(code);
      ASSERT_FALSE(glyph.bytes.empty());
      for (const char byte : glyph.bytes) ASSERT_FALSE(IsControl(static_cast<unsigned char>(byte)));
      const std::optional<std::string> reference = IconvGlyph(c.codeset, code);
      const bool usable = reference && !reference->empty() &&
                          std::none_of(reference->begin(), reference->end(),
                                       [](char byte) { return IsControl(static_cast<unsigned char>(byte)); });
      if (usable) {
        ASSERT_EQ(glyph.bytes, *reference);
        ASSERT_FALSE(glyph.alternate);
      } else if (glyph.alternate) {
        ASSERT_NE(hosts::LineDrawingStandIn(code), '\0');
        ASSERT_EQ(glyph.bytes, std::string(1, hosts::LineDrawingStandIn(code)));
      } else {
        ASSERT_EQ(glyph.bytes.size(), 1u);
        ASSERT_LT(static_cast<unsigned char>(glyph.bytes[0]), 0x7F);
      }
    }
    int letters = 0;
    for (std::size_t at = 0; at < hungarian.size();) {
      const std::optional<std::uint8_t> code = cwi2::CodeOf(cwi2::NextUtf8(hungarian, at));
      ASSERT_TRUE(code);
      letters +=
          charset.Glyph(*code).bytes.size() == 1 && static_cast<unsigned char>(charset.Glyph(*code).bytes[0]) >= 0xA0;
    }
    EXPECT_EQ(letters, c.lettersExpected);
  }
}

// Box, shade and block glyphs: from the alternate set where the terminal's
// acsc has their character, else plain ASCII.
TEST(TerminalCharset, LinesComeFromTheTerminalsLineDrawingSet) {
  struct Case {
    std::uint8_t code;
    const char* acsc;
    bool alternate;
    char shown;
  };
  const Case cases[] = {
      {0xC9, kXtermAcsc, true, 'l'},                            // ╔ as ┌
      {0xCD, kXtermAcsc, true, 'q'},                            // ═ as ─
      {0xBA, kXtermAcsc, true, 'x'},                            // ║ as │
      {0xB1, kXtermAcsc, true, 'a'},                            // ▒ as the checker board
      {0xDB, kXtermAcsc, false, '#'},                           // █: xterm's acsc has no block
      {0xDB, "00", true, '0'},        {0xC9, "lL", true, 'L'},  // the terminal's own character for the corner
      {0xC9, "", false, '+'},                                   // no line drawing set at all
      {0xCD, "", false, '='},         {0xB3, "", false, '|'},  {0x93, "", false, 'o'},  // ő in plain ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " acsc " + c.acsc);
    const hosts::TerminalCharset charset("ANSI_X3.4-1968", c.acsc);
    EXPECT_EQ(charset.Glyph(c.code).alternate, c.alternate);
    EXPECT_EQ(charset.Glyph(c.code).bytes, std::string(1, c.shown));
  }
}

TEST(TerminalCharset, HostTextIsWrittenInTheTerminalsSet) {
  const hosts::TerminalCharset latin2("ISO-8859-2", kXtermAcsc);
  EXPECT_EQ(latin2.Text("80×25 ő"),
            "80\xD7"
            "25 \xF5");
  const hosts::TerminalCharset ascii("ANSI_X3.4-1968", kXtermAcsc);
  EXPECT_EQ(ascii.Text("80×25 ő ↑ ★"), "80x25 o ^ ?");
}

// A terminal without colours: the attributes of a monochrome display.
TEST(TerminalCharset, MonochromeAttributesOfCellLooks) {
  struct Case {
    std::uint8_t attribute;
    bool bold, underline, reverse, blink, invisible;
  };
  const Case cases[] = {
      {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
      {0x01, false, true, false, false, false},  {0x09, true, true, false, false, false},
      {0x70, false, false, true, false, false},  {0x87, false, false, false, true, false},
      {0x00, false, false, false, false, true},  {0x08, false, false, false, false, true},
      {0x52, false, false, true, false, false},  // the colour scheme's selection bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("attribute " + std::to_string(c.attribute));
    const hosts::MonochromeAttributes a =
        hosts::MonochromeAttributesOf(render::LookOfAttribute(c.attribute, render::BlinkMode::Blink, false));
    EXPECT_EQ(a, (hosts::MonochromeAttributes{c.bold, c.underline, c.reverse, c.blink, c.invisible}));
  }
}

}  // namespace

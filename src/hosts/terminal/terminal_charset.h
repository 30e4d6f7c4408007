// The glyphs of the 256 code page codes in the terminal's own character set
// (the locale's): UTF-8 as they are; in an 8-bit set through iconv for the
// letters it has, box, shade and block characters from the terminal's
// alternate character set (terminfo's acsc, as curses draws its ACS_*
// characters), and a plain ASCII stand-in for the rest.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

struct TerminalGlyph {
  std::string bytes;       // never a control byte
  bool alternate = false;  // drawn in the alternate character set
};

class TerminalCharset {
 public:
  // `codeset`: nl_langinfo(CODESET); `acsc`: the terminal's pairs of line
  // drawing characters (empty: it has none, or no way to switch to them).
  TerminalCharset(std::string_view codeset, std::string_view acsc);
  ~TerminalCharset();
  TerminalCharset(const TerminalCharset&) = delete;
  TerminalCharset& operator=(const TerminalCharset&) = delete;

  bool Utf8() const { return utf8_; }
  const TerminalGlyph& Glyph(std::uint8_t code) const { return glyphs_[code]; }
  // Host text (UTF-8) in the terminal's set; what it lacks becomes a plain
  // stand-in.
  std::string Text(std::string_view utf8) const;
  // The character a byte of an 8-bit set stands for; nothing for a byte
  // the set has no character at.
  std::optional<char32_t> CharacterOfByte(unsigned char byte) const;

 private:
  bool utf8_;
  std::string codeset_;
  // The conversions to the terminal's 8-bit set and back, opened once;
  // (iconv_t)-1 when not open (a UTF-8 terminal needs none).
  iconv_t to_ = reinterpret_cast<iconv_t>(-1);
  iconv_t back_ = reinterpret_cast<iconv_t>(-1);
  std::array<TerminalGlyph, 256> glyphs_;
};

// The stand-ins: the ASCII character that shows code `code` when the
// terminal has neither its glyph nor a line drawing character for it, and
// the line drawing character (the VT100's name, as in acsc) that stands for
// it, or 0.
char AsciiStandIn(std::uint8_t code);
char LineDrawingStandIn(std::uint8_t code);

// True when the locale's codeset names UTF-8.
bool IsUtf8Codeset(std::string_view codeset);

}  // namespace hosts

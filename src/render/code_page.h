// The CWI-2 code page (the Hungarian PC code page) as the PC draws it: every
// code 0-255 has a glyph, the control codes 1-31 and 127 their picture
// characters, 0 and 255 a blank. Hosts never send a code's byte itself to a
// display, only its glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace render {

// The glyph of a code as Unicode, and as UTF-8.
char32_t Cwi2Glyph(std::uint8_t code);
std::string_view Cwi2GlyphUtf8(std::uint8_t code);

// The CWI-2 code whose glyph is `unicode`; for the characters that have a
// code of their own (printable ASCII, letters, signs, box drawing...) and the
// picture characters of the control codes.
std::optional<std::uint8_t> Cwi2CodeOf(char32_t unicode);

// Decodes one UTF-8 character from `text` at `position`, moving past it;
// an invalid byte gives U+FFFD and moves one byte on.
char32_t NextUtf8(std::string_view text, std::size_t& position);
void AppendUtf8(std::string& out, char32_t unicode);

}  // namespace render

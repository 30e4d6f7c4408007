// What a text page shows, as text: 25 lines of 80 glyphs in UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace render {

// `cells` is the 4000-byte page: character, attribute, row after row.
std::string TextPageAsUtf8(const std::uint8_t* cells);

}  // namespace render

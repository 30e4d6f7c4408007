// Glyphs read straight from a PSF console font file (gzip or plain), as an
// independent reference for the pixels the renderer draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace testing_support {

using Glyph16 = std::array<std::uint8_t, 16>;

// Glyph `index` of an 8x16 PSF1 font; nothing when the file cannot be read.
std::optional<Glyph16> ConsoleFontGlyph(const std::string& path, int index);

}  // namespace testing_support

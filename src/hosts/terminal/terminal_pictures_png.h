// Pictures as PNG files for the kitty and iTerm2 graphics protocols: the
// PC's frame at its own size with its palette (the terminal scales it to the
// cells it covers), base64-coded in the protocol's escape sequence.
#pragma once

#include <string>

#include "hosts/terminal/terminal_pictures_place.h"
#include "render/graphics_frame.h"

namespace hosts {

// `frame` as a PNG file: 8-bit palette indices with a PLTE of 256 entries.
std::string EncodePng(const render::IndexedFrame& frame);

std::string Base64(const std::string& bytes);

// The kitty sequences that show the PNG `png` as image `id` on `place`'s
// cells, then delete image `previousId` (0: none), the picture shown before;
// the cursor stays where it is, and the terminal sends no reply.
std::string KittyImage(const std::string& png, const PicturePlace& place, int id = 1, int previousId = 0);
// The kitty graphics commands of `bytes` wrapped for tmux's passthrough
// (tmux 3.3 and later, with allow-passthrough on), the rest as it is.
std::string TmuxPassthrough(const std::string& bytes);
// The kitty sequence that takes every picture off the screen.
std::string KittyClear();

// The iTerm2 sequence that shows `png` stretched over `place`'s cells.
std::string ItermImage(const std::string& png, const PicturePlace& place);

}  // namespace hosts

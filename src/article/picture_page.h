// The picture page of illustrated articles: a 640 x 500 two-colour picture
// shown 200 lines at a time in CGA graphics.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The picture file: 500 lines of 80 bytes, top line first; byte k of a line
// holds pixels 8k..8k+7, the most significant bit leftmost, a set bit lit.
inline constexpr int kPictureLineBytes = 80;
inline constexpr int kPictureLines = 500;
inline constexpr int kPictureBytes = kPictureLineBytes * kPictureLines;

// The picture read last, all dark at start; only LoadPicture writes it.
extern std::array<std::uint8_t, kPictureBytes> PictureBuffer;

// Reads the first 40,000 bytes of fileName into PictureBuffer. Not tested: a
// missing file leaves the buffer as it was, a short one replaces only the
// bytes it has.
void LoadPicture(std::string_view fileName);
// Shows the picture until Space, then restores the text screen and draws
// the page of TopLine again.
void PicturePage(std::int16_t TopLine);
// Picture lines PictureScroll..PictureScroll+199 onto the 200 scan lines;
// PictureScroll from 0 to 250.
void BlitPicture(std::int16_t PictureScroll);

// The two-colour picture file of an illustrated article, as the picture page
// reads it (article/picture_page.h): 500 lines of 640 pixels, eight to a
// byte, the leftmost in the top bit; a set bit is lit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "article/picture_page.h"

inline constexpr int kCgaWidth = kPictureLineBytes * 8;
inline constexpr int kCgaLines = kPictureLines;

// One byte a pixel, 255 lit and 0 dark. A shorter file leaves the rest
// dark, as the picture buffer is at start; bytes past kPictureBytes are
// never read.
std::vector<std::uint8_t> CgaPixels(const std::string& file);

// The PCX picture viewer: a 320 x 200 picture in 256 colours with palette
// fades (reader only).
#pragma once

#include <cstdint>
#include <string_view>

// inColour 0 shows the picture in grey. Returns in text mode 3.
void ShowPcxPicture(std::string_view picturePath, std::uint8_t inColour);

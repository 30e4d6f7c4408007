// The PCX picture viewer: a 320 x 200 picture in 256 colours with palette
// fades (reader only).
#pragma once

#include <cstdint>
#include <string_view>

// Shows the picture in mode 13h, fades it in over 16 display frames, waits
// for one key and fades it out again. inColour 0 shows it in grey. Returns
// in text mode 3.
void ShowPcxPicture(std::string_view picturePath, std::uint8_t inColour);

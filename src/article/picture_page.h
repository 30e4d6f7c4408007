// The picture page of illustrated articles: a 640 x 500 two-colour picture
// shown 200 lines at a time in CGA graphics.
#pragma once

#include <cstdint>
#include <string_view>

void LoadPicture(std::string_view fileName);
// Shows the picture until Space, then restores the text screen and draws
// the page of TopLine again.
void PicturePage(std::int16_t TopLine);

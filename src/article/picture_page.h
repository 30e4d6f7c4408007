// The picture page of illustrated articles: a 640 x 500 two-colour picture
// shown 200 lines at a time in CGA graphics.
#pragma once

#include <string_view>

void LoadPicture(std::string_view fileName);

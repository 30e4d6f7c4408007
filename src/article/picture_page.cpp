#include "article/picture_page.h"

// Not built yet: no picture is read, and the picture page shows nothing.
void LoadPicture(std::string_view) {}
void PicturePage(std::int16_t) {}

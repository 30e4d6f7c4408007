#include "article/picture_page.h"

// Not built yet: no picture is read.
void LoadPicture(std::string_view) {}

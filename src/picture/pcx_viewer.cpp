#include "picture/pcx_viewer.h"

#include "platform/video_bios.h"

// Not built yet: the display ends in text mode, as after a picture.
void ShowPcxPicture(std::string_view, std::uint8_t) { pc::SetVideoMode(0x03); }

/*
 * Holds the last byte written to the port; a posted kind travels through OutPort, which calls
 * WriteScreenKindPort back here.
 */
#include "platform/screen_kind_port.h"

#include "platform/vga_ports.h"

namespace pc {
namespace {

std::uint8_t lastCode = 0;

}  // namespace

void PostScreenKind(ScreenKind kind) { OutPort(kScreenKindPort, static_cast<std::uint8_t>(kind)); }

ScreenKind PostedScreenKind() {
  // GalleryPicture must stay the highest kind: 9 passes, 10 reads as Unknown.
  return lastCode <= static_cast<std::uint8_t>(ScreenKind::GalleryPicture) ? static_cast<ScreenKind>(lastCode)
                                                                           : ScreenKind::Unknown;
}

void WriteScreenKindPort(std::uint8_t value) { lastCode = value; }
void ResetScreenKindPort() { lastCode = 0; }

}  // namespace pc

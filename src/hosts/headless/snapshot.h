// Snapshots of what the display shows, written into a folder:
//   NAME.txt   text mode: 25 lines of 80 glyphs in UTF-8; graphics: one line
//              naming the mode
//   NAME.scr   the raw bytes on display: text mode, the 4000 bytes of the
//              page (character, attribute); mode 13h, the 64,000 frame bytes
//              and the 768 DAC bytes; mode 06h, the 16,384 bytes from B800:0
//   NAME.json  mode, adapter and cursor
//   NAME.png   with --snap-png: the display's pixels, as the window shows
//              them at scale 1
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/pixel_renderer.h"

namespace hosts {

// How the PNG of a snapshot is drawn: the phosphor of a monochrome display,
// and the display frame, which decides the blink phase.
struct SnapshotPicture {
  render::Phosphor phosphor = render::Phosphor::Green;
  std::uint64_t frame = 0;
};

// False when a file could not be written.
bool WriteSnapshot(const std::string& directory, const std::string& name, int bells,
                   const std::optional<SnapshotPicture>& picture = std::nullopt);

}  // namespace hosts

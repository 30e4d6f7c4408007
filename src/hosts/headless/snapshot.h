// Snapshots of what the display shows, written into a folder:
//   NAME.txt   text mode: 25 lines of 80 glyphs in UTF-8; graphics: one line
//              naming the mode
//   NAME.scr   the raw bytes on display: text mode, the 4000 bytes of the
//              page (character, attribute); mode 13h, the 64,000 frame bytes
//              and the 768 DAC bytes; mode 06h, the 16,384 bytes from B800:0
//   NAME.json  mode, adapter and cursor
#pragma once

#include <string>

namespace hosts {

// False when a file could not be written.
bool WriteSnapshot(const std::string& directory, const std::string& name, int bells);

}  // namespace hosts

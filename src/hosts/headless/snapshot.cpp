/*
 * Saves the emulated display's state as files that share one base name. WriteSnapshot chooses the
 * text and the raw bytes by the video mode, takes them from video memory, and adds the cursor and
 * bell count as JSON and, on request, a PNG. It keeps nothing between calls.
 */
#include "hosts/headless/snapshot.h"

#include <fstream>
#include <vector>

#include "hosts/common/display_capture.h"
#include "hosts/common/png_output.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "render/text_page.h"

namespace hosts {
namespace {

// A real-mode segment counts in steps of 16 bytes: 0xB800 becomes 0xB8000.
std::uint32_t Linear(std::uint16_t segment) { return std::uint32_t{segment} << 4; }

std::string ModeLine(std::uint8_t mode) {
  switch (mode) {
    case 0x06:
      return "mode 06h: CGA 640x200, 2 colours\n";
    case 0x13:
      return "mode 13h: VGA 320x200, 256 colours\n";
    default:
      return "mode " + std::to_string(mode) + "\n";
  }
}

std::vector<std::uint8_t> ScreenBytes(std::uint8_t mode) {
  std::vector<std::uint8_t> bytes;
  auto append = [&bytes](std::uint32_t linear, std::size_t count) {
    const std::uint8_t* from = pc::VideoMemoryAt(linear);
    bytes.insert(bytes.end(), from, from + count);
  };
  if (mode == 0x13) {
    // One byte for each pixel: 320 * 200 = 64,000. The palette follows, since the bytes are only
    // indexes into it.
    append(Linear(0xA000), 64000);
    for (const pc::DacEntry& entry : pc::DacPalette()) {
      bytes.push_back(entry.red);
      bytes.push_back(entry.green);
      bytes.push_back(entry.blue);
    }
  } else if (mode == 0x06) {
    // The picture needs only 640 * 200 / 8 = 16,000 bytes, but its even and odd lines lie in two
    // banks 8,192 bytes apart, so the whole 16 KiB is taken.
    append(Linear(0xB800), 16384);
  } else {
    // 80 columns * 25 rows * 2 bytes = 4,000, from the page on display.
    append(Linear(pc::DisplayedTextSegment()), 4000);
  }
  return bytes;
}

// Row and column are written counted from 1, so position 0, 0 comes out as 1, 1.
std::string StateJson(int bells) {
  const pc::CursorShape shape = pc::GetCursorShape();
  const pc::CursorPosition position = pc::GetCursorPosition();
  return std::string("{\"mode\": ") + std::to_string(pc::VideoMode()) + ", \"adapter\": \"" +
         (pc::CurrentAdapter() == pc::Adapter::Colour ? "colour" : "mono") +
         "\", \"cursorStart\": " + std::to_string(shape.start) + ", \"cursorEnd\": " + std::to_string(shape.end) +
         ", \"cursorVisible\": " + (pc::CursorVisible() ? "true" : "false") +
         ", \"cursorRow\": " + std::to_string(position.row + 1) +
         ", \"cursorColumn\": " + std::to_string(position.column + 1) + ", \"bells\": " + std::to_string(bells) + "}\n";
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A failed open leaves the stream in a failed state, so this one test covers it as well.
  return static_cast<bool>(out);
}

}  // namespace

bool WriteSnapshot(const std::string& directory, const std::string& name, int bells,
                   const std::optional<SnapshotPicture>& picture) {
  const std::string base = directory + "/" + name;
  const std::uint8_t mode = pc::VideoMode();
  const std::string text =
      pc::InTextMode() ? render::TextPageAsUtf8(pc::VideoMemoryAt(Linear(pc::DisplayedTextSegment()))) : ModeLine(mode);
  const std::vector<std::uint8_t> bytes = ScreenBytes(mode);
  const std::string json = StateJson(bells);
  bool ok = WriteFile(base + ".txt", text.data(), text.size());
  // `ok` stands last so that each file is tried even when an earlier one failed.
  ok = WriteFile(base + ".scr", bytes.data(), bytes.size()) && ok;
  ok = WriteFile(base + ".json", json.data(), json.size()) && ok;
  if (picture) {
    render::RgbaFrame pixels;
    render::RenderDisplay(LiveDisplayState(picture->phosphor), picture->frame, pixels);
    std::string error;
    ok = WritePng(base + ".png", pixels, PngCreation::Replace, error) && ok;
  }
  return ok;
}

}  // namespace hosts

// What the emulated PC's display shows, for the pixel renderer: read live
// from the machine, or copied so another thread can draw it later.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/pixel_renderer.h"

namespace hosts {

// The display state with pointers into the machine's video memory and DAC:
// valid until the program runs on.
render::DisplayState LiveDisplayState(render::Phosphor phosphor);

// A copy of what the display shows, owning its bytes.
class DisplayCapture {
 public:
  // Copies the machine's display now.
  void Capture();
  // The copy for the renderer: valid while this capture is unchanged.
  render::DisplayState State(render::Phosphor phosphor) const;

  std::uint8_t Mode() const { return mode_; }
  const std::array<std::uint8_t, 768>& Dac() const { return dac_; }
  friend bool operator==(const DisplayCapture&, const DisplayCapture&) = default;

 private:
  std::uint8_t mode_ = 0x03;
  bool monochrome_ = false;
  std::uint8_t cursorStart_ = 0;
  std::uint8_t cursorEnd_ = 0;
  bool cursorVisible_ = false;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::vector<std::uint8_t> bytes_;  // the text page, or the graphics frame
  std::array<std::uint8_t, 768> dac_{};
};

}  // namespace hosts

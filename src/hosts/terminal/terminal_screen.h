// What the terminal shows of the emulated display: the text page centred in
// the terminal, a picture in the graphics modes, or a notice when the
// terminal is smaller than 80 x 25. Only what changed since the last call is
// sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_session.h"
#include "render/graphics_frame.h"
#include "render/terminal_text.h"

namespace hosts {

class TerminalScreen {
 public:
  TerminalScreen(render::ColourDepth depth, render::BlinkMode blink, TerminalPictures& pictures);

  // The bytes that bring the terminal to what the display shows now. A
  // picture is drawn again only when `pictureDue` (frames may be dropped).
  std::string Update(TerminalSize size, bool pictureDue = true);
  // True while the display shows a graphics mode whose picture changed
  // since it was last drawn.
  bool PictureChanged() const;
  // The program waits for a key: a picture whose layout was made while its
  // palette changed is drawn again at the next Update.
  void SettlePicture();
  // The bytes that leave the terminal clean when the host goes.
  std::string Leave();

 private:
  enum class Shown { Nothing, Notice, Text, Picture };

  std::string Restart(Shown what, TerminalSize size);
  void UpdateText(std::string& out);
  void UpdatePicture(std::string& out, TerminalSize size);

  render::TextLayout layout_;
  render::TerminalState state_;
  TerminalPictures& pictures_;
  Shown shown_ = Shown::Nothing;
  TerminalSize size_;
  std::uint8_t mode_ = 0;
  std::array<std::uint8_t, render::kTextPageBytes> page_{};
  std::uint64_t memoryWrites_ = 0;
  std::uint64_t dacWrites_ = 0;
  render::IndexedFrame frame_;  // the picture last drawn
};

// The short notice for a terminal smaller than 80 x 25, wrapped into `size`,
// each line placed by a cursor move.
std::string SizeNotice(TerminalSize size);

}  // namespace hosts

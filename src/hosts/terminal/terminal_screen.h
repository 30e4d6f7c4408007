// What the terminal shows of the emulated display: the text page centred in
// the terminal, a picture in the graphics modes, or a notice when the
// terminal is smaller than 80 x 25; below the screen a line of key hints
// when there is room. Only what changed since the last call is sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_hints.h"
#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_session.h"
#include "render/graphics_frame.h"
#include "render/terminal_text.h"

namespace hosts {

class TerminalScreen {
 public:
  // `codes`: how the terminal is spoken to (nothing: ECMA-48 and UTF-8);
  // `hints`: the line of key hints (nothing: none).
  TerminalScreen(render::ColourDepth depth, render::BlinkMode blink, TerminalPictures& pictures,
                 const render::TerminalCodes* codes = nullptr, HintLine* hints = nullptr);

  // The bytes that bring the terminal to what the display shows now. A
  // picture is drawn again only when `pictureDue` (frames may be dropped).
  std::string Update(TerminalSize size, bool pictureDue = true);
  // True while the display shows a graphics mode whose picture changed
  // since it was last drawn.
  bool PictureChanged() const;
  // The program waits for a key: a picture whose layout was made while its
  // palette changed is drawn again at the next Update.
  void SettlePicture();
  // The display's blink phase: with the host's blinking, blinking cells are
  // drawn blank while `hidden`, and only they are drawn again when it
  // changes.
  void SetBlinkHidden(bool hidden);
  // True while the host blinks cells that are on the screen.
  bool HostBlinkShown() const;
  // The bytes that leave the terminal clean when the host goes.
  std::string Leave();
  // Forgets what the terminal shows (after a stop, when the shell had it):
  // the next update draws everything.
  void Invalidate();

 private:
  enum class Shown { Nothing, Notice, Text, Picture };

  std::string Restart(Shown what, TerminalSize size);
  void UpdateText(std::string& out);
  void RedrawBlinkingCells(std::string& out);
  void UpdatePicture(std::string& out, TerminalSize size);
  void UpdateHints(std::string& out, TerminalSize size, bool redraw);
  bool HintRowSpare(TerminalSize size) const;

  render::TextLayout layout_;
  render::TerminalState state_;
  TerminalPictures& pictures_;
  HintLine* hints_;
  Shown shown_ = Shown::Nothing;
  TerminalSize size_;
  std::uint8_t mode_ = 0;
  std::array<std::uint8_t, render::kTextPageBytes> page_{};
  std::uint64_t memoryWrites_ = 0;
  bool blinkChanged_ = false;
  std::uint64_t dacWrites_ = 0;
  render::IndexedFrame frame_;  // the picture last drawn
};

// The short notice for a terminal smaller than 80 x 25, wrapped into `size`,
// each line placed by a cursor move.
std::string SizeNotice(TerminalSize size);

}  // namespace hosts

// The graphics modes as pictures in the terminal, drawn by libchafa: kitty,
// sixel or iTerm2 graphics where the terminal has them, else Unicode block
// symbols in as many colours as the terminal reports.
#pragma once

#include <memory>
#include <string>

#include "hosts/common/host_options.h"
#include "hosts/terminal/terminal_session.h"
#include "render/graphics_frame.h"
#include "render/terminal_text.h"

namespace hosts {

class TerminalPictures {
 public:
  // `envp`: the environment that describes the terminal (TERM, COLORTERM,
  // and what terminals set of their own). Nothing: the process's.
  TerminalPictures(PictureChoice choice, render::ColourDepth depth, char** envp = nullptr);
  ~TerminalPictures();
  TerminalPictures(const TerminalPictures&) = delete;
  TerminalPictures& operator=(const TerminalPictures&) = delete;

  // How the terminal gets to see pictures.
  PictureChoice Protocol() const;

  // The bytes that show `frame` at the 4:3 shape of the PC's screen, as large
  // as `size` (the terminal's cells; `cellWidth`, `cellHeight` its cell in
  // pixels, 0 when unknown) allows, centred.
  std::string Render(const render::RgbaFrame& frame, TerminalSize size, int cellWidth = 0, int cellHeight = 0);
  // The bytes that take the pictures off the screen.
  std::string Clear() const;

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace hosts

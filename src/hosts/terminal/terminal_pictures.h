// The graphics modes as pictures in the terminal: kitty, sixel or iTerm2
// graphics where the terminal has them, else Unicode block symbols in as
// many colours as the terminal shows. Each picture is laid out once and
// re-coloured for each new palette, so a fade costs little.
#pragma once

#include <memory>
#include <string>

#include "hosts/common/host_options.h"
#include "hosts/terminal/terminal_session.h"
#include "render/graphics_frame.h"
#include "render/terminal_text.h"

namespace hosts {

class SymbolPicture;
class SixelPicture;

// What the terminal said of itself when asked (see terminal_pictures_probe.h).
struct TerminalReport {
  bool answered = false;  // it answered at all
  bool kitty = false;     // kitty graphics
  bool sixel = false;     // sixel graphics
  int cellWidth = 0;      // its cell in pixels, 0 when not said
  int cellHeight = 0;
};

// The protocol for `choice`: a named one as it is; for auto what the
// terminal reported when it answered, else the guess from the environment
// `envp` (nothing: the process's).
PictureChoice ChooseProtocol(PictureChoice choice, const TerminalReport& report, char** envp = nullptr);
// The guess from the environment alone: kitty, iTerm2 and WezTerm, foot and
// mlterm name themselves there; anything under tmux or screen gets symbols.
PictureChoice GuessProtocolFromEnvironment(char** envp);
// tmux or screen stands between the reader and the terminal (TMUX, STY, or
// TERM screen* or tmux*); `tmux` says which.
bool InsideMultiplexer(char** envp, bool* tmux = nullptr);

class TerminalPictures {
 public:
  // `choice` auto picks by the environment `envp` (nothing: the process's);
  // RunTerminal passes the protocol it chose with the terminal's report.
  TerminalPictures(PictureChoice choice, render::ColourDepth depth, char** envp = nullptr);
  ~TerminalPictures();
  TerminalPictures(const TerminalPictures&) = delete;
  TerminalPictures& operator=(const TerminalPictures&) = delete;

  // The terminal's cell in pixels as it reported it, for when the window
  // size says none; 0: not known.
  void SetCellSize(int width, int height);

  // How the terminal gets to see pictures.
  PictureChoice Protocol() const;
  // The terminal's character set has no block elements (an 8-bit set):
  // symbol pictures are made of blanks, each cell one colour.
  void UseBlanksOnly() { blocks_ = false; }
  // The terminal is reached through tmux: kitty's commands go through its
  // passthrough.
  void PassThroughTmux() { passthrough_ = true; }

  // The bytes that show `frame` at the 4:3 shape of the PC's screen, as large
  // as `size` allows (its cell in pixels, when known, else about 1:2),
  // centred, without ever scrolling the terminal. For symbols only the cells
  // that changed since the last call are sent.
  std::string Render(const render::IndexedFrame& frame, TerminalSize size);
  // The palette has come to rest: true when the picture is to be drawn
  // again, worked out for it (a layout made during a fade-in).
  bool Settle();
  // The bytes that take the pictures off the screen; the next Render draws
  // the whole picture anew.
  std::string Clear();

 private:
  PictureChoice protocol_;
  render::ColourDepth depth_;
  int cellWidth_ = 0, cellHeight_ = 0;
  bool blocks_ = true;
  bool passthrough_ = false;
  int kittyId_ = 0;  // the kitty image on screen, 0: none
  std::unique_ptr<SymbolPicture> symbols_;
  std::unique_ptr<SixelPicture> sixel_;
};

}  // namespace hosts

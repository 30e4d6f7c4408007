// The sequences of the terminal the reader runs in, from its terminfo entry
// (read once curses has set the terminal up): cursor addressing, colours or,
// on a terminal without them, the attributes a monochrome display has, the
// cursor's visibility, and the glyphs in the terminal's character set.
// Where the entry speaks ECMA-48 as xterm does, the shorter combined forms
// of the ECMA-48 base are kept.
#pragma once

#include <string>

#include "hosts/terminal/terminal_charset.h"
#include "render/terminal_text.h"

namespace hosts {

struct TerminfoStrings {
  std::string cursorAddress;  // cup, unexpanded
  std::string setForeground;  // setaf, unexpanded
  std::string setBackground;  // setab, unexpanded
  std::string resetPen;       // sgr0
  std::string bold, underline, reverse, blink;
  std::string enterAlternate, leaveAlternate, enableAlternate;  // smacs, rmacs, enacs
  std::string lineDrawing;                                      // acsc
  std::string hideCursor, showCursor;                           // civis, cnorm
  std::string clearScreen;                                      // clear
  int colours = -1;
};

// The current terminal's strings, as curses has read them.
TerminfoStrings ReadTerminfo();

class TerminfoCodes final : public render::TerminalCodes {
 public:
  // `colourless`: draw attributes as a monochrome display does (the
  // terminal has no colours, and none were asked for).
  TerminfoCodes(TerminfoStrings strings, const TerminalCharset& charset, bool colourless);

  void Pen(const render::CellLook& look, render::ColourDepth depth, render::TerminalState& state,
           std::string& out) const override;
  void Move(int row, int column, std::string& out) const override;
  void Glyph(std::uint8_t code, render::TerminalState& state, std::string& out) const override;
  void Cursor(bool visible, std::string& out) const override;
  void Reset(render::TerminalState& state, std::string& out) const override;
  void Clear(render::TerminalState& state, std::string& out) const override;

  // What the terminal is sent before and after the reader's screens.
  std::string Enter() const;
  std::string Leave() const;

 private:
  void ColourlessPen(const render::CellLook& look, render::TerminalState& state, std::string& out) const;
  void TerminfoColourPen(const render::CellLook& look, render::TerminalState& state, std::string& out) const;
  void ResetPen(render::TerminalState& state, std::string& out) const;

  TerminfoStrings strings_;
  const TerminalCharset& charset_;
  bool colourless_;
  bool ecmaColours_;
  bool ecmaMoves_;
};

// How a monochrome display shows a cell's look on a terminal without
// colours: intense as bold, the underline attribute (foreground 1 on black)
// underlined, a light background (the 70h reverse cell, or a selection bar
// of the colour scheme) reversed, black on black invisible, blinking as
// blink.
struct MonochromeAttributes {
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;
  friend bool operator==(const MonochromeAttributes&, const MonochromeAttributes&) = default;
};
MonochromeAttributes MonochromeAttributesOf(const render::CellLook& look);

}  // namespace hosts

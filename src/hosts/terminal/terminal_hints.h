// One line of help below the 80 x 25 screen, outside the program's screen,
// when the terminal has a row to spare: the keys that what the display shows
// takes, in English, or for a while a short notice of the host's own.
#pragma once

#include <string>

#include "hosts/terminal/terminal_charset.h"
#include "render/terminal_text.h"

namespace hosts {

class HintLine {
 public:
  HintLine(bool enabled, const TerminalCharset& charset);

  bool Enabled() const { return enabled_; }
  // The terminal's character set, which the line is written in.
  const TerminalCharset& Charset() const { return charset_; }
  // The hint for what the display shows now.
  void SetKeys(const std::string& hint);
  // A notice shown in place of the keys' hint until the next key.
  void ShowNotice(const std::string& notice);
  void KeyPressed();

  // The bytes that bring the line at terminal row `row` (from 0) of a
  // terminal `columns` wide up to date: all of it when `redraw` (the
  // terminal was cleared), else only when its text changed. Written in the
  // terminal's default pen.
  std::string Update(int row, int columns, bool redraw, const render::TerminalCodes* codes,
                     render::TerminalState& state);

 private:
  // The UTF-8 text the line shows now, and it in the terminal's set.
  const std::string& Source() const;
  std::string Shown(const std::string& source) const;

  bool enabled_;
  const TerminalCharset& charset_;
  std::string keys_;
  std::string notice_;
  std::string drawn_;  // the UTF-8 text the line was last drawn from
  int row_ = -1;
  int columns_ = 0;
};

}  // namespace hosts

/*
 * Turns cell looks, cursor moves and glyph codes into bytes for the terminal at hand, from strings
 * looked up once in its terminfo entry. The constructor expands a few of them with sample values
 * to decide whether the ECMA-48 base class can do the colours and the moves. Drawing methods
 * append to the caller's string and keep no state of their own: the pen and the alternate set in
 * force live in the caller's TerminalState. Pen therefore has to come before Glyph, which reads
 * the pen stored there.
 */
#include "hosts/terminal/terminal_codes.h"

#include <curses.h>
#include <term.h>

#include "hosts/terminal/terminfo_string.h"
#include "render/pc_colours.h"

namespace hosts {
namespace {

// A capability with its padding done as the terminal's entry says.
void Put(const std::string& capability, std::string& out) { out += Padded(capability); }

// Fills in a capability's parameters; an empty capability gives an empty string. The result is
// copied at once because tiparm returns a buffer that its next call reuses.
std::string Expand(const std::string& capability, long first, long second = 0) {
  if (capability.empty()) return "";
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded != nullptr ? expanded : "";
}

}  // namespace

TerminfoStrings ReadTerminfo() {
  TerminfoStrings s;
  s.cursorAddress = TerminfoString("cup");
  s.setForeground = TerminfoString("setaf");
  s.setBackground = TerminfoString("setab");
  s.resetPen = TerminfoString("sgr0");
  s.bold = TerminfoString("bold");
  s.underline = TerminfoString("smul");
  s.reverse = TerminfoString("rev");
  s.blink = TerminfoString("blink");
  s.enterAlternate = TerminfoString("smacs");
  s.leaveAlternate = TerminfoString("rmacs");
  s.enableAlternate = TerminfoString("enacs");
  s.lineDrawing = TerminfoString("acsc");
  s.hideCursor = TerminfoString("civis");
  s.showCursor = TerminfoString("cnorm");
  s.clearScreen = TerminfoString("clear");
  // tigetnum gives a negative number when the entry has no such capability, so callers' tests such
  // as "fewer than 8" cover that case too.
  s.colours = tigetnum("colors");
  return s;
}

MonochromeAttributes MonochromeAttributesOf(const render::CellLook& look) {
  MonochromeAttributes a;
  const int foreground = look.foreground & 7;
  a.reverse = (look.background & 7) != 0;
  // Reverse is decided first, so black on a light background stays readable. The intensity bit is
  // masked off: foreground 8 on background 0 is invisible and gets no bold, while 9 on 0 is both
  // bold and underlined.
  a.invisible = !a.reverse && foreground == 0;
  a.bold = !a.invisible && (look.foreground & 8) != 0;
  a.underline = look.underline || (!a.reverse && foreground == 1);
  a.blink = look.blink;
  return a;
}

TerminfoCodes::TerminfoCodes(TerminfoStrings strings, const TerminalCharset& charset, bool colourless)
    : strings_(std::move(strings)), charset_(charset), colourless_(colourless) {
  // Colour 1 must expand to exactly 31 and 41 for the ECMA-48 forms to be used; an entry lacking
  // either colour string gets them as well. The member is read here since the parameter has been
  // moved from.
  ecmaColours_ = strings_.setForeground.empty() || strings_.setBackground.empty() ||
                 (Expand(strings_.setForeground, 1) == "\x1b[31m" && Expand(strings_.setBackground, 1) == "\x1b[41m");
  // Rows and columns count from 0 here and from 1 in the sequence, hence 4, 9 becoming 5;10.
  ecmaMoves_ = Expand(strings_.cursorAddress, 4, 9) == "\x1b[5;10H";
  // Without a way back from the alternate set, it is never entered.
  if (strings_.leaveAlternate.empty()) strings_.enterAlternate.clear();
}

void TerminfoCodes::Pen(const render::CellLook& look, render::ColourDepth depth, render::TerminalState& state,
                        std::string& out) const {
  if (state.known && state.pen == look) return;
  if (colourless_) {
    ColourlessPen(look, state, out);
  } else if (ecmaColours_) {
    render::AppendPen(look, depth, state, out);
  } else {
    TerminfoColourPen(look, state, out);
  }
}

// The attributes a terminal without colours has can only all be switched
// off together (sgr0), which may leave the alternate set too.
void TerminfoCodes::ColourlessPen(const render::CellLook& look, render::TerminalState& state, std::string& out) const {
  const MonochromeAttributes wanted = MonochromeAttributesOf(look);
  // Different looks can need the same attributes, as foregrounds 2 and 3 on black do. Nothing is
  // sent then, but the look is still stored for the next comparison.
  if (state.known && MonochromeAttributesOf(state.pen) == wanted) {
    state.pen = look;
    return;
  }
  ResetPen(state, out);
  if (wanted.bold) Put(strings_.bold, out);
  if (wanted.underline) Put(strings_.underline, out);
  if (wanted.reverse) Put(strings_.reverse, out);
  if (wanted.blink) Put(strings_.blink, out);
  state.pen = look;
  state.known = true;
}

// Colours through setaf and setab, on a terminal whose entry does not speak
// ECMA-48: each change starts from sgr0. Its eight colours get the intense
// foregrounds as bold.
void TerminfoCodes::TerminfoColourPen(const render::CellLook& look, render::TerminalState& state,
                                      std::string& out) const {
  ResetPen(state, out);
  const int many = strings_.colours >= 16 ? 16 : 8;
  const int foreground = render::AnsiIndexOfPcColour(look.foreground);
  const int background = render::AnsiIndexOfPcColour(look.background);
  // With eight colours, index 12 becomes bold plus colour 4; a background of 12 becomes plain 4.
  // Bold has to follow the reset, which would switch it off.
  if (many == 8 && foreground >= 8) Put(strings_.bold, out);
  Put(Expand(strings_.setForeground, foreground % many), out);
  Put(Expand(strings_.setBackground, background % many), out);
  if (look.blink) Put(strings_.blink, out);
  if (look.underline) Put(strings_.underline, out);
  state.pen = look;
  state.known = true;
}

// sgr0, out of the alternate set first when the terminal is in it (sgr0
// may or may not leave it).
void TerminfoCodes::ResetPen(render::TerminalState& state, std::string& out) const {
  if (state.alternate) Put(strings_.leaveAlternate, out);
  // Glyph compares with this flag, so it must be cleared for the next line drawing character to
  // enter the set again.
  state.alternate = false;
  Put(strings_.resetPen, out);
}

void TerminfoCodes::Move(int row, int column, std::string& out) const {
  if (ecmaMoves_) {
    render::TerminalCodes::Move(row, column, out);
    return;
  }
  Put(Expand(strings_.cursorAddress, row, column), out);
}

void TerminfoCodes::Glyph(std::uint8_t code, render::TerminalState& state, std::string& out) const {
  if (colourless_ && MonochromeAttributesOf(state.pen).invisible) code = ' ';
  const TerminalGlyph& glyph = charset_.Glyph(code);
  const bool alternate = glyph.alternate && !strings_.enterAlternate.empty();
  // The switch is sent only on a change, so a run of box characters shares one.
  if (alternate != state.alternate) {
    Put(alternate ? strings_.enterAlternate : strings_.leaveAlternate, out);
    state.alternate = alternate;
  }
  // A glyph meant for the alternate set would show as a letter or other wrong character in the
  // normal one, so it falls back to ASCII: code C4h becomes '-'.
  out += alternate || !glyph.alternate ? glyph.bytes : std::string(1, AsciiStandIn(code));
}

void TerminfoCodes::Cursor(bool visible, std::string& out) const {
  Put(visible ? strings_.showCursor : strings_.hideCursor, out);
}

void TerminfoCodes::Reset(render::TerminalState& state, std::string& out) const {
  ResetPen(state, out);
  if (strings_.resetPen.empty() && ecmaColours_) out += "\x1b[0m";
  // Makes the next Pen send its attributes in full, even for an unchanged look.
  state.known = false;
}

void TerminfoCodes::Clear(render::TerminalState& state, std::string& out) const {
  // The pen is reset before clearing because many terminals fill the erased screen with the
  // current background.
  Reset(state, out);
  if (strings_.clearScreen.empty())
    render::TerminalCodes::Clear(state, out);
  else
    Put(strings_.clearScreen, out);
  state.row = state.column = -1;
}

std::string TerminfoCodes::Enter() const {
  std::string out;
  if (!strings_.enterAlternate.empty()) Put(strings_.enableAlternate, out);
  return out;
}

// Takes no TerminalState, so it sends the way out of the alternate set, the pen reset and the
// visible cursor whatever was in force.
std::string TerminfoCodes::Leave() const {
  std::string out;
  Put(strings_.leaveAlternate, out);
  Put(strings_.resetPen, out);
  Put(strings_.showCursor, out);
  return out;
}

}  // namespace hosts

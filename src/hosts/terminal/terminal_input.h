// The bytes that come from the terminal, taken apart: typed characters (in
// the locale's character set), the keys of its terminfo entry (and the
// common xterm and VT220 forms of the cursor block and function keys), and
// the terminal's own replies (device attributes, cursor reports, kitty and
// sixel answers, any other control sequence or string), which are never
// keys, whenever they come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_charset.h"

namespace hosts {

struct TerminalInput {
  enum class Kind { Character, Key, Reply };
  Kind kind = Kind::Character;
  char32_t character = 0;         // Character: the Unicode character, control codes as they are
  int key = 0;                    // Key: its curses key code (KEY_UP...)
  bool deviceAttributes = false;  // Reply: the primary device attributes (CSI ? ... c)
};

// A key's sequence as the terminal sends it, and its curses key code.
struct KeySequence {
  std::string bytes;
  int key;
};

// The sequences of the keys the PC has (see terminal_keys.cpp), as the
// current terminal's entry names them; curses must have read the entry.
std::vector<KeySequence> TerminfoKeySequences();

class TerminalInputDecoder {
 public:
  // `keys`: the terminal's key sequences; `charset`: the terminal's
  // character set, which typed characters come in.
  TerminalInputDecoder(std::vector<KeySequence> keys, const TerminalCharset& charset);

  void Feed(std::string_view bytes);
  // The next whole input, or nothing while the bytes so far are the start
  // of something longer. With `timedOut` (no byte came for a while) a lone
  // Esc is the Esc key and an unfinished sequence is dropped.
  std::optional<TerminalInput> Next(bool timedOut = false);
  // How long to wait for the rest of unfinished bytes before calling Next
  // with `timedOut`: 0 when nothing is waiting.
  int WaitMs() const;

  // Esc is told from the start of a sequence within this time; a reply's
  // rest is waited for longer.
  static constexpr int kEscapeDelayMs = 25;
  static constexpr int kReplyDelayMs = 500;

 private:
  enum class Scan { Complete, Unfinished, None };
  Scan ScanSequence(std::size_t& length) const;
  std::optional<TerminalInput> TakeEscape(bool timedOut);
  std::optional<TerminalInput> TakeCharacter(bool timedOut);
  void Drop(std::size_t count) { bytes_.erase(0, count); }

  std::vector<KeySequence> keys_;
  const TerminalCharset& charset_;
  std::string bytes_;
};

// The curses key code of an xterm, VT220 or Linux console sequence for the
// cursor block and the function keys (CSI or SS3 with its parameters and
// final byte), 0 when it is none of them. Keys with modifiers are none.
int CommonKeyOfSequence(std::string_view parameters, char final, bool ss3);

}  // namespace hosts

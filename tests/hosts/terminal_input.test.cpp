// The terminal's input taken apart: keys of real terminfo entries, typed
// characters in UTF-8 and in an 8-bit set, and the replies real terminals
// give to questions, which never turn into keys however they arrive.
#include "hosts/terminal/terminal_input.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using hosts::TerminalInput;
using hosts::TerminalInputDecoder;

// What the bytes give, as text: "key:N", "char:N", "reply", "da".
std::vector<std::string> Decode(TerminalInputDecoder& decoder, const std::string& bytes, bool byteByByte = false) {
  std::vector<std::string> out;
  // Drains the decoder until it has nothing more to give. With `timedOut` false an unfinished
  // sequence may stay inside it for later bytes; with true the decoder is told that no more are
  // coming.
  auto take = [&](bool timedOut) {
    while (const std::optional<TerminalInput> input = decoder.Next(timedOut)) {
      switch (input->kind) {
        case TerminalInput::Kind::Key:
          out.push_back("key:" + std::to_string(input->key));
          break;
        case TerminalInput::Kind::Character:
          out.push_back("char:" + std::to_string(static_cast<int>(input->character)));
          break;
        case TerminalInput::Kind::Reply:
          // Only the answer with the primary device attributes is told apart; every other reply
          // reads the same, so these tests do not check which one it was.
          out.push_back(input->deviceAttributes ? "da" : "reply");
          break;
      }
    }
  };
  if (byteByByte) {
    for (const char c : bytes) {
      // Taking after each byte makes the decoder meet every possible split of a sequence. A
      // decoder that gave its result too early would list an Esc or stray characters here that the
      // whole string does not give.
      decoder.Feed(std::string(1, c));
      take(false);
    }
  } else {
    decoder.Feed(bytes);
    take(false);
  }
  // Needed for input that ends in a lone Esc: the byte could still start a sequence, so it comes
  // out as character 27 only on this last call.
  take(true);  // the terminal fell silent
  return out;
}

std::string Key(int key) { return "key:" + std::to_string(key); }
std::string Char(int c) { return "char:" + std::to_string(c); }

// One input and the exact list it must decode to, in order; an empty list means the bytes vanish
// without a trace.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> expected;
};

// The replies of xterm, kitty, foot, tmux and the Linux console to the
// questions a host may ask, and what else a terminal may send unasked.
const std::vector<Case>& Replies() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Case> cases = {
      {"xterm -ti vt340 device attributes", "\x1b[?63;1;2;4;6;9;15;16;22;28c", {"da"}},
      {"tmux device attributes", "\x1b[?1;2c", {"da"}},
      {"secondary device attributes", "\x1b[>41;380;0c", {"reply"}},
      {"kitty's graphics answer", "\x1b_Gi=31;OK\x1b\\", {"reply"}},
      {"kitty's graphics error", "\x1b_Gi=31;ENOENT:no such image\x1b\\", {"reply"}},
      {"the cell size in pixels", "\x1b[6;20;10t", {"reply"}},
      {"a cursor report", "\x1b[12;40R", {"reply"}},
      {"a cursor report at row 1 column 2 (xterm's Shift-F3)", "\x1b[1;2R", {"reply"}},
      {"the sixel registers", "\x1b[?1;0;256S", {"reply"}},
      {"a status string", "\x1bP1$r0m\x1b\\", {"reply"}},
      {"the terminal's version", "\x1bP>|kitty(0.26.5)\x1b\\", {"reply"}},
      {"a colour answer ended by BEL", "\x1b]11;rgb:0000/0000/0000\a", {"reply"}},
      {"a mode report", "\x1b[?2026;2$y", {"reply"}},
      {"a focus report", "\x1b[I", {"reply"}},
      {"Ctrl-Up, a key the PC has not", "\x1b[1;5A", {"reply"}},
      {"a reply, then Esc", "\x1b[?62;4c\x1b", {"da", Char(27)}},
      {"a reply between two keys", "a\x1b[?62;4cb", {Char('a'), "da", Char('b')}},
  };
  return cases;
}

TEST(TerminalInput, RepliesAreNeverKeysWholeOrByteByByte) {
  const hosts::TerminalCharset utf8("UTF-8", "");
  for (const Case& c : Replies()) {
    for (const bool byteByByte : {false, true}) {
      // A new decoder for each run, so that bytes held back by one case cannot leak into the next.
      // The empty key list leaves only the forms the decoder knows by itself.
      TerminalInputDecoder decoder({}, utf8);
      EXPECT_EQ(Decode(decoder, c.bytes, byteByByte), c.expected) << c.what << (byteByByte ? ", byte by byte" : "");
    }
  }
}

TEST(TerminalInput, KeysInTheirCommonFormsWithoutAnEntry) {
  const hosts::TerminalCharset utf8("UTF-8", "");
  // Esc followed by something that is no sequence gives character 27 first and then the rest: ESC
  // ESC [ A is Esc and Up, ESC x is Esc and x. The bytes C2 9A are well-formed UTF-8 for U+009A, a
  // control, and must come out as a reply, not as a character.
  const std::vector<Case> cases = {
      {"Up (normal cursor mode)", "\x1b[A", {Key(KEY_UP)}},
      {"Up (application cursor mode)", "\x1bOA", {Key(KEY_UP)}},
      {"Home and End of xterm", "\x1b[H\x1bOF", {Key(KEY_HOME), Key(KEY_END)}},
      {"PgUp, PgDn", "\x1b[5~\x1b[6~", {Key(KEY_PPAGE), Key(KEY_NPAGE)}},
      {"Ins, Del", "\x1b[2~\x1b[3~", {Key(KEY_IC), Key(KEY_DC)}},
      {"VT220 Home, End", "\x1b[1~\x1b[4~", {Key(KEY_HOME), Key(KEY_END)}},
      {"F1 and F4 (SS3)", "\x1bOP\x1bOS", {Key(KEY_F(1)), Key(KEY_F(4))}},
      {"F5, F10, F12", "\x1b[15~\x1b[21~\x1b[24~", {Key(KEY_F(5)), Key(KEY_F(10)), Key(KEY_F(12))}},
      {"Shift-Tab", "\x1b[Z", {Key(KEY_BTAB)}},
      {"keypad Enter", "\x1bOM", {Key(KEY_ENTER)}},
      {"Esc alone", "\x1b", {Char(27)}},
      {"Esc, then Up", "\x1b\x1b[A", {Char(27), Key(KEY_UP)}},
      {"Alt-x: Esc, then x", "\x1bx", {Char(27), Char('x')}},
      {"Enter, Tab, Backspace, Ctrl-Z", "\r\t\x7f\x1a", {Char(13), Char(9), Char(127), Char(26)}},
      {"Hungarian letters in UTF-8", "őŰ", {Char(0x151), Char(0x170)}},
      {"a C1 control in UTF-8", "\xc2\x9a", {"reply"}},
      {"a byte that is not UTF-8", "\xff", {"reply"}},
  };
  for (const Case& c : cases) {
    for (const bool byteByByte : {false, true}) {
      TerminalInputDecoder decoder({}, utf8);
      EXPECT_EQ(Decode(decoder, c.bytes, byteByByte), c.expected) << c.what << (byteByByte ? ", byte by byte" : "");
    }
  }
}

// The entries' own sequences, as the terminfo library reads them.
TEST(TerminalInput, KeysOfTheTerminfoEntry) {
  struct EntryCase {
    const char* term;
    std::string bytes;
    std::vector<std::string> expected;
  };
  const std::vector<EntryCase> cases = {
      {"linux", "\x1b[[A\x1b[[E", {Key(KEY_F(1)), Key(KEY_F(5))}},
      {"xterm-256color", "\x1bOA\x1bOH\x1b[5~", {Key(KEY_UP), Key(KEY_HOME), Key(KEY_PPAGE)}},
      {"vt100", "\x1bOA\x1bOP", {Key(KEY_UP), Key(KEY_F(1))}},
  };
  const hosts::TerminalCharset utf8("UTF-8", "");
  for (const EntryCase& c : cases) {
    int error = 0;
    // Makes the entry the library's current one, in the global cur_term. The pointer for the error
    // also matters: with a null one, setupterm would print a message and end the whole test
    // program when an entry is not found.
    ASSERT_EQ(setupterm(c.term, STDERR_FILENO, &error), OK) << c.term;
    // Takes no argument, so it has to run while the entry set up above is still current, before
    // del_curterm.
    const std::vector<hosts::KeySequence> keys = hosts::TerminfoKeySequences();
    // Frees the entry so that the next round starts clean. `keys` is used after this, so its
    // sequences must not point into the entry.
    del_curterm(cur_term);
    EXPECT_FALSE(keys.empty()) << c.term;
    for (const bool byteByByte : {false, true}) {
      // The same bytes must decode alike in both ways of arriving, now with the entry's sequences
      // added.
      TerminalInputDecoder decoder(keys, utf8);
      EXPECT_EQ(Decode(decoder, c.bytes, byteByByte), c.expected) << c.term;
    }
  }
}

// An 8-bit terminal's letters are its set's bytes (iconv's ISO-8859-2);
// its 8-bit controls start sequences as their 7-bit forms do, the others
// are dropped, and none of them is a key.
TEST(TerminalInput, AnEightBitSetsLettersAndControls) {
  const hosts::TerminalCharset latin2("ISO-8859-2", "");
  // Some literals are split in two because a hex escape takes every hex digit after it: 9Bh
  // followed directly by A would be read as one number. In this set F5h is U+0151 and DBh is
  // U+0170. The last case expects nothing at all, not even a reply, unlike the UTF-8 form of 9Ah
  // above.
  const std::vector<Case> cases = {
      {"ő and Ű", "\xf5\xdb", {Char(0x151), Char(0x170)}},
      {"an 8-bit CSI reply", "\x9b?62;4c", {"da"}},
      {"an 8-bit CSI Up",
       "\x9b"
       "A",
       {Key(KEY_UP)}},
      {"an 8-bit string",
       "\x90"
       "1$r0m\x9c",
       {"reply"}},
      {"DECID and other C1 controls", "\x9a\x85", {}},
  };
  for (const Case& c : cases) {
    TerminalInputDecoder decoder({}, latin2);
    EXPECT_EQ(Decode(decoder, c.bytes), c.expected) << c.what;
  }
}

TEST(TerminalInput, WaitsLongerForTheRestOfAReplyThanForEsc) {
  const hosts::TerminalCharset utf8("UTF-8", "");
  TerminalInputDecoder decoder({}, utf8);
  // With nothing held back there is nothing to wait for.
  EXPECT_EQ(decoder.WaitMs(), 0);
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.WaitMs(), TerminalInputDecoder::kEscapeDelayMs);
  // Without a timeout the lone Esc is held back, since the next byte may make it a sequence.
  EXPECT_FALSE(decoder.Next());
  // ESC [ ? 6 can no longer be the Esc key alone, so the decoder still gives nothing and now asks
  // for the reply's delay.
  decoder.Feed("[?6");
  EXPECT_FALSE(decoder.Next());
  EXPECT_EQ(decoder.WaitMs(), TerminalInputDecoder::kReplyDelayMs);
  // Completes ESC [ ? 62 c across three feeds: one reply comes out, and the wait falls back to 0
  // because no bytes are left over.
  decoder.Feed("2c");
  const std::optional<TerminalInput> input = decoder.Next();
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->deviceAttributes);
  EXPECT_EQ(decoder.WaitMs(), 0);
}

}  // namespace

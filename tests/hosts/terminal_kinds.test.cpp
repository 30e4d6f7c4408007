// The reader in the terminals people really use (tmux, with libvterm reading
// the bytes that went out): the locale's character set (C, a made ISO-8859-2
// locale), terminals described by other terminfo entries (vt100 without
// colours, dumb without cursor addressing), a stop and continue from the
// shell, and the line of key hints below the screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "code_page/cwi2.h"
#include "support/missing.h"
#include "support/reader_run.h"
#include "support/terminal_wire.h"
#include "support/tmux_terminal.h"
#include "support/vterm_screen.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::ShellOutput;
using testing_support::TmuxTerminal;
using testing_support::TrimLines;

// The C library's iconv, as a command: `text` from one set to another.
std::string Iconv(const std::string& text, const std::string& from, const std::string& to) {
  const std::string quoted = TmuxTerminal::Quote(text);
  return ShellOutput("printf %s " + quoted + " | LC_ALL=C.UTF-8 iconv -f " + from + " -t " + to + " 2>/dev/null");
}

const std::string kHungarianLetters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";

std::vector<char32_t> Characters(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < utf8.size();) out.push_back(cwi2::NextUtf8(utf8, at));
  return out;
}

bool IsBoxDrawing(char32_t c) { return c >= 0x2500 && c <= 0x257F; }

// What an 8-bit terminal shows of the text page, against what the PC shows:
// ASCII as it is, box drawing as line drawing, and each Hungarian letter as
// `letter` says (others: anything). The first difference, or nothing.
std::string EightBitMismatch(const testing_support::VtermScreen& screen, const std::string& headlessText,
                             const std::map<char32_t, char32_t>& letter) {
  std::istringstream lines(headlessText);
  std::string line;
  for (int row = 0; row < 25 && std::getline(lines, line); ++row) {
    const std::vector<char32_t> expected = Characters(line);
    for (int column = 0; column < 80 && column < static_cast<int>(expected.size()); ++column) {
      const char32_t pc = expected[column];
      const char32_t shown = screen.Cell(row, column).glyph;
      const bool same = (pc >= 0x20 && pc < 0x7F) ? shown == pc
                        : IsBoxDrawing(pc)        ? IsBoxDrawing(shown)
                        : letter.count(pc) != 0   ? shown == letter.at(pc)
                                                  : true;
      if (!same) {
        std::ostringstream out;
        out << "row " << row + 1 << " column " << column + 1 << " shows U+" << std::hex << static_cast<int>(shown)
            << " for U+" << static_cast<int>(pc) << ":\n"
            << screen.Text();
        return out.str();
      }
    }
  }
  return "";
}

class TerminalKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxTerminal::Available()) SKIP_MISSING("tmux is not installed: the terminal tests need it");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = testing_support::MakeRunFolder("kinds-" + name, true);
    headlessFolder_ = testing_support::MakeRunFolder("kinds-headless-" + name, true);
  }

  void StartTerminal(int rows = 25) { terminal_ = std::make_unique<TmuxTerminal>(folder_, 80, rows); }

  // The pane's script: waits for a line (so that the wire is caught from the
  // start), runs the reader with `environment` (its pid in reader.pid), says
  // how it ended and stays.
  std::string Script(const std::string& environment, const std::string& arguments,
                     const std::string& binary = READER_TEXT_BINARY) const {
    const std::string f = TmuxTerminal::Quote(folder_.string());
    return "ulimit -c 0; cd " + f + "; read go; printf 'SHELL-BEFORE\\n'; env " + environment +
           " sh -c 'echo $$ > reader.pid; exec " + binary + " --issue=. " + arguments +
           "'; echo \"exit=$?\"; exec cat > /dev/null";
  }

  // Starts the script and catches the wire in wire.bin; `beforeStart` runs
  // once the pane is there, before the reader.
  void Run(const std::string& environment, const std::string& arguments, const std::string& binary = READER_TEXT_BINARY,
           const std::function<void()>& beforeStart = {}) {
    terminal_->Start(Script(environment, arguments, binary));
    std::string last;
    ASSERT_TRUE(terminal_->WaitFor([](const std::string&) { return true; }, last));
    terminal_->PipeOutput(folder_ / "wire.bin");
    if (beforeStart) beforeStart();
    terminal_->SendKeys({"Enter"});
  }

  bool WaitForSubstring(const std::string& part, std::string& last) {
    return terminal_->WaitFor([&](const std::string& text) { return text.find(part) != std::string::npos; }, last);
  }
  bool WaitForText(const std::string& expected, std::string& last) {
    return terminal_->WaitFor([&](const std::string& text) { return text == expected; }, last);
  }

  // The reader's bytes: from its start to where the wire has got so far.
  std::string ReaderWire() {
    const std::string bytes = ReadWholeFile(folder_ / "wire.bin");
    const std::size_t start = bytes.find("SHELL-BEFORE\r\n");
    if (start == std::string::npos) return "";
    const std::size_t end = bytes.find("exit=", start);
    return bytes.substr(start + 14, end == std::string::npos ? std::string::npos : end - start - 14);
  }
  // The reader's bytes once the pane has shown how it ended.
  std::string WholeReaderWire() {
    TmuxTerminal::WaitForPiped(folder_ / "wire.bin", "SHELL-BEFORE\r\n", "exit=");
    return ReaderWire();
  }

  // Waits until the wire, fed to a terminal (8-bit unless `utf8`) through
  // `translate`, shows the headless screen as `letter` says; the last
  // difference when it never does.
  std::string WaitForWire(const std::string& headlessText, const std::map<char32_t, char32_t>& letter, bool utf8,
                          const std::function<std::string(const std::string&)>& translate) {
    std::string why;
    for (int attempt = 0; attempt < 300; ++attempt) {
      testing_support::VtermScreen screen(25, 80, utf8);
      screen.Feed(translate(ReaderWire()));
      why = EightBitMismatch(screen, headlessText, letter);
      if (why.empty()) return why;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the poll's pace
    }
    return why;
  }

  // hu_HU.ISO-8859-2, made by localedef in the run folder; the
  // environment that selects it.
  bool MakeLatin2Locale() {
    const std::filesystem::path locales = folder_ / "locales";
    std::filesystem::create_directories(locales);
    return std::system(("localedef -i hu_HU -f ISO-8859-2 " +
                        TmuxTerminal::Quote((locales / "hu_HU.ISO-8859-2").string()) + " >/dev/null 2>&1")
                           .c_str()) == 0;
  }
  std::string Latin2Environment() const {
    return "LOCPATH=" + TmuxTerminal::Quote((folder_ / "locales").string()) +
           " LANG=hu_HU.ISO-8859-2 LC_ALL=hu_HU.ISO-8859-2";
  }
  // The wire of an ISO-8859-2 terminal as UTF-8, by iconv.
  std::string FromLatin2(const std::string& wire) {
    const std::filesystem::path translated = folder_ / "wire.latin2";
    std::ofstream(translated, std::ios::binary | std::ios::trunc) << wire;
    return ShellOutput("iconv -f ISO-8859-2 -t UTF-8 " + TmuxTerminal::Quote(translated.string()));
  }

  std::filesystem::path folder_;
  std::filesystem::path headlessFolder_;
  std::unique_ptr<TmuxTerminal> terminal_;
};

// The primary device attributes as xterm -ti vt340 answers them, and other
// replies a terminal gives: a cursor report, kitty's graphics answer, the
// cell size.
const std::string kDeviceAttributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
const std::string kOtherReplies = "\x1b[12;40R\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t";

// A capture with its colours shows a background colour somewhere.
bool ColoursShown(const std::string& capture) {
  return std::regex_search(capture, std::regex("\x1b\\[([0-9;]*;)?(4[0-7]|10[0-7]|48;[0-9;]+)m"));
}

// The first byte 80h-9Fh of `wire`, or -1.
long FirstC1Byte(const std::string& wire) {
  for (std::size_t at = 0; at < wire.size(); ++at) {
    const auto byte = static_cast<unsigned char>(wire[at]);
    if (byte >= 0x80 && byte <= 0x9F) return static_cast<long>(at);
  }
  return -1;
}

// With LANG=C the terminal gets ASCII: Hungarian letters as the C library
// transliterates them, boxes from the line drawing set, no byte above 7Fh.
TEST_F(TerminalKinds, TheCLocaleGetsAsciiAndLineDrawing) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu Enter @article");
  std::map<char32_t, char32_t> letter;
  const std::vector<char32_t> letters = Characters(kHungarianLetters);
  const std::string ascii = Iconv(kHungarianLetters, "UTF-8", "ASCII//TRANSLIT");
  ASSERT_EQ(ascii.size(), letters.size()) << ascii;
  for (std::size_t i = 0; i < letters.size(); ++i) letter[letters[i]] = static_cast<unsigned char>(ascii[i]);

  StartTerminal();
  Run("TERM=tmux-256color LANG=C LC_ALL=C", "--colours=256 S");
  auto same = [](const std::string& wire) { return wire; };
  EXPECT_EQ(WaitForWire(headless.Text("menu"), letter, false, same), "");
  terminal_->SendKeys({"Enter"});
  EXPECT_EQ(WaitForWire(headless.Text("article"), letter, false, same), "");
  terminal_->SendKeys({"Escape", "Escape"});
  std::string last;
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
  const std::string wire = WholeReaderWire();
  for (std::size_t at = 0; at < wire.size(); ++at)
    ASSERT_LT(static_cast<unsigned char>(wire[at]), 0x80) << "byte " << at;
  EXPECT_EQ(testing_support::FindControlLeak(wire), "");
}

// In an ISO-8859-2 locale (made by localedef for the test) every Hungarian
// letter goes out as its ISO-8859-2 byte, as iconv has it.
TEST_F(TerminalKinds, AnIso88592LocaleGetsItsOwnLetters) {
  const std::filesystem::path locales = folder_ / "locales";
  std::filesystem::create_directories(locales);
  if (std::system(("localedef -i hu_HU -f ISO-8859-2 " + TmuxTerminal::Quote((locales / "hu_HU.ISO-8859-2").string()) +
                   " >/dev/null 2>&1")
                      .c_str()) != 0)
    SKIP_MISSING("localedef cannot make hu_HU.ISO-8859-2 (Debian package locales)");
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu Enter @article");
  // The terminal shows ISO-8859-2 as xterm does through luit: the wire
  // translated to UTF-8 (by iconv), the line drawing set left as it is.
  std::map<char32_t, char32_t> letter;
  for (const char32_t c : Characters(kHungarianLetters)) letter[c] = c;
  const std::filesystem::path translated = folder_ / "wire.latin2";
  auto fromLatin2 = [&](const std::string& wire) {
    std::ofstream(translated, std::ios::binary | std::ios::trunc) << wire;
    return ShellOutput("iconv -f ISO-8859-2 -t UTF-8 " + TmuxTerminal::Quote(translated.string()));
  };

  StartTerminal();
  const std::string environment = "TERM=tmux-256color LOCPATH=" + TmuxTerminal::Quote(locales.string()) +
                                  " LANG=hu_HU.ISO-8859-2 LC_ALL=hu_HU.ISO-8859-2";
  Run(environment, "--colours=16 S");
  EXPECT_EQ(WaitForWire(headless.Text("menu"), letter, true, fromLatin2), "");
  terminal_->SendKeys({"Enter"});
  EXPECT_EQ(WaitForWire(headless.Text("article"), letter, true, fromLatin2), "");
  const std::string wire = ReaderWire();
  EXPECT_NE(wire.find(Iconv("Bevezető", "UTF-8", "ISO-8859-2")), std::string::npos);
  EXPECT_EQ(wire.find("ő"), std::string::npos) << "no UTF-8 on the wire";
  terminal_->SendKeys({"Escape", "Escape"});
  std::string last;
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

// vt100 has no colours: the colour scheme's main menu shows in attributes
// only, intense cells bold, the selection bar (a coloured background)
// reversed, and no colour sequence goes out.
TEST_F(TerminalKinds, AVt100ShowsAttributesWithoutColours) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'M' @mono");
  StartTerminal();
  Run("TERM=vt100", "M");
  std::string last;
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("mono")), last)) << last;
  // The wire as far as the same screen.
  testing_support::VtermScreen screen(25, 80);
  for (int attempt = 0; attempt < 300; ++attempt) {
    testing_support::VtermScreen fresh(25, 80);
    fresh.Feed(ReaderWire());
    if (fresh.Text() == TrimLines(headless.Text("mono"))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the poll's pace
  }
  screen.Feed(ReaderWire());
  const std::string page = headless.Screen("mono");
  ASSERT_EQ(page.size(), 4000u);
  int reversed = 0;
  int bold = 0;
  for (int cell = 0; cell < 2000; ++cell) {
    const auto attribute = static_cast<std::uint8_t>(page[cell * 2 + 1]);
    const auto code = static_cast<std::uint8_t>(page[cell * 2]);
    const testing_support::VtermCell shown = screen.Cell(cell / 80, cell % 80);
    SCOPED_TRACE("row " + std::to_string(cell / 80 + 1) + " column " + std::to_string(cell % 80 + 1) + " attribute " +
                 std::to_string(attribute));
    ASSERT_TRUE(shown.foregroundDefault && shown.backgroundDefault);
    ASSERT_EQ(shown.reverse, (attribute & 0x70) == 0x70);
    ASSERT_EQ(shown.blink, (attribute & 0x80) != 0);
    if (code != 0 && code != 32 && code != 255 && (attribute & 0x77) != 0) {
      ASSERT_EQ(shown.bold, (attribute & 0x08) != 0);
      ASSERT_EQ(shown.underline, (attribute & 0x77) == 0x01);
    }
    reversed += shown.reverse ? 1 : 0;
    bold += shown.bold ? 1 : 0;
  }
  EXPECT_GT(reversed, 0) << "the selection bar";
  EXPECT_GT(bold, 0);
  const std::regex colour("\x1b\\[[0-9;]*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9;]*)?m");
  EXPECT_FALSE(std::regex_search(ReaderWire(), colour)) << "a colour sequence went out";
  terminal_->SendKeys({"Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

struct TermCase {
  const char* term;
  const char* shows;  // part of the screen, or the error
  int exitCode;
};

// Other entries: each gets what its terminfo entry describes.
TEST_F(TerminalKinds, EachTerminfoEntryGetsItsOwnSequences) {
  const TermCase cases[] = {
      {"dumb", "cannot place the cursor", 2},
      {"xterm-256color", "Bevezető", 0},
      {"linux", "Bevezető", 0},
      {"vt220", "Bevezető", 0},
      {"no-such-terminal", "no terminfo entry", 2},
  };
  for (const TermCase& c : cases) {
    SCOPED_TRACE(c.term);
    terminal_ = nullptr;
    StartTerminal();
    std::filesystem::remove(folder_ / "wire.bin");
    Run(std::string("TERM=") + c.term, "S");
    std::string last;
    ASSERT_TRUE(WaitForSubstring(c.shows, last)) << last;
    if (c.exitCode == 0) terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(WaitForSubstring("exit=" + std::to_string(c.exitCode), last)) << last;
    const std::string wire = WholeReaderWire();
    if (c.exitCode == 0) {
      EXPECT_EQ(testing_support::FindControlLeak(wire), "");
    } else {
      // One line, and nothing else from the reader.
      EXPECT_EQ(std::count(wire.begin(), wire.end(), '\n'), 1) << wire;
      EXPECT_EQ(wire.find('\x1b'), std::string::npos) << wire;
    }
  }
}

// A stop from the shell, or Ctrl-Z typed, gives the terminal back; fg takes
// it again, draws the screen anew, and the keys work as before.
TEST_F(TerminalKinds, AStoppedReaderGivesTheTerminalBackAndRedrawsWhenContinued) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu Down @down");
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Ctrl-Z" : "kill -TSTP");
    terminal_ = nullptr;
    StartTerminal();
    terminal_->Start("cd " + TmuxTerminal::Quote(folder_.string()) + "; PS1='PROMPT$ ' exec bash --norc --noprofile -i",
                     {"PS1=PROMPT$ "});
    std::string last;
    ASSERT_TRUE(WaitForSubstring("PROMPT$", last)) << last;
    const std::string before = terminal_->Format("cursor #{cursor_flag}, alternate #{alternate_on}");
    terminal_->SendKeys(
        {std::string("sh -c 'echo $$ > reader.pid; exec ") + READER_TEXT_BINARY + " --issue=. S'", "Enter"});
    ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;
    if (byKey) {
      terminal_->SendKeys({"C-z"});
    } else {
      const int pid = std::stoi(ReadWholeFile(folder_ / "reader.pid"));
      ASSERT_EQ(kill(pid, SIGTSTP), 0);
    }
    ASSERT_TRUE(WaitForSubstring("Stopped", last)) << last;
    EXPECT_EQ(terminal_->Format("cursor #{cursor_flag}, alternate #{alternate_on}"), before);
    terminal_->SendKeys({"fg", "Enter"});
    ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << "after fg:\n" << last;
    EXPECT_EQ(terminal_->Format("#{keypad_cursor_flag}"), "1") << "keypad mode sent again";
    terminal_->SendKeys({"Down"});
    ASSERT_TRUE(WaitForText(TrimLines(headless.Text("down")), last)) << "after Down:\n" << last;
    terminal_->SendKeys({"Escape", "Escape"});
    ASSERT_TRUE(WaitForSubstring("PROMPT$", last)) << last;
  }
}

// Without job control Ctrl-Z cannot stop the reader: it goes on in the
// terminal as it was, and the key never reaches the program.
TEST_F(TerminalKinds, CtrlZWithoutJobControlLeavesTheReaderRunning) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu Down @down");
  StartTerminal();
  Run("TERM=tmux-256color", "S");
  std::string last;
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;
  terminal_->SendKeys({"C-z"});
  terminal_->SendKeys({"Down"});
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("down")), last)) << "after Ctrl-Z and Down:\n" << last;
  EXPECT_EQ(terminal_->Format("#{keypad_cursor_flag} #{alternate_on}"), "1 1");
  terminal_->SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

// A picture on screen when the reader is stopped comes back whole after fg.
TEST_F(TerminalKinds, AStoppedReaderDrawsItsPictureAgainWhenContinued) {
  StartTerminal();
  terminal_->Start("cd " + TmuxTerminal::Quote(folder_.string()) + "; PS1='PROMPT$ ' exec bash --norc --noprofile -i",
                   {});
  std::string last;
  ASSERT_TRUE(WaitForSubstring("PROMPT$", last)) << last;
  terminal_->SendKeys({std::string("sh -c 'echo $$ > reader.pid; exec ") + READER_BINARY +
                           " --issue=. --colours=truecolor --pictures=symbols S'",
                       "Enter"});
  auto showsAPicture = [](const std::string& text) {
    // Block elements, U+2580-U+259F, as UTF-8: E2 96 80-9F.
    return text.find("PROMPT$") == std::string::npos && text.find("\xE2\x96") != std::string::npos;
  };
  ASSERT_TRUE(terminal_->WaitFor(showsAPicture, last)) << last;
  // The logo stays until a key: once its fade is over (the same capture
  // for half a second), the picture stands.
  std::string picture;
  int same = 0;
  for (int attempt = 0; attempt < 400 && same < 10; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the poll's pace
    last = terminal_->Capture(true);
    same = last == picture ? same + 1 : 0;
    picture = last;
  }
  ASSERT_EQ(same, 10) << "the picture settles";
  const int pid = std::stoi(ReadWholeFile(folder_ / "reader.pid"));
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(WaitForSubstring("Stopped", last)) << last;
  terminal_->SendKeys({"clear", "Enter"});
  ASSERT_TRUE(
      terminal_->WaitFor([](const std::string& text) { return text.find("Stopped") == std::string::npos; }, last));
  terminal_->SendKeys({"fg", "Enter"});
  ASSERT_TRUE(terminal_->WaitFor([&](const std::string&) { return terminal_->Capture(true) == picture; }, last))
      << "after fg:\n"
      << last;
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("Bevezető", last)) << last;
  terminal_->SendKeys({"Escape"});
  ASSERT_TRUE(WaitForSubstring("PROMPT$", last)) << last;
}

struct HintCase {
  const char* environment;
  const char* arguments;
  const char* keys;          // tmux keys sent after the start
  const char* lastRow;       // what row 26 shows, trimmed
  const char* headlessKeys;  // the same screen headless (nothing: not compared)
};

// A terminal one row taller than the screen shows the keys' hint below it;
// the 25 rows above stay the program's screen.
TEST_F(TerminalKinds, ASpareRowShowsTheKeysHint) {
  const HintCase cases[] = {
      {"TERM=tmux-256color", "", "", "S colour · M monochrome", "@s"},
      {"TERM=tmux-256color", "", "S", "↑↓ Home End choose · Enter open · Esc back", "'S' @s"},
      {"TERM=tmux-256color", "--hints=off", "S", "", "'S' @s"},
      {"TERM=tmux-256color LANG=C LC_ALL=C", "", "S", "Up Down Home End choose | Enter open | Esc back", ""},
      {"TERM=vt100", "", "", "S colour · M monochrome", "@s"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " " + c.arguments + " keys " + c.keys);
    terminal_ = nullptr;
    StartTerminal(26);
    std::string expectedTop;
    if (*c.headlessKeys != '\0')
      expectedTop =
          TrimLines(testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, c.headlessKeys).Text("s"));
    Run(c.environment, c.arguments);
    std::string last;
    ASSERT_TRUE(WaitForSubstring("Mono", last)) << last;
    if (*c.keys != '\0') terminal_->SendKeys({c.keys});
    auto matches = [&](const std::string& text) {
      std::istringstream lines(text);
      std::string line;
      std::string top;
      for (int row = 0; row < 25 && std::getline(lines, line); ++row) top += line + "\n";
      std::string bottom;
      std::getline(lines, bottom);
      bottom = testing_support::TrimmedRow(bottom);
      return (expectedTop.empty() || top == expectedTop) && bottom == c.lastRow;
    };
    ASSERT_TRUE(terminal_->WaitFor(matches, last)) << last;
  }
}

// Under a picture the hint row stays free and says what ends it.
TEST_F(TerminalKinds, APictureLeavesTheHintRowFree) {
  StartTerminal(26);
  Run("TERM=tmux-256color", "--colours=truecolor --pictures=symbols S", READER_BINARY);
  std::string last;
  ASSERT_TRUE(WaitForSubstring("any key: on to the menu", last)) << last;
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("↑↓ Home End choose · Enter open · Esc back", last)) << last;
  // A gallery picture: Down three times to "Art gallery", its first picture.
  terminal_->SendKeys({"Down", "Down", "Down", "Enter", "Enter"});
  ASSERT_TRUE(WaitForSubstring("any key: back", last)) << last;
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("↑↓ Home End choose", last)) << last;
  terminal_->SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

}  // namespace

// In an ISO-8859-2 locale the logo's picture and the menu use only the
// set's characters: no byte 80h-9Fh goes out (an 8-bit terminal takes those
// as controls: 9Ah makes it answer with its attributes). Replies that come
// at the logo and at the menu are no keys: the reader goes on as if they
// had not come.
TEST_F(TerminalKinds, AnEightBitLocaleGetsTheLogoAndTheMenuAndTakesNoReplyForAKey) {
  if (!MakeLatin2Locale()) SKIP_MISSING("localedef cannot make hu_HU.ISO-8859-2 (Debian package locales)");
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_BINARY, headlessFolder_, "'S' Space @menu Down @down");
  std::map<char32_t, char32_t> letter;
  for (const char32_t c : Characters(kHungarianLetters)) letter[c] = c;
  auto fromLatin2 = [&](const std::string& wire) { return FromLatin2(wire); };
  for (const char* colours : {"16", "256", "truecolor"}) {
    SCOPED_TRACE(colours);
    terminal_ = nullptr;
    StartTerminal();
    std::filesystem::remove(folder_ / "wire.bin");
    Run("TERM=tmux-256color " + Latin2Environment(), std::string("--colours=") + colours + " S", READER_BINARY);
    // The logo shows as cells of colour.
    std::string last;
    ASSERT_TRUE(terminal_->WaitFor([&](const std::string&) { return ColoursShown(terminal_->Capture(true)); }, last))
        << terminal_->Capture(true);
    terminal_->SendBytes(kDeviceAttributes + kOtherReplies);
    terminal_->SendKeys({"Space"});
    EXPECT_EQ(WaitForWire(headless.Text("menu"), letter, true, fromLatin2), "");
    terminal_->SendBytes(kDeviceAttributes);
    terminal_->SendKeys({"Down"});
    EXPECT_EQ(WaitForWire(headless.Text("down"), letter, true, fromLatin2), "");
    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
    const std::string wire = WholeReaderWire();
    EXPECT_EQ(FirstC1Byte(wire), -1);
    EXPECT_EQ(testing_support::FindControlLeak(FromLatin2(wire)), "");
  }
}

// In a UTF-8 terminal too a reply at a menu is no key, whole or in parts.
TEST_F(TerminalKinds, RepliesAtAMenuChangeNothing) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu Down @down");
  StartTerminal();
  Run("TERM=tmux-256color", "S");
  std::string last;
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;
  terminal_->SendBytes(kDeviceAttributes + kOtherReplies);
  terminal_->SendBytes(kDeviceAttributes.substr(0, 5));
  terminal_->SendBytes(kDeviceAttributes.substr(5));
  terminal_->SendKeys({"Down"});
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("down")), last)) << last;
  terminal_->SendKeys({"Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

// tmux takes a kitty graphics query for a title: none is sent inside it,
// and the pane's title is the same after the reader, logo and all.
TEST_F(TerminalKinds, TheTmuxPanesTitleIsNeverTouched) {
  StartTerminal();
  std::string before;
  Run("TERM=tmux-256color", "S", READER_BINARY, [&] { before = terminal_->Format("#{pane_title}"); });
  ASSERT_FALSE(before.empty());
  std::string last;
  ASSERT_TRUE(terminal_->WaitFor([&](const std::string&) { return ColoursShown(terminal_->Capture(true)); }, last))
      << "the logo";
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("Bevezető", last)) << last;
  EXPECT_EQ(terminal_->Format("#{pane_title}"), before);
  terminal_->SendKeys({"Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
  EXPECT_EQ(terminal_->Format("#{pane_title}"), before);
  EXPECT_EQ(WholeReaderWire().find("\x1b_G"), std::string::npos) << "no kitty command inside tmux";
}

// A terminal without an alternate screen (vt100) is left cleared, the
// cursor at the top, as less leaves it: nothing of the reader's screen stays.
TEST_F(TerminalKinds, WithoutAnAlternateScreenTheScreenIsClearedOnExit) {
  StartTerminal();
  Run("TERM=vt100", "S");
  std::string last;
  ASSERT_TRUE(WaitForSubstring("Bevezető", last)) << last;
  terminal_->SendKeys({"Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
  EXPECT_EQ(last.find("Quorvantine"), std::string::npos) << last;
  EXPECT_EQ(last.rfind("exit=0", 0), 0u) << "at the top:\n" << last;
}

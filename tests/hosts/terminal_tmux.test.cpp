// The real reader in a real terminal (tmux at 80 x 25): what it shows equals
// the headless snapshots of the same keys, in the colour table's colours; the
// terminal comes back on every way out; nothing but the host's own sequences
// reaches the terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "article/scramble_key.h"
#include "hosts/common/print_notice.h"
#include "render/pc_colours.h"
#include "support/missing.h"
#include "support/reader_run.h"
#include "support/terminal_wire.h"
#include "support/tmux_terminal.h"
#include "support/vterm_screen.h"

namespace {

using testing_support::LastRow;
using testing_support::ReadWholeFile;
using testing_support::TmuxTerminal;
using testing_support::TrimLines;

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxTerminal::Available()) SKIP_MISSING("tmux is not installed: the terminal tests need it");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = testing_support::MakeRunFolder("tmux-" + name, true);
    headlessFolder_ = testing_support::MakeRunFolder("tmux-headless-" + name, true);
    terminal_ = std::make_unique<TmuxTerminal>(folder_);
  }

  // The pane's script: notes the terminal's modes, runs the reader (its pid in
  // reader.pid), says how it ended, notes the modes again and stays.
  // The text build unless `binary` names another: it starts straight at the
  // question, without the logo.
  std::string Script(const std::string& readerArguments, bool waitForLine = false,
                     const std::string& binary = READER_TEXT_BINARY) const {
    const std::string f = TmuxTerminal::Quote(folder_.string());
    return std::string("ulimit -c 0; cd ") + f + "; stty -g > modes-before; " + (waitForLine ? "read go; " : "") +
           "printf 'SHELL-BEFORE\\n'; sh -c 'echo $$ > reader.pid; exec " + binary + " --issue=. " + readerArguments +
           "'; echo \"exit=$?\"; stty -g > modes-after; echo MODES-SAVED; exec cat > /dev/null";
  }

  // A fresh tmux session in the same folder, without the last run's notes.
  void RestartTerminal() {
    terminal_ = nullptr;
    std::filesystem::remove(folder_ / "reader.pid");
    std::filesystem::remove(folder_ / "modes-after");
    terminal_ = std::make_unique<TmuxTerminal>(folder_);
  }

  bool WaitForText(const std::string& expected, std::string& last) {
    return terminal_->WaitFor([&](const std::string& text) { return text == expected; }, last);
  }
  bool WaitForSubstring(const std::string& part, std::string& last, double seconds = 10) {
    return terminal_->WaitFor([&](const std::string& text) { return text.find(part) != std::string::npos; }, last,
                              seconds);
  }

  void ExpectShellBack() {
    std::string last;
    ASSERT_TRUE(WaitForSubstring("MODES-SAVED", last)) << last;
    EXPECT_NE(last.find("SHELL-BEFORE"), std::string::npos) << "the shell's screen is back:\n" << last;
    EXPECT_EQ(ReadWholeFile(folder_ / "modes-after"), ReadWholeFile(folder_ / "modes-before"))
        << "the terminal's modes are back";
  }

  std::filesystem::path folder_;
  std::filesystem::path headlessFolder_;
  std::unique_ptr<TmuxTerminal> terminal_;
};

struct Step {
  const char* tmuxKey;
  const char* scriptToken;
};

// A tour of the menus; every screen on the way is compared.
const Step kTour[] = {
    {"S", "'S'"},      {"Down", "Down"}, {"Down", "Down"},   {"Enter", "Enter"}, {"Down", "Down"}, {"NPage", "PgDn"},
    {"End", "End"},    {"Home", "Home"}, {"Escape", "Esc"},  {"Up", "Up"},       {"Up", "Up"},     {"Enter", "Enter"},
    {"Escape", "Esc"}, {"Down", "Down"}, {"Down", "Down"},   {"Down", "Down"},   {"Down", "Down"}, {"Down", "Down"},
    {"Down", "Down"},  {"Down", "Down"}, {"Enter", "Enter"}, {"Escape", "Esc"},  {"Home", "Home"}, {"Escape", "Esc"},
};

std::string TourScript() {
  std::string script = "@s0";
  int step = 1;
  for (const Step& s : kTour) script += std::string(" ") + s.scriptToken + " @s" + std::to_string(step++);
  return script;
}

TEST_F(TerminalInTmux, ScreensEqualTheHeadlessSnapshotsAndEscReturnsToTheShell) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, TourScript());
  terminal_->Start(Script("--colours=16"));
  std::string last;
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("s0")), last)) << "first screen:\n" << last;
  int step = 1;
  for (const Step& s : kTour) {
    const std::string name = "s" + std::to_string(step++);
    if (!std::filesystem::exists(headless.snapDirectory / (name + ".txt"))) break;  // the program ended
    terminal_->SendKeys({s.tmuxKey});
    ASSERT_TRUE(WaitForText(TrimLines(headless.Text(name)), last)) << "after " << s.tmuxKey << " (" << name << "):\n"
                                                                   << last << "\nexpected:\n"
                                                                   << TrimLines(headless.Text(name));
  }
  // Esc from the main menu ends the program.
  for (int i = 0; i < 3 && last.find("exit=") == std::string::npos; ++i) {
    terminal_->SendKeys({"Escape"});
    WaitForSubstring("exit=", last, 2);
  }
  ExpectShellBack();
  EXPECT_NE(last.find("exit=0"), std::string::npos) << last;
}

// The colours as the terminal holds them, cell by cell, against the
// attributes of the headless snapshot.
TEST_F(TerminalInTmux, TheMainMenuShowsTheColourTablesColours) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu");
  const std::string screen = headless.Screen("menu");
  ASSERT_EQ(screen.size(), 4000u);
  terminal_->Start(Script("--colours=16 --blink=blink"));
  std::string last;
  ASSERT_TRUE(WaitForSubstring("Mono", last)) << last;
  terminal_->SendKeys({"S"});
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;

  std::string captured = terminal_->Capture(true);
  std::string fed;
  for (const char c : captured) fed += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testing_support::VtermScreen vterm(26, 80);
  vterm.Feed(fed);
  for (int cell = 0; cell < 2000; ++cell) {
    const auto attribute = static_cast<std::uint8_t>(screen[cell * 2 + 1]);
    const render::CellLook look = render::LookOfAttribute(attribute, render::BlinkMode::Blink, false);
    const testing_support::VtermCell shown = vterm.Cell(cell / 80, cell % 80);
    SCOPED_TRACE("row " + std::to_string(cell / 80 + 1) + " column " + std::to_string(cell % 80 + 1));
    const int foreground = shown.foregroundDefault ? 7 : shown.foregroundIndex;
    const int background = shown.backgroundDefault ? 0 : shown.backgroundIndex;
    const auto code = static_cast<std::uint8_t>(screen[cell * 2]);
    if (code != 0 && code != 32 && code != 255) {  // a blank's foreground is never seen
      ASSERT_EQ(foreground, render::AnsiIndexOfPcColour(look.foreground));
    }
    ASSERT_EQ(background, render::AnsiIndexOfPcColour(look.background));
    ASSERT_EQ(shown.blink, look.blink);
  }
}

// In the title, and in the hint line below the screen until the next key.
TEST_F(TerminalInTmux, TheEndOfAPrintoutIsToldInTheTitleAndTheHintLine) {
  const std::string keysHint = "↑↓ PgUp PgDn Home End scroll · P print · Esc back";
  terminal_ = std::make_unique<TmuxTerminal>(folder_, 80, 26);
  terminal_->Start(Script("--printer=printout.txt --printer-encoding=utf8 -- S"));
  std::string last;
  ASSERT_TRUE(WaitForSubstring("Bevezető", last)) << last;
  terminal_->SendKeys({"Down", "Enter"});
  ASSERT_TRUE(WaitForSubstring("Ezt a számot", last)) << last;
  const std::string titleBefore = terminal_->Format("#{pane_title}");
  EXPECT_EQ(titleBefore.find("printing ended"), std::string::npos);
  EXPECT_EQ(LastRow(terminal_->Capture()), keysHint);
  terminal_->SendKeys({"P"});
  std::string title;
  for (int tries = 0; tries < 100 && title.find("printing ended") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = terminal_->Format("#{pane_title}");
  }
  const std::string printed = ReadWholeFile(folder_ / "printout.txt");
  const std::size_t lines = static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\n'));
  EXPECT_GT(lines, 20u);
  const std::string notice = "printing ended: " + std::to_string(lines) + " lines went out";
  EXPECT_NE(title.find(notice), std::string::npos) << title;
  EXPECT_EQ(hosts::PrintNotice(1), "printing ended: 1 line went out");
  ASSERT_TRUE(terminal_->WaitFor([&](const std::string& text) { return LastRow(text) == notice; }, last)) << last;
  // The next key brings the keys' hint back; the screen above is the
  // program's as before.
  terminal_->SendKeys({"Down"});
  ASSERT_TRUE(terminal_->WaitFor([&](const std::string& text) { return LastRow(text) == keysHint; }, last)) << last;
  EXPECT_NE(last.find("Ezt a számot"), std::string::npos) << last;
  terminal_->SendKeys({"Escape", "Escape"});
  ExpectShellBack();
  // The pane's own title comes back with the shell: no notice outlives the reader.
  EXPECT_EQ(terminal_->Format("#{pane_title}"), titleBefore);
}

TEST_F(TerminalInTmux, AShrunkTerminalShowsANoticeAndThenTheScreenAgain) {
  const testing_support::ReaderRun headless =
      testing_support::RunReader(READER_TEXT_BINARY, headlessFolder_, "'S' @menu");
  terminal_->Start(Script(""));
  std::string last;
  ASSERT_TRUE(WaitForSubstring("Mono", last)) << last;
  terminal_->SendKeys({"S"});
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;
  terminal_->Resize(60, 20);
  ASSERT_TRUE(WaitForSubstring("80×25", last)) << last;
  terminal_->Resize(80, 25);
  ASSERT_TRUE(WaitForText(TrimLines(headless.Text("menu")), last)) << last;
}

TEST_F(TerminalInTmux, TheTerminalComesBackAfterSignals) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT, SIGSEGV};
  for (const int signal : signals) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    RestartTerminal();
    terminal_->Start(Script(""));
    std::string last;
    ASSERT_TRUE(WaitForSubstring("Mono", last)) << last;
    const int pid = std::stoi(ReadWholeFile(folder_ / "reader.pid"));
    ASSERT_EQ(kill(pid, signal), 0);
    ExpectShellBack();
    const std::string capture = terminal_->Capture();
    EXPECT_NE(capture.find("exit=" + std::to_string(128 + signal)), std::string::npos) << capture;
  }
}

// The terminal's own state, as tmux keeps it: cursor shown, alternate
// screen, cursor keys and keypad in application mode, insert and wrap
// modes, mouse reporting.
constexpr const char* kTerminalState =
    "cursor #{cursor_flag}, alternate screen #{alternate_on}, keypad #{keypad_cursor_flag} #{keypad_flag}, "
    "insert #{insert_flag}, wrap #{wrap_flag}, mouse #{mouse_any_flag}";

// Signals that come while a menu is shown (cursor hidden, keypad in
// application mode, the alternate screen full of colours) leave the
// terminal as it was before the reader started.
TEST_F(TerminalInTmux, TheTerminalComesBackAfterSignalsInTheMenu) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT, SIGSEGV};
  for (const int signal : signals) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    RestartTerminal();
    terminal_->Start(Script("S", true));  // waits for a line before the reader starts
    std::string last;
    ASSERT_TRUE(terminal_->WaitFor([](const std::string&) { return true; }, last));
    const std::string before = terminal_->Format(kTerminalState);
    terminal_->SendKeys({"Enter"});
    ASSERT_TRUE(WaitForSubstring("Bevezető", last)) << last;
    EXPECT_NE(terminal_->Format(kTerminalState), before) << "the reader has changed the terminal's state";
    const int pid = std::stoi(ReadWholeFile(folder_ / "reader.pid"));
    ASSERT_EQ(kill(pid, signal), 0);
    ExpectShellBack();
    EXPECT_EQ(terminal_->Format(kTerminalState), before);
    const std::string capture = terminal_->Capture();
    EXPECT_NE(capture.find("exit=" + std::to_string(128 + signal)), std::string::npos) << capture;
  }
}

// An article holding every code 0-255 and escape sequences of the kinds that
// would act on a terminal, as plain lines separated by CR LF. The three codes
// that would be stored as a line or file end come on lines of their own.
std::string HostileArticleText() {
  std::string text = "MARKER every code:\r\n";
  for (int code = 0; code < 256; ++code)
    if (code != 13 && code != 10 && code != 26) text += static_cast<char>(code);
  text += "\r\n\r\n\x1A\r\n\n";
  text +=
      "\r\n\x1b]0;PWNED\x07\x1b[2J\x1b[6n\x1bP+q\x1b\\\x9b"
      "31m\x1b[?1049l\x1b"
      "c\r\nMARKER end\r\n";
  return text;
}

// Plain lines (separated by CR LF) as an article file stores them: each line
// reversed and XOR the key, then CR LF. Plain 11, 12 and 28 would be stored
// as CR, LF and Ctrl-Z, so they are left out.
std::string StoredArticle(const std::string& plain) {
  std::string stored;
  std::size_t start = 0;
  while (start <= plain.size()) {
    std::size_t end = plain.find("\r\n", start);
    if (end == std::string::npos) end = plain.size();
    std::string line;
    for (std::size_t i = end; i > start; --i) {
      const auto c = static_cast<std::uint8_t>(plain[i - 1]);
      if (c == 11 || c == 12 || c == 28) continue;
      line += static_cast<char>(c ^ ScrambleKey);
    }
    stored += line + "\r\n";
    start = end + 2;
  }
  return stored;
}

// Every byte the reader sends to the terminal, from the shell's marker to
// the exit line, is one of the host's own sequences: on a tour of the menus,
// and on an article holding every code and escape sequences of its own.
TEST_F(TerminalInTmux, OnlyTheHostsOwnSequencesReachTheTerminal) {
  struct Stage {
    std::vector<std::vector<std::string>> sends;  // each a send of tmux keys
    const char* shows;                            // what the screen shows after them
  };
  struct Case {
    const char* what;
    bool hostileArticle;  // the sample's first article replaced by HostileArticleText
    const char* options;
    std::vector<Stage> stages;  // after the reader has asked "Mono vagy színes"
  };
  std::vector<std::vector<std::string>> tour{{"S"}};
  for (const Step& s : kTour) tour.push_back({s.tmuxKey});
  tour.insert(tour.end(), 3, {"Escape"});
  const Case cases[] = {
      {"a tour of the menus", false, "--colours=256", {{tour, "exit="}}},
      {"an article of every code",
       true,
       "--colours=truecolor",
       {{{{"S", "Enter"}}, "MARKER"}, {{{"NPage", "End", "Escape", "Escape"}}, "exit="}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartTerminal();
    const std::filesystem::path wire = folder_ / "wire.bin";
    std::filesystem::remove(wire);
    // The hostile article is stored as the reader stores lines (the authoring
    // tool refuses control codes).
    if (c.hostileArticle)
      std::ofstream(folder_ / "DAT" / "BEVEZET.DAT", std::ios::binary | std::ios::trunc)
          << StoredArticle(HostileArticleText());
    terminal_->Start(Script(c.options, true));
    terminal_->PipeOutput(wire);
    terminal_->SendKeys({"Enter"});
    std::string last;
    ASSERT_TRUE(WaitForSubstring("Mono", last)) << last;
    for (const Stage& stage : c.stages) {
      for (const std::vector<std::string>& keys : stage.sends) terminal_->SendKeys(keys);
      ASSERT_TRUE(WaitForSubstring(stage.shows, last)) << last;
    }
    const std::string bytes = TmuxTerminal::WaitForPiped(wire, "SHELL-BEFORE\r\n", "exit=");
    const std::size_t start = bytes.find("SHELL-BEFORE\r\n");
    const std::size_t end = bytes.rfind("exit=");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(testing_support::FindControlLeak(std::string_view(bytes).substr(start, end - start)), "");
    EXPECT_EQ(bytes.find("PWNED\x07"), std::string::npos);
  }
}

// The full build in a real terminal: the logo and a gallery picture come up
// as pictures (block symbols in colour), and the menus come back after them.
TEST_F(TerminalInTmux, TheLogoAndAGalleryPictureShowAndTheMenuComesBack) {
  terminal_->Start(Script("--colours=truecolor --pictures=symbols S", false, READER_BINARY));
  std::string last;
  auto showsAPicture = [](const std::string& text) {
    return text.find("Quorvantine VII.  ") == std::string::npos &&
           (text.find("▀") != std::string::npos || text.find("▄") != std::string::npos ||
            text.find("█") != std::string::npos || text.find("▌") != std::string::npos);
  };
  ASSERT_TRUE(terminal_->WaitFor(showsAPicture, last)) << "the logo:\n" << last;
  const std::string coloured = terminal_->Capture(true);
  bool hasColour = false;
  for (const char* sequence : {"38;2;", "48;2;", "38;5;", "48;5;"})
    hasColour = hasColour || coloured.find(sequence) != std::string::npos;
  EXPECT_TRUE(hasColour) << "colour sequences in the pane";
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("Art gallery", last)) << last;
  terminal_->SendKeys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(WaitForSubstring("A sárkányok fészke", last)) << last;
  terminal_->SendKeys({"Enter"});
  ASSERT_TRUE(terminal_->WaitFor(showsAPicture, last)) << "the picture:\n" << last;
  terminal_->SendKeys({"Space"});
  ASSERT_TRUE(WaitForSubstring("A sárkányok fészke", last)) << "the gallery menu again:\n" << last;
  terminal_->SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
}

// The libraries a process has mapped, one file name each, from its maps.
std::set<std::string> MappedLibraries(int pid) {
  std::set<std::string> names;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);)
    if (const std::size_t slash = line.rfind('/');
        slash != std::string::npos && line.find(".so", slash) != std::string::npos)
      names.insert(line.substr(slash + 1));
  return names;
}

// Both builds in a real terminal, the full one with a picture on it, map
// nothing of the window host: no SDL2, nor the X11 and Wayland libraries
// under it.
TEST_F(TerminalInTmux, TheTerminalHostMapsNoWindowLibrary) {
  for (const char* binary : {READER_TEXT_BINARY, READER_BINARY}) {
    SCOPED_TRACE(binary);
    RestartTerminal();
    const bool full = std::string(binary) == READER_BINARY;
    terminal_->Start(Script("--pictures=symbols S", false, binary));
    std::string last;
    // The logo of the full build, the main menu of the text build.
    ASSERT_TRUE(terminal_->WaitFor(
        [full](const std::string& text) {
          return full ? text.find("▀") != std::string::npos || text.find("▄") != std::string::npos
                      : text.find("Bevezető") != std::string::npos;
        },
        last))
        << last;
    const int pid = std::stoi(ReadWholeFile(folder_ / "reader.pid"));
    const std::set<std::string> mapped = MappedLibraries(pid);
    EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(), [](const std::string& name) {
      return name.rfind("libncursesw.so", 0) == 0;
    })) << "the maps list the terminal's own library";
    for (const std::string& name : mapped)
      for (const char* window : {"libSDL2", "libX11", "libxcb", "libwayland", "libpulse", "libdbus"})
        EXPECT_EQ(name.rfind(window, 0), std::string::npos) << name;
    terminal_->SendKeys(full ? std::vector<std::string>{"Space", "Escape"} : std::vector<std::string>{"Escape"});
    ASSERT_TRUE(WaitForSubstring("exit=0", last)) << last;
  }
}

}  // namespace

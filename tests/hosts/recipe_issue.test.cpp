// The docs' recipe for a new issue, run as it is written there
// (tests/tools/recipe.py): the issue it makes opens with its own menu and
// title, without --menu, headless in both builds, in a real terminal and in a
// window; grep and export need no --menu either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/command_run.h"
#include "support/reader_run.h"
#include "support/tmux_terminal.h"
#include "support/window/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;

constexpr const char* kTitle = "Próba Magazin I.";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The recipe's folder, made once per test: the issue in my-issue, the
// recipe's last commands as use-N.sh.
fs::path MakeRecipeIssue(const std::string& name) {
  const fs::path work = fs::temp_directory_path() / ("recipe-" + std::to_string(getpid())) / name;
  const testing_support::CommandRun made = testing_support::RunCommand(
      {"python3", std::string(TEST_SOURCE_DIR) + "/tools/recipe.py", RECIPE_DOCS_FILE, work.string(), ISSUE_TOOL,
       READER_BINARY, std::string(TEST_SOURCE_DIR) + "/../issue"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  return work;
}

// The recipe's command that holds `word`, as written.
std::string UseCommand(const fs::path& work, const std::string& word) {
  for (int number = 1; fs::exists(work / ("use-" + std::to_string(number) + ".sh")); ++number) {
    const fs::path file = work / ("use-" + std::to_string(number) + ".sh");
    if (ReadWholeFile(file).find(word) != std::string::npos) return file.string();
  }
  ADD_FAILURE() << "the recipe has no command with " << word;
  return {};
}

testing_support::CommandRun RunInFolder(const fs::path& folder, const std::string& script) {
  return testing_support::RunCommand({"sh", "-c", "cd \"$0\" && sh \"$1\"", folder.string(), script});
}

TEST(RecipeIssue, GrepAndExportNeedNoMenuOption) {
  const fs::path work = MakeRecipeIssue("tools");
  const testing_support::CommandRun grep = RunInFolder(work, UseCommand(work, " grep "));
  EXPECT_EQ(grep.exitCode, 0) << grep.err;
  EXPECT_EQ(grep.err, "");
  // What its comment says: "sárkány" in any case, with or without accents.
  EXPECT_EQ(Lines(grep.out), (std::vector<std::string>{
                                 "Első cikk: DAT\\ELSO.DAT:3: A ⟦SARKANY⟧ a hegyen lakik,",
                                 "Novella: DAT\\NOVELLA.DAT:3: Egyszer volt egy ⟦sárkány⟧,",
                                 "Térkép: DAT\\TERKEP.K1:3: A vár és környéke, a ⟦sárkány⟧ barlangjával.",
                             }));
  const testing_support::CommandRun exported = RunInFolder(work, UseCommand(work, " export "));
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  const std::string index = ReadWholeFile(work / "my-issue-html" / "index.html");
  EXPECT_NE(index.find(std::string("<title>") + kTitle + "</title>"), std::string::npos) << index;
  EXPECT_NE(index.find(std::string("<h1>") + kTitle + "</h1>"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"DAT/TERKEP.K1.html\">Térkép</a>"), std::string::npos);
  EXPECT_NE(index.find("A sárkány"), std::string::npos);
  EXPECT_EQ(index.find("Quorvantine"), std::string::npos);
  const testing_support::CommandRun text = testing_support::RunCommand(
      {ISSUE_TOOL, "export", (work / "my-issue").string(), (work / "text").string(), "--text"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(Lines(ReadWholeFile(work / "text" / "CONTENTS.txt")),
            (std::vector<std::string>{kTitle, "", "Első cikk  DAT/ELSO.DAT.txt", "Novella  DAT/NOVELLA.DAT.txt",
                                      "Térkép  DAT/TERKEP.K1.txt"}));
}

// Headless in both builds: the title bar, the tiled background and the
// article's title bar carry the issue's title; the picture rows are only in
// the full build.
TEST(RecipeIssue, OpensWithItsOwnMenuAndTitleInBothBuilds) {
  const fs::path work = MakeRecipeIssue("headless");
  const std::string centred = std::string(32, ' ') + kTitle + std::string(32, ' ');
  const std::string tile = std::string(kTitle) + "  ";
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "reader" : "reader_text");
    fs::create_directories(work / "snap");
    const std::string keys = std::string(full ? "Space " : "") +
                             "@menu Enter @article Esc Down Down Enter @text Space @picture Space Esc @last Esc";
    const testing_support::ReaderRun run =
        testing_support::RunReader(full ? READER_BINARY : READER_TEXT_BINARY, work, keys, {"--", "S"},
                                   testing_support::RunSetup{{}, work / "my-issue"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.Row("menu", 1), centred);
    EXPECT_EQ(run.Row("menu", 2).substr(0, tile.size() + 8), tile + std::string(kTitle).substr(0, 8));
    for (const char* row : {"Első cikk", "Novella", "Térkép"})
      EXPECT_NE(run.Text("menu").find(row), std::string::npos) << row;
    EXPECT_EQ(run.Text("menu").find("Képek") != std::string::npos, full) << run.Text("menu");
    EXPECT_EQ(run.Row("article", 1).rfind(std::string(" ") + kTitle + " ", 0), 0u) << run.Row("article", 1);
    EXPECT_NE(run.Row("article", 1).find("Első cikk"), std::string::npos);
    EXPECT_EQ(run.Row("article", 2).rfind("Első cikk", 0), 0u);
    EXPECT_EQ(run.Row("text", 2).rfind("Térkép", 0), 0u);
    EXPECT_NE(run.State("picture").find("\"mode\": 6"), std::string::npos);
    EXPECT_EQ(run.Row("last", 1), centred);
  }
}

// The recipe's reader command, as written, in a real terminal: the start-up
// question, the logo, then the issue's menu under its title; a printout's
// notice in the terminal's title names the issue.
TEST(RecipeIssue, TheRecipesReaderCommandInARealTerminal) {
  ASSERT_TRUE(testing_support::TmuxTerminal::Available()) << "tmux is not installed: the terminal tests need it";
  const fs::path work = MakeRecipeIssue("terminal");
  testing_support::TmuxTerminal terminal(work);
  terminal.Start("cd " + testing_support::TmuxTerminal::Quote(work.string()) + " && sh " +
                 testing_support::TmuxTerminal::Quote(UseCommand(work, "build/src/reader")) +
                 "; echo \"exit=$?\"; exec cat > /dev/null");
  std::string last;
  auto shows = [&](const std::string& part) {
    return terminal.WaitFor([&](const std::string& text) { return text.find(part) != std::string::npos; }, last);
  };
  ASSERT_TRUE(shows("Mono vagy")) << last;
  terminal.SendKeys({"S"});
  ASSERT_TRUE(
      terminal.WaitFor([](const std::string& text) { return text.find("Mono vagy") == std::string::npos; }, last))
      << last;
  terminal.SendKeys({"Space"});  // the logo
  ASSERT_TRUE(shows("Első cikk")) << last;
  EXPECT_EQ(Lines(last).at(0), std::string(32, ' ') + kTitle) << last;
  EXPECT_NE(last.find(std::string(kTitle) + "  " + kTitle), std::string::npos) << "the background";
  terminal.SendKeys({"Enter"});
  ASSERT_TRUE(shows("A SARKANY a hegyen")) << last;
  terminal.SendKeys({"P"});
  std::string title;
  for (int tries = 0; tries < 100 && title.find("printing ended") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = terminal.Format("#{pane_title}");
  }
  EXPECT_EQ(title, std::string(kTitle) + " - printing ended: 4 lines went out");
  terminal.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(shows("exit=0")) << last;
}

// The window's title names the program and the issue, read back from the X
// server as a window manager reads it (_NET_WM_NAME, UTF-8).
TEST(RecipeIssue, TheWindowsTitleNamesTheIssue) {
  ASSERT_TRUE(testing_support::XvfbDisplay::Available()) << "Xvfb, xdotool and import are needed";
  const fs::path work = MakeRecipeIssue("window");
  testing_support::XvfbDisplay display;
  ASSERT_TRUE(display.Started()) << "Xvfb did not start";
  testing_support::ChildProcess reader(
      {(work / "build/src/reader").string(), "--issue=my-issue", "--host=window", "--", "S"},
      {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11"}, work, work / "stderr.txt");
  const unsigned long window = display.WaitForWindow("reader", 20);
  ASSERT_NE(window, 0u) << ReadWholeFile(work / "stderr.txt");
  const testing_support::CommandRun name = testing_support::RunCommand(
      {"env", "DISPLAY=" + display.Name(), "LC_ALL=C.UTF-8", "xprop", "-id", std::to_string(window), "_NET_WM_NAME"});
  // The program, the issue, then perhaps the window's own notices.
  const std::string start = std::string("_NET_WM_NAME(UTF8_STRING) = \"reader \u2014 ") + kTitle;
  EXPECT_EQ(name.out.rfind(start, 0), 0u) << name.out << name.err;
  const std::string rest = name.out.substr(std::min(start.size(), name.out.size()));
  EXPECT_TRUE(rest == "\"\n" || rest.rfind(" \u2014 ", 0) == 0) << name.out;
  display.CloseWindow(window);
  int exitCode = -1;
  EXPECT_TRUE(reader.Wait(10, exitCode));
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

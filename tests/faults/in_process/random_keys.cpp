// 10,000 random key scripts through the headless host on the sample issue
// (with the illustrated article's row added), from a fixed seed: every run
// ends with exit code 0 or 3 (or 255 for Ctrl-Break at the start-up
// question, as DOS ends a program there), and at every key the program waits for, the
// heap holds BlankLine and the open article's lines and nothing else. A
// failure names the seed and the script; READER_RANDOM_SEED=N runs that seed
// alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "article/article_line.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "support/program/program_host.h"
#include "support/reader_run.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBaseSeed = 4242;
constexpr int kShards = 20;
constexpr int kRunsPerShard = 500;  // 10,000 in all

struct WeightedToken {
  const char* token;
  int weight;
};

// Keys that matter weigh most: the menu and editor keys, the pager's, the
// picture page's, printing. Esc is rarer, or few runs would get deep.
const WeightedToken kTokens[] = {
    {"Enter", 16}, {"Down", 14},     {"Up", 10},  {"Esc", 5},   {"Space", 6}, {"PgDn", 4},      {"PgUp", 3},
    {"Home", 2},   {"End", 2},       {"Left", 3}, {"Right", 3}, {"'P'", 2},   {"'p'", 1},       {"'+'", 4},
    {"'-'", 2},    {"'S'", 1},       {"'M'", 1},  {"'a'", 1},   {"'z'", 1},   {"'ő'", 1},       {"'1'", 1},
    {"Tab", 1},    {"Backspace", 1}, {"F1", 1},   {"Ins", 1},   {"Del", 1},   {"CtrlBreak", 1}, {"code:0", 1},
};

// From the main menu: nowhere in particular, the options, the colour editor,
// the stories, the gallery (Tápverseny in the text build), "Egyéb", the
// illustrated article's picture page.
const char* const kStartingPaths[] = {
    "",
    "",
    "Up Up Enter",
    "Up Up Enter Down Enter",
    "Up Up Enter Down Enter Down Down Enter",
    "Down Down Enter",
    "Down Down Down Enter",
    "Down Down Down Enter Down Enter",
    "Up Up Up Enter",
    testing_support::kOpenTheIllustratedRow,
    "Up Up Up Enter Up Up Enter Space",
    "Up Up Up Enter Up Up Enter Space '+' '+' '+' '+' '+'",
};

struct RandomRun {
  std::string script;
  std::vector<std::string> arguments;
  pc::Adapter adapter = pc::Adapter::Colour;
  // Decoding the start-up logo is most of a run's time; most runs go
  // without it (a missing logo is passed over at once).
  bool withLogo = false;
};

RandomRun MakeRun(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<int> weights;
  for (const WeightedToken& token : kTokens) weights.push_back(token.weight);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  RandomRun run;
  const std::vector<std::vector<std::string>> arguments = {{"S"}, {"S"}, {"S"}, {"M"}, {}};
  run.arguments = arguments[std::uniform_int_distribution<std::size_t>(0, arguments.size() - 1)(random)];
  if (std::uniform_int_distribution<int>(0, 4)(random) == 0) run.adapter = pc::Adapter::Monochrome;
  run.withLogo = std::uniform_int_distribution<int>(0, 7)(random) == 0;
  std::ostringstream script;
  // Most runs head for a deep screen first, then wander.
  if (run.arguments.empty() && std::uniform_int_distribution<int>(0, 3)(random) != 0)
    script << (std::uniform_int_distribution<int>(0, 1)(random) == 0 ? "'s' " : "'M' ");
  if (run.withLogo && READER_WITH_PICTURES) script << "Space ";
  script << kStartingPaths[std::uniform_int_distribution<std::size_t>(0, std::size(kStartingPaths) - 1)(random)] << ' ';
  const int length = std::uniform_int_distribution<int>(10, 100)(random);
  for (int i = 0; i < length; ++i) {
    switch (std::uniform_int_distribution<int>(0, 60)(random)) {
      case 0:
        script << "code:" << std::uniform_int_distribution<int>(1, 255)(random) << ' ';
        break;
      case 1:
        script << "ext:" << std::uniform_int_distribution<int>(0, 255)(random) << ' ';
        break;
      default:
        script << kTokens[pick(random)].token << ' ';
    }
  }
  // Half the runs then try to leave from wherever they are: Space ends the
  // picture page and the viewer, Esc the rest.
  if (std::uniform_int_distribution<int>(0, 1)(random) == 1)
    for (int i = 0; i < 6; ++i) script << "Space Esc ";
  run.script = script.str();
  return run;
}

std::string Describe(std::uint32_t seed, const RandomRun& run) {
  std::ostringstream text;
  text << "seed " << seed << " (READER_RANDOM_SEED=" << seed << "), "
       << (READER_WITH_PICTURES ? "reader" : "reader_text") << ", adapter "
       << (run.adapter == pc::Adapter::Monochrome ? "mono" : "colour") << (run.withLogo ? ", with" : ", without")
       << " the logo, arguments";
  for (const std::string& argument : run.arguments) text << " " << argument;
  text << ", keys: " << run.script;
  return text.str();
}

// What a sanitizer report should be followed by: the run it came from.
std::string currentRun;
#if defined(__SANITIZE_ADDRESS__)
void PrintCurrentRun() { std::fprintf(stderr, "while running %s\n", currentRun.c_str()); }
#endif

class RandomKeyScripts : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = testing_support::MakeRunFolder("random-keys-" + std::to_string(GetParam()), true);
    fs::current_path(folder_);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(PrintCurrentRun);
#endif
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // One run; false (with a failure naming the run) when it went wrong.
  bool RunOnce(std::uint32_t seed) {
    const RandomRun run = MakeRun(seed);
    currentRun = Describe(seed, run);
    // Each run starts from the issue as it came: no settings, no printout.
    for (const char* name : {"REVO6.CFG", "LPT1.PRN"}) fs::remove(folder_ / name);
    const fs::path logo = folder_ / "GFX" / "LOGO7.PCX";
    const fs::path logoAside = folder_ / "LOGO7.PCX";
    if (run.withLogo != fs::exists(logo)) fs::rename(run.withLogo ? logoAside : logo, run.withLogo ? logo : logoAside);
    hosts::KeyScript keys = hosts::ParseKeyScript(run.script);
    if (!keys.error.empty()) {
      ADD_FAILURE() << keys.error << "\n" << currentRun;
      return false;
    }
    testing_support::ProgramHost host(std::move(keys), std::nullopt);
    bool heapHeld = true;
    host.beforeEveryKey = [&heapHeld] { heapHeld = heapHeld && testing_support::HeapHoldsOnlyTheOpenArticle(); };
    const int exitCode = testing_support::RunProgramOnce(host, run.arguments, run.adapter);
    bool good = true;
    // Ctrl-Break at the start-up question, before the program switches the
    // console's break check off, ends it as the run-time library does.
    const bool brokenOffAtTheQuestion = exitCode == 255 && pc::ConsoleBreakCheck() && run.arguments.empty();
    if (exitCode != 0 && exitCode != 3 && !brokenOffAtTheQuestion) {
      ADD_FAILURE() << "exit code " << exitCode << "\n" << currentRun;
      good = false;
    }
    if (!heapHeld) {
      ADD_FAILURE() << "the heap held more than BlankLine and the open article\n" << currentRun;
      good = false;
    }
    if (exitCode == 0 && (pc::HeapBlocksInUse() != 1 || ArticleText.FirstLine != nullptr)) {
      ADD_FAILURE() << pc::HeapBlocksInUse() << " blocks in use at the end, BlankLine alone expected\n" << currentRun;
      good = false;
    }
    if (BlankLine != nullptr && BlankLine->text.View() != std::string(80, ' ')) {
      ADD_FAILURE() << "BlankLine changed\n" << currentRun;
      good = false;
    }
    return good;
  }

  fs::path previous_;
  fs::path folder_;
};

TEST_P(RandomKeyScripts, EndWithExitCode0Or3AndNoLineLeftOnTheHeap) {
  if (const char* only = std::getenv("READER_RANDOM_SEED")) {
    if (GetParam() != 0) GTEST_SKIP() << "READER_RANDOM_SEED runs one seed";
    RunOnce(static_cast<std::uint32_t>(std::strtoul(only, nullptr, 10)));
    return;
  }
  const std::uint32_t first = kBaseSeed + static_cast<std::uint32_t>(GetParam() * kRunsPerShard);
  for (std::uint32_t seed = first; seed < first + kRunsPerShard; ++seed)
    if (!RunOnce(seed)) break;  // the first failure is the one to look at
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomKeyScripts, ::testing::Range(0, kShards));

}  // namespace

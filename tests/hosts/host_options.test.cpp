/*
 * Runs the host option parser on made-up command lines and checks what it accepts, what it refuses
 * and what it prints. Parse builds an argv, captures both output streams round the call and hands
 * back options, exit code and texts together. Summary flattens accepted options into one string,
 * so that a table row can state the whole expected result. The list of built hosts is an argument,
 * so one test program covers builds with and without the window host. The last test leaves the
 * parser aside and checks the choice of colour depth from plain values.
 */
#include "hosts/common/host_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosts/terminal/terminal_host.h"

namespace {

const std::vector<std::string> kHeadlessAndTerminal = {"headless", "terminal"};
const std::vector<std::string> kWithWindow = {"headless", "terminal", "window"};

// The exit code starts at -1, a value no refusal or help text gives, and the tests expect it still
// there after a successful parse. A refusal gives 2, --help and --version give 0, and in both
// cases options is empty.
struct Parsed {
  std::optional<hosts::HostOptions> options;
  int exitCode = -1;
  std::string out;
  std::string error;
};

// Takes the arguments by value because argv needs writable strings, and the program name has to go
// in front of them.
Parsed Parse(std::vector<std::string> arguments, const std::vector<std::string>& builtHosts) {
  arguments.insert(arguments.begin(), "reader");
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, so nothing may be added to that vector from here
  // on; this is why the program name is inserted first.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Parsed parsed;
  // Capture has to begin before the call and be collected right after it, or the parser's text
  // would mix with the test program's own output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  parsed.options =
      hosts::ParseHostOptions(static_cast<int>(argv.size()), argv.data(), "reader", builtHosts, parsed.exitCode);
  parsed.error = testing::internal::GetCapturedStderr();
  parsed.out = testing::internal::GetCapturedStdout();
  return parsed;
}

// What a parse gave: the host, the adapter, the terminal's choices and the
// program's own arguments.
std::string Summary(const hosts::HostOptions& options) {
  // The three enums are written as numbers, so reordering their enumerators changes the expected
  // strings: "blink3" is the value 3 of options.blink.
  std::string summary = options.host + (options.adapter == pc::Adapter::Monochrome ? " mono" : " colour") + " blink" +
                        std::to_string(static_cast<int>(options.blink)) + " colours" +
                        std::to_string(static_cast<int>(options.colours)) + " pictures" +
                        std::to_string(static_cast<int>(options.pictures)) + " |";
  // Each argument brings its own leading space: {"S"} ends the summary in "| S", and no arguments
  // leave it ending in "|".
  for (const std::string& argument : options.programArguments) summary += " " + argument;
  return summary;
}

// Every word is followed by a space, so the label for no arguments starts directly at "with", and
// otherwise the words stay apart.
std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  return joined;
}

TEST(HostOptions, CommandLines) {
  // Read before the first Parse, whose capture redirects standard output while it lasts.
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> builtHosts;
    int exitCode;                    // -1: the options parse
    std::string summary;             // when they parse
    std::vector<std::string> has;    // in the output, or in the one error line
    std::vector<std::string> lacks;  // nowhere in the output or the error
    bool needsNoTerminal = false;    // the tests run without one on standard input
  };
  // What a command line gives when it names only the headless host; a row adds a space and the
  // program's arguments to it.
  const std::string headlessDefaults = "headless colour blink3 colours0 pictures0 |";
  // The first three strings or lists of a row are the input and the rest is expected. For example
  // {"--host=headless", "--", "--mono", "x"} gives "... | --mono x": the "--" itself is dropped,
  // and "--mono" after it is passed on instead of being refused as an unknown option. A new option
  // or default needs a row here, and a change to Summary changes the rows that parse.
  const Case cases[] = {
      // Everything that is not a host option is the program's command line.
      {{"--host=headless", "S"}, kHeadlessAndTerminal, -1, headlessDefaults + " S", {}, {}},
      {{"m", "--host=headless"}, kHeadlessAndTerminal, -1, headlessDefaults + " m", {}, {}},
      {{"--host=headless", "--", "--mono", "x"}, kHeadlessAndTerminal, -1, headlessDefaults + " --mono x", {}, {}},
      {{"--host", "headless", "--adapter=mono"},
       kHeadlessAndTerminal,
       -1,
       "headless mono blink3 colours0 pictures0 |",
       {},
       {}},
      // Bad options and values.
      {{"--host=headless", "--bogus"}, kHeadlessAndTerminal, 2, "", {}, {}},
      {{"--host=printer"}, kHeadlessAndTerminal, 2, "", {"printer"}, {}},
      {{"--host=headless", "--adapter=sepia"}, kHeadlessAndTerminal, 2, "", {"sepia"}, {}},
      {{"--host=headless", "--issue=/no/such/folder"}, kHeadlessAndTerminal, 2, "", {}, {}},
      {{"--host=headless", "--keys=Esc", "--keys-file=/etc/hostname"}, kHeadlessAndTerminal, 2, "", {}, {}},
      {{"--blink=fast"}, kHeadlessAndTerminal, 2, "", {"fast"}, {}},
      {{"--colours=8"}, kHeadlessAndTerminal, 2, "", {"8"}, {}},
      {{"--pictures=ascii"}, kHeadlessAndTerminal, 2, "", {"ascii"}, {}},
      {{"--hints=maybe"}, kHeadlessAndTerminal, 2, "", {"maybe"}, {}},
      // The terminal's options belong to the terminal host.
      {{"--host=headless", "--blink=bright"}, kHeadlessAndTerminal, 2, "", {"--host=terminal"}, {}},
      {{"--host=headless", "--colours=16"}, kHeadlessAndTerminal, 2, "", {"--host=terminal"}, {}},
      {{"--host=headless", "--pictures=symbols"}, kHeadlessAndTerminal, 2, "", {"--host=terminal"}, {}},
      {{"--host=headless", "--hints=off"}, kHeadlessAndTerminal, 2, "", {"--hints", "--host=terminal"}, {}},
      // Only the hosts of this build are offered and accepted.
      {{"--host=window"}, kHeadlessAndTerminal, 2, "", {"not part of this build", "--host=headless"}, {}},
      {{"--host=window", "--adapter=mono"}, kWithWindow, -1, "window mono blink3 colours0 pictures0 |", {}, {}},
      {{"--help"}, kHeadlessAndTerminal, 0, "", {"--host", "headless", "terminal", "--adapter"}, {"window"}},
      {{"--help"}, kHeadlessAndTerminal, 0, "", {"--blink", "host, terminal, bright, off or blink"}, {}},
      {{"--help"}, kWithWindow, 0, "", {"headless", "terminal", "window"}, {}},
      {{"--version"}, kHeadlessAndTerminal, 0, "", {"reader " READER_VERSION}, {}},
      // Without a terminal, one line names the other hosts.
      {{}, kHeadlessAndTerminal, 2, "", {"terminal", "--host=headless"}, {"window"}, true},
      {{"--host=terminal"}, kHeadlessAndTerminal, 2, "", {"terminal", "--host=headless"}, {"window"}, true},
      {{"S"}, kHeadlessAndTerminal, 2, "", {"terminal", "--host=headless"}, {"window"}, true},
      {{}, kWithWindow, 2, "", {"terminal", "--host=window", "--host=headless"}, {}, true},
  };
  for (const Case& c : cases) {
    // These rows expect the error for a missing terminal, so they are left out when the test
    // program itself has one on both standard input and output.
    if (c.needsNoTerminal && terminal) continue;
    const std::string label = Joined(c.arguments) + "with " + Joined(c.builtHosts);
    const Parsed parsed = Parse(c.arguments, c.builtHosts);
    EXPECT_EQ(parsed.exitCode, c.exitCode) << label;
    // Success is checked apart from the rest: the ASSERT guards the dereference below it, and a
    // successful parse has to be silent on both streams.
    if (c.exitCode == -1) {
      ASSERT_TRUE(parsed.options) << label;
      EXPECT_EQ(Summary(*parsed.options), c.summary) << label;
      EXPECT_EQ(parsed.out + parsed.error, "") << label;
      continue;
    }
    EXPECT_FALSE(parsed.options) << label;
    // A refusal writes exactly one finished line, to standard error only, so no usage text may
    // follow it. Exit code 0 means help or version text, which goes to standard output.
    if (c.exitCode == 2) {
      EXPECT_EQ(parsed.out, "") << label;
      EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << label << parsed.error;
    } else {
      EXPECT_NE(parsed.out, "") << label;
    }
    // Both streams are searched together, so the same `has` and `lacks` columns serve help texts
    // and error lines.
    const std::string printed = parsed.out + parsed.error;
    for (const std::string& word : c.has) EXPECT_NE(printed.find(word), std::string::npos) << label << printed;
    for (const std::string& word : c.lacks) EXPECT_EQ(printed.find(word), std::string::npos) << label << printed;
  }
}

TEST(HostOptions, WindowOptionsNeedTheirHost) {
  // Each row is refused for the host it is paired with, for a missing companion option or for its
  // value: scale 0 and 17 lie outside the range, while 3 is accepted below.
  const std::vector<std::string> refused[] = {
      {"--host=headless", "--scale=2"},
      {"--host=headless", "--fullscreen"},
      {"--host=window", "--snap-png"},
      {"--host=headless", "--snap-png"},  // without --snap-dir
      {"--host=window", "--scale=0"},
      {"--host=window", "--scale=17"},
      {"--host=window", "--phosphor=blue"},
      {"--host=window", "--keys=Enter"},
      {"--host=window", "--aspect=16:9"},
      {"--host=headless", "--aspect=square"},
      {"--host=headless", "--screenshot-aspect"},
  };
  for (const auto& arguments : refused) {
    const Parsed parsed = Parse(arguments, kWithWindow);
    EXPECT_FALSE(parsed.options) << arguments.back();
    EXPECT_EQ(parsed.exitCode, 2) << arguments.back();
    EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
  }
  const Parsed window =
      Parse({"--host=window", "--scale=3", "--fullscreen", "--adapter=mono", "--phosphor=amber", "--frame-log=f"},
            kWithWindow);
  ASSERT_TRUE(window.options) << window.error;
  EXPECT_EQ(window.options->scale, 3);
  EXPECT_TRUE(window.options->fullscreen);
  EXPECT_EQ(window.options->phosphor, render::Phosphor::Amber);
  // Neither --aspect nor --screenshot-aspect was given, so these two lines fix the defaults: four
  // to three, and screenshots without the aspect.
  EXPECT_EQ(window.options->aspect, hosts::DisplayAspect::FourThree);
  EXPECT_FALSE(window.options->screenshotAspect);
  const Parsed square = Parse({"--host=window", "--aspect=square", "--screenshot-aspect"}, kWithWindow);
  ASSERT_TRUE(square.options) << square.error;
  EXPECT_EQ(square.options->aspect, hosts::DisplayAspect::Square);
  EXPECT_TRUE(square.options->screenshotAspect);
  // The counterpart of the refused --snap-png row: with a --snap-dir the headless host takes it.
  // --phosphor is accepted by both hosts, here even without --adapter=mono.
  const Parsed headless = Parse({"--host=headless", "--snap-dir=/tmp", "--snap-png", "--phosphor=white"}, kWithWindow);
  ASSERT_TRUE(headless.options) << headless.error;
  EXPECT_TRUE(headless.options->snapPng);
  EXPECT_EQ(headless.options->phosphor, render::Phosphor::White);
}

TEST(HostOptions, ColourDepthFollowsTheChoiceOrTheTerminal) {
  using hosts::ColourChoice;
  using render::ColourDepth;
  struct Case {
    ColourChoice choice;
    const char* colorTerm;
    int colours;
    ColourDepth depth;
  };
  // An explicit choice wins over both other values. With Auto, "truecolor" or "24bit" decides
  // first, even at 8 colours; an unset or empty variable leaves it to the count, where 256 gives
  // Xterm256 and both 8 and -1 fall back to Ansi16.
  const Case cases[] = {
      {ColourChoice::Auto, "truecolor", 8, ColourDepth::TrueColour},
      {ColourChoice::Auto, "24bit", 256, ColourDepth::TrueColour},
      {ColourChoice::Auto, nullptr, 256, ColourDepth::Xterm256},
      {ColourChoice::Auto, "", 8, ColourDepth::Ansi16},
      {ColourChoice::Auto, nullptr, -1, ColourDepth::Ansi16},
      {ColourChoice::Ansi16, "truecolor", 256, ColourDepth::Ansi16},
      {ColourChoice::Xterm256, nullptr, 8, ColourDepth::Xterm256},
      {ColourChoice::TrueColour, nullptr, 8, ColourDepth::TrueColour},
  };
  // A null colorTerm must not be streamed as a C string, so the message puts "(unset)" in its
  // place.
  for (const Case& c : cases)
    EXPECT_EQ(hosts::ChooseColourDepth(c.choice, c.colorTerm, c.colours), c.depth)
        << static_cast<int>(c.choice) << " " << (c.colorTerm ? c.colorTerm : "(unset)") << " " << c.colours;
}

}  // namespace

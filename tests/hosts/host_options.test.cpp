#include "hosts/common/host_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosts/terminal/terminal_host.h"

namespace {

struct Parsed {
  std::optional<hosts::HostOptions> options;
  int exitCode = 0;
  std::string error;
};

Parsed Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "reader");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Parsed parsed;
  testing::internal::CaptureStderr();
  parsed.options = hosts::ParseHostOptions(static_cast<int>(argv.size()), argv.data(), "reader", parsed.exitCode);
  parsed.error = testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(HostOptions, TerminalOptionsNeedTheTerminalHost) {
  const std::vector<std::string> cases[] = {
      {"--host=headless", "--blink=bright"},
      {"--host=headless", "--colours=16"},
      {"--host=headless", "--pictures=symbols"},
      {"--blink=fast"},
      {"--colours=8"},
      {"--pictures=ascii"},
  };
  for (const auto& arguments : cases) {
    const Parsed parsed = Parse(arguments);
    EXPECT_FALSE(parsed.options) << arguments.back();
    EXPECT_EQ(parsed.exitCode, 2) << arguments.back();
    EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
  }
}

// The tests run without a terminal on standard input.
TEST(HostOptions, WithoutATerminalOneLineNamesTheOtherHosts) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "run from a terminal";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--host=terminal"}, {"S"}}) {
    const Parsed parsed = Parse(arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.error.find("terminal"), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("--host=window"), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("--host=headless"), std::string::npos) << parsed.error;
    EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
  }
}

TEST(HostOptions, WindowOptionsNeedTheirHost) {
  const std::vector<std::string> refused[] = {
      {"--host=headless", "--scale=2"},     {"--host=headless", "--fullscreen"},
      {"--host=window", "--snap-png"},      {"--host=headless", "--snap-png"},  // without --snap-dir
      {"--host=window", "--scale=0"},       {"--host=window", "--scale=17"},
      {"--host=window", "--phosphor=blue"}, {"--host=window", "--keys=Enter"},
  };
  for (const auto& arguments : refused) {
    const Parsed parsed = Parse(arguments);
    EXPECT_FALSE(parsed.options) << arguments.back();
    EXPECT_EQ(parsed.exitCode, 2) << arguments.back();
    EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
  }
  const Parsed window =
      Parse({"--host=window", "--scale=3", "--fullscreen", "--adapter=mono", "--phosphor=amber", "--frame-log=f"});
  ASSERT_TRUE(window.options) << window.error;
  EXPECT_EQ(window.options->scale, 3);
  EXPECT_TRUE(window.options->fullscreen);
  EXPECT_EQ(window.options->phosphor, render::Phosphor::Amber);
  const Parsed headless = Parse({"--host=headless", "--snap-dir=/tmp", "--snap-png", "--phosphor=white"});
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
  for (const Case& c : cases)
    EXPECT_EQ(hosts::ChooseColourDepth(c.choice, c.colorTerm, c.colours), c.depth)
        << static_cast<int>(c.choice) << " " << (c.colorTerm ? c.colorTerm : "(unset)") << " " << c.colours;
}

}  // namespace

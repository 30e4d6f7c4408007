#include "hosts/common/host_options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>

namespace hosts {
namespace {

// The hosts this build can run; the others are named in the error.
const std::vector<std::string> kBuiltHosts = {"headless", "terminal"};

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

const std::map<std::string, render::BlinkMode> kBlinkModes = {
    {"blink", render::BlinkMode::Blink}, {"bright", render::BlinkMode::Bright}, {"off", render::BlinkMode::Off}};
const std::map<std::string, ColourChoice> kColourChoices = {{"auto", ColourChoice::Auto},
                                                            {"16", ColourChoice::Ansi16},
                                                            {"256", ColourChoice::Xterm256},
                                                            {"truecolor", ColourChoice::TrueColour}};
const std::map<std::string, PictureChoice> kPictureChoices = {{"auto", PictureChoice::Auto},
                                                              {"kitty", PictureChoice::Kitty},
                                                              {"sixel", PictureChoice::Sixel},
                                                              {"iterm", PictureChoice::Iterm},
                                                              {"symbols", PictureChoice::Symbols}};

}  // namespace

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, const std::string& programName, int& exitCode) {
  HostOptions options;
  std::string adapter = "colour";
  CLI::App app{"Reads the issue of the Quorvantine VII. disk magazine in the current folder (or --issue).",
               programName};
  app.set_version_flag("--version", std::string(programName) + " " READER_VERSION);
  app.add_option("--host", options.host, "Where the reader runs: headless, terminal or window")
      ->check(CLI::IsMember({"headless", "terminal", "window"}));
  app.add_option("--issue", options.issueDirectory, "The issue folder to read (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--adapter", adapter, "The display adapter: colour or mono")->check(CLI::IsMember({"colour", "mono"}));
  app.add_option("--printer", options.printerPath, "The file that stands in for the printer (default: LPT1.PRN)");
  auto* keys = app.add_option("--keys", options.keys, "Headless: the key script");
  auto* keysFile = app.add_option("--keys-file", options.keysFile, "Headless: a file holding the key script")
                       ->check(CLI::ExistingFile);
  keys->excludes(keysFile);
  app.add_option("--snap-dir", options.snapDirectory, "Headless: the folder for snapshots")
      ->check(CLI::ExistingDirectory);
  std::string blinkName = "blink";
  std::string coloursName = "auto";
  std::string picturesName = "auto";
  auto* blink = app.add_option("--blink", blinkName, "Terminal: how blinking cells show: blink, bright or off")
                    ->check(CLI::IsMember({"blink", "bright", "off"}));
  auto* colours = app.add_option("--colours", coloursName, "Terminal: the colours it has: auto, 16, 256 or truecolor")
                      ->check(CLI::IsMember({"auto", "16", "256", "truecolor"}));
  auto* pictures =
      app.add_option("--pictures", picturesName, "Terminal: how pictures show: auto, kitty, sixel, iterm or symbols")
          ->check(CLI::IsMember({"auto", "kitty", "sixel", "iterm", "symbols"}));
  std::string hintsName = "on";
  auto* hints = app.add_option("--hints", hintsName, "Terminal: a line of key hints below the screen: on or off")
                    ->check(CLI::IsMember({"on", "off"}));
  app.add_option("--frame-log", options.frameLog,
                 "Headless: a file for a line per retrace and per palette update, with the time");
  app.add_option("arguments", options.programArguments, "The program's own command line (S, M or nothing)");
  app.positionals_at_end(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), e.what());
    exitCode = 2;
    return std::nullopt;
  }
  options.adapter = adapter == "mono" ? pc::Adapter::Monochrome : pc::Adapter::Colour;
  options.blink = kBlinkModes.at(blinkName);
  options.colours = kColourChoices.at(coloursName);
  options.pictures = kPictureChoices.at(picturesName);
  options.hints = hintsName == "on";

  auto fail = [&](const std::string& message) -> std::optional<HostOptions> {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
    exitCode = 2;
    return std::nullopt;
  };
  if (options.host.empty()) {
    if (std::find(kBuiltHosts.begin(), kBuiltHosts.end(), "terminal") != kBuiltHosts.end() &&
        StandardStreamsAreTerminals())
      options.host = "terminal";
    else
      return fail("the reader needs a terminal on standard input and output; use --host=window or --host=headless");
  }
  if (std::find(kBuiltHosts.begin(), kBuiltHosts.end(), options.host) == kBuiltHosts.end())
    return fail("the " + options.host + " host is not part of this build; use --host=terminal or --host=headless");
  if (options.host == "terminal" && !StandardStreamsAreTerminals())
    return fail(
        "the terminal host needs a terminal on standard input and output; use --host=window or "
        "--host=headless");
  if (options.host != "headless" && (options.keys || options.keysFile || options.snapDirectory || options.frameLog))
    return fail("--keys, --keys-file, --snap-dir and --frame-log belong to --host=headless");
  if (options.host != "terminal" && (blink->count() + colours->count() + pictures->count() + hints->count()) > 0)
    return fail("--blink, --colours, --pictures and --hints belong to --host=terminal");
  return options;
}

}  // namespace hosts

/*
 * Turns argv into a HostOptions in two stages. CLI11 first parses the words and checks each value
 * by itself, writing straight into the options' fields; a chain of checks then rejects options
 * that do not go with the chosen host. Options that take one of a few words are driven by small
 * tables, which give the help text, the accepted words and the stored value alike. Both stages
 * report a failure as one line on stderr, exit code 2 and an empty result.
 */
#include "hosts/common/host_options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "issue_facts/magazine_title.h"
#include "shown_text/shown_text.h"

namespace hosts {
namespace {

// A value an option accepts: the word on the command line and what it means.
template <typename Value>
struct Choice {
  const char* name;
  Value value;
};

// The tables have static storage because the callback in AddChoice refers to them and runs later,
// during the parse. A new word needs only a new row here: help, check and conversion all follow
// from it.
constexpr Choice<pc::PrinterEncoding> kPrinterEncodings[] = {{"cwi2", pc::PrinterEncoding::Cwi2},
                                                             {"utf8", pc::PrinterEncoding::Utf8}};
constexpr Choice<pc::Adapter> kAdapters[] = {{"colour", pc::Adapter::Colour}, {"mono", pc::Adapter::Monochrome}};
// "blink" is the older name of "terminal".
constexpr Choice<render::BlinkMode> kBlinkModes[] = {{"host", render::BlinkMode::Host},
                                                     {"terminal", render::BlinkMode::Blink},
                                                     {"bright", render::BlinkMode::Bright},
                                                     {"off", render::BlinkMode::Off},
                                                     {"blink", render::BlinkMode::Blink}};
constexpr Choice<ColourChoice> kColourChoices[] = {{"auto", ColourChoice::Auto},
                                                   {"16", ColourChoice::Ansi16},
                                                   {"256", ColourChoice::Xterm256},
                                                   {"truecolor", ColourChoice::TrueColour}};
constexpr Choice<PictureChoice> kPictureChoices[] = {{"auto", PictureChoice::Auto},
                                                     {"kitty", PictureChoice::Kitty},
                                                     {"sixel", PictureChoice::Sixel},
                                                     {"iterm", PictureChoice::Iterm},
                                                     {"symbols", PictureChoice::Symbols}};
constexpr Choice<bool> kHintChoices[] = {{"on", true}, {"off", false}};
constexpr Choice<render::Phosphor> kPhosphors[] = {
    {"green", render::Phosphor::Green}, {"amber", render::Phosphor::Amber}, {"white", render::Phosphor::White}};

constexpr Choice<DisplayAspect> kAspects[] = {{"4:3", DisplayAspect::FourThree}, {"square", DisplayAspect::Square}};

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// "a, b or c", each word with `prefix` in front.
std::string Alternatives(const std::vector<std::string>& words, const std::string& prefix = "") {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The last word gets " or " and those between get a comma: for a, b, c the separator is ", "
    // at i = 1 and " or " at i = 2, where i + 1 equals the size. One word stands alone, and an
    // empty list gives an empty text.
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += prefix + words[i];
  }
  return text;
}

// Adds `--name=WORD`, where WORD is one of `choices`; it sets `value`.
template <typename Value, std::size_t N>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, Value& value, const Choice<Value> (&choices)[N],
                       const std::string& description) {
  std::vector<std::string> names;
  for (const Choice<Value>& choice : choices) names.emplace_back(choice.name);
  // Holds references to the target field and the table, so both must outlive the parse. The
  // membership check runs before this callback, so a word outside the table does not get here;
  // without the option the callback does not run and the field keeps its default.
  auto pick = [&value, &choices](const std::string& word) {
    for (const Choice<Value>& choice : choices)
      if (word == choice.name) value = choice.value;
  };
  // The returned option lets the caller ask later whether it was given, which the stored value
  // alone cannot tell.
  return app.add_option_function<std::string>(name, pick, description + ": " + Alternatives(names))
      ->check(CLI::IsMember(names));
}

// `--host=NAME`, NAME one of the hosts of this build.
CLI::Option* AddHost(CLI::App& app, std::string& host, const std::vector<std::string>& builtHosts) {
  // A CLI11 validator returns an empty string to accept a value and the error message otherwise.
  // The list is captured by copy, so the validator owns what it needs. With terminal and headless
  // built, window gets "the window host is not part of this build; use --host=terminal or
  // --host=headless".
  auto known = [builtHosts](const std::string& name) -> std::string {
    if (std::find(builtHosts.begin(), builtHosts.end(), name) != builtHosts.end()) return "";
    return "the " + name + " host is not part of this build; use " + Alternatives(builtHosts, "--host=");
  };
  return app.add_option("--host", host, "Where the reader runs: " + Alternatives(builtHosts))
      ->check(CLI::Validator(known, "{" + CLI::detail::join(builtHosts) + "}"));
}

// The built hosts other than `host`, as "--host=a or --host=b".
std::string OtherHosts(const std::vector<std::string>& builtHosts, const std::string& host) {
  std::vector<std::string> others;
  // Keeps the order of the built hosts. When `host` is the only one built, the result is empty.
  std::copy_if(builtHosts.begin(), builtHosts.end(), std::back_inserter(others),
               [&host](const std::string& name) { return name != host; });
  return Alternatives(others, "--host=");
}

}  // namespace

// `exitCode` is written only on the paths that return nothing; after a successful parse it still
// holds what the caller put there.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, const std::string& programName,
                                            const std::vector<std::string>& builtHosts, int& exitCode) {
  HostOptions options;
  CLI::App app{"Reads the issue of the " + std::string(issue::kMagazineTitle) +
                   " disk magazine in the current folder (or --issue).",
               programName};
  // READER_VERSION has to be a string literal, since it is joined to the " " before it at compile
  // time.
  app.set_version_flag("--version", std::string(programName) + " " READER_VERSION);
  AddHost(app, options.host, builtHosts);
  // ExistingPath accepts a folder as well as a file, which the .zip form needs. A relative path is
  // checked against the folder that is current during the parse.
  app.add_option("--issue", options.issueDirectory,
                 "The issue folder to read, or a .zip of it (default: the current folder)")
      ->check(CLI::ExistingPath);
  AddChoice(app, "--adapter", options.adapter, kAdapters, "The display adapter");
  app.add_option("--printer", options.printerPath, "The file that stands in for the printer (default: LPT1.PRN)");
  AddChoice(app, "--printer-encoding", options.printerEncoding, kPrinterEncodings,
            "What the printout holds: the CWI-2 bytes with CR LF as LPT1 got them, or UTF-8 text");
  app.add_option("--menu", options.menuFile,
                 "A menu file to read in place of the issue folder's MENU.TXT; builtin: the built-in menu table");
  auto* keys = app.add_option("--keys", options.keys, "Headless: the key script");
  auto* keysFile = app.add_option("--keys-file", options.keysFile, "Headless: a file holding the key script")
                       ->check(CLI::ExistingFile);
  // Giving both is a parse error, in either order, so at most one source of keys is set
  // afterwards.
  keys->excludes(keysFile);
  app.add_option("--snap-dir", options.snapDirectory, "Headless: the folder for snapshots")
      ->check(CLI::ExistingDirectory);
  // The option pointers from here on are kept for the checks after the parse: --blink=host stores
  // the same value as no --blink at all, and only count() tells the two apart.
  auto* blink =
      AddChoice(app, "--blink", options.blink, kBlinkModes,
                "Terminal: how blinking cells show (host: the reader blinks them at the VGA's pace, the default)");
  auto* colours = AddChoice(app, "--colours", options.colours, kColourChoices, "Terminal: the colours it has");
  auto* pictures = AddChoice(app, "--pictures", options.pictures, kPictureChoices, "Terminal: how pictures show");
  auto* hints =
      AddChoice(app, "--hints", options.hints, kHintChoices, "Terminal: a line of key hints below the screen");
  // The window's options exist only in a build that has the window host.
  const bool windowBuilt = std::find(builtHosts.begin(), builtHosts.end(), "window") != builtHosts.end();
  app.add_option("--frame-log", options.frameLog,
                 std::string("Headless: a file for a line per retrace and per palette update, with the time") +
                     (windowBuilt ? "; window: a line per new picture shown" : ""));
  app.add_flag("--snap-png", options.snapPng, "Headless: each snapshot also as NAME.png");
  // Registered in every build, unlike the window's own options, because PNG snapshots use the
  // colour too.
  auto* phosphor = AddChoice(app, "--phosphor", options.phosphor, kPhosphors,
                             windowBuilt ? "Window and PNG snapshots: the monochrome display's colour"
                                         : "PNG snapshots: the monochrome display's colour");
  // These stay null in a build without the window host, so they may be followed only where
  // windowBuilt is true.
  CLI::Option* scale = nullptr;
  CLI::Option* fullscreen = nullptr;
  CLI::Option* aspect = nullptr;
  CLI::Option* screenshotAspect = nullptr;
  if (windowBuilt) {
    scale =
        app.add_option(
               "--scale", options.scale,
               "Window: the window is the 4:3 picture area 720x540 (square: the text screen) this many times (1-16)")
            ->check(CLI::Range(1, 16));
    fullscreen = app.add_flag("--fullscreen", options.fullscreen, "Window: start in full screen");
    aspect = AddChoice(app, "--aspect", options.aspect, kAspects,
                       "Window: every mode in one 4:3 picture area, or the text screen with square pixels");
    screenshotAspect = app.add_flag("--screenshot-aspect", options.screenshotAspect,
                                    "Window: F12 saves the picture as shown at 4:3, not the mode's own pixels");
  }
  app.add_option("arguments", options.programArguments, "The program's own command line (S, M or nothing)");
  // Host options are still recognised after a program argument: in "M --adapter=mono" the adapter
  // is set and M alone goes to the program. A "--" ends the host options.
  app.positionals_at_end(false);
  try {
    // The values reach `options` during this call; before it the fields hold their defaults.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // stand before the general one; behind it, --help would end as an error with code 2. CLI11's
    // exit prints the text and returns 0.
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Printed here and not through app.exit, which would add its usage hint and return CLI11's own
    // error codes in place of 2.
    shown_text::PrintLine(stderr, programName + ": " + e.what());
    exitCode = 2;
    return std::nullopt;
  }

  // Returns the function's own result type, so that each check below can report and leave in one
  // statement.
  auto fail = [&](const std::string& message) -> std::optional<HostOptions> {
    shown_text::PrintLine(stderr, programName + ": " + message);
    exitCode = 2;
    return std::nullopt;
  };
  const bool terminalBuilt = std::find(builtHosts.begin(), builtHosts.end(), "terminal") != builtHosts.end();
  // Without --host only the terminal host can be chosen by itself, and only with terminals at both
  // ends; any other host has to be named. The checks below rely on the name being settled here.
  if (options.host.empty()) {
    if (terminalBuilt && StandardStreamsAreTerminals())
      options.host = "terminal";
    else
      return fail("the reader needs a terminal on standard input and output; use " +
                  OtherHosts(builtHosts, "terminal"));
  }
  // Catches an explicit --host=terminal with a redirected stream, such as output into a pipe; the
  // automatic choice above has already passed the same test.
  if (options.host == "terminal" && !StandardStreamsAreTerminals())
    return fail("the terminal host needs a terminal on standard input and output; use " +
                OtherHosts(builtHosts, "terminal"));
  // Comes before the --snap-dir check below, so --snap-png with --host=window is told about the
  // wrong host, not about a missing folder.
  if (options.host != "headless" && (options.keys || options.keysFile || options.snapDirectory || options.snapPng))
    return fail("--keys, --keys-file, --snap-dir and --snap-png belong to --host=headless");
  // The window host takes a frame log as well, so only the terminal is refused; the message names
  // the window just where it is built.
  if (options.host == "terminal" && options.frameLog)
    return fail(std::string("--frame-log belongs to --host=headless") + (windowBuilt ? " and --host=window" : ""));
  if (options.snapPng && !options.snapDirectory) return fail("--snap-png needs --snap-dir");
  // windowBuilt is tested first because the four pointers are null without it. Counting uses also
  // refuses a value equal to the default, such as --aspect=4:3 with the headless host.
  if (windowBuilt && options.host != "window" &&
      (scale->count() + fullscreen->count() + aspect->count() + screenshotAspect->count()) > 0)
    return fail("--scale, --fullscreen, --aspect and --screenshot-aspect belong to --host=window");
  if (options.host == "terminal" && phosphor->count() > 0)
    return fail(std::string("--phosphor belongs to --host=headless") + (windowBuilt ? " and --host=window" : ""));
  if (options.host != "terminal" && (blink->count() + colours->count() + pictures->count() + hints->count()) > 0)
    return fail("--blink, --colours, --pictures and --hints belong to --host=terminal");
  // Here the host is one of the built ones, and the terminal host has terminals on both streams.
  // The start folder, the loaded menu, the issue tree and the archive name are not filled in by
  // the parse.
  return options;
}

}  // namespace hosts

// The command line of every host:
//   reader [HOST OPTIONS] [--] [PROGRAM ARGUMENTS]
// Host options start with "--"; everything else, and everything after "--",
// is the program's own command line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/issue_tree.h"
#include "platform/loaded_menu.h"
#include "platform/printer.h"
#include "platform/video_bios.h"
#include "render/pc_colours.h"
#include "render/pixel_renderer.h"

namespace hosts {

// Colours of the terminal: chosen from the environment, or given.
enum class ColourChoice { Auto, Ansi16, Xterm256, TrueColour };
// How the window shows the modes: all in one 4:3 picture area, as a 4:3
// monitor does, or the text screen with square pixels.
enum class DisplayAspect { FourThree, Square };
// How the terminal shows the graphics modes.
enum class PictureChoice { Auto, Kitty, Sixel, Iterm, Symbols };

struct HostOptions {
  std::string host;  // one of the hosts built into the binary
  std::string issueDirectory;
  pc::Adapter adapter = pc::Adapter::Colour;
  std::string printerPath;  // empty: LPT1.PRN in the issue folder
  pc::PrinterEncoding printerEncoding = pc::PrinterEncoding::Cwi2;
  std::string startFolder;  // where the reader was started; a printer command runs there, F12 screenshots go there
  std::string menuFile;     // empty: the issue folder's own, else the built-in table; "builtin": the built-in table
  std::optional<pc::LoadedMenu> menu;  // read before the run; nothing: the built-in table
  // The files of an issue given as a .zip, read before the run; the issue
  // directory is then the folder beside it that takes what the reader writes.
  std::shared_ptr<const pc::IssueTree> issueTree;
  std::string issueArchive;  // the .zip as --issue named it
  // Headless only.
  std::optional<std::string> keys;
  std::optional<std::string> keysFile;
  std::optional<std::string> snapDirectory;
  std::optional<std::string> frameLog;  // also the window's
  bool snapPng = false;
  // Terminal only.
  render::BlinkMode blink = render::BlinkMode::Host;
  ColourChoice colours = ColourChoice::Auto;
  PictureChoice pictures = PictureChoice::Auto;
  bool hints = true;  // a line of key hints below the screen when there is room
  // Window (and the headless host's PNG snapshots).
  render::Phosphor phosphor = render::Phosphor::Green;
  // Window only: 0 picks the largest window that fits the screen.
  int scale = 0;
  bool fullscreen = false;
  DisplayAspect aspect = DisplayAspect::FourThree;
  bool screenshotAspect = false;  // F12 saves the 4:3 picture as shown, not the mode's pixels

  std::vector<std::string> programArguments;
};

// Parses the command line. `builtHosts` names the hosts this binary has, in
// the order the help lists them; --host accepts only those. Without --host the
// terminal host runs when standard input and output are terminals. On --help
// or --version it prints and sets `exitCode` to 0; on a bad option or value it
// prints one line on stderr and sets `exitCode` to 2. Returns nothing in those
// cases.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, const std::string& programName,
                                            const std::vector<std::string>& builtHosts, int& exitCode);

}  // namespace hosts

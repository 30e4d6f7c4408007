// The headless host's key script: tokens separated by white space.
//   Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins
//   Del F1..F12 CtrlBreak      a key, as the BIOS delivers it
//   'text'                     its characters typed one by one (UTF-8 in the
//                              script, CWI-2 codes to the program)
//   code:N                     one raw key code N (0-255)
//   ext:N                      an extended key with scan code N (0-255)
//   @NAME                      a snapshot NAME the next time the program
//                              waits for a key (NAME: letters, digits, - _ .)
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard_bios.h"

namespace hosts {

struct SnapshotStep {
  std::string name;
};
using ScriptStep = std::variant<pc::KeyStroke, SnapshotStep>;

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the script is valid
};

KeyScript ParseKeyScript(std::string_view script);

}  // namespace hosts

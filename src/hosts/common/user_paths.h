// What the host checks and reads of the outside world before the program
// starts: the paths the user named, the key script file, the printer and the
// issue folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace hosts {

// The largest key script, from --keys or --keys-file: 1 MiB.
constexpr std::size_t kKeyScriptLimitBytes = 1 << 20;

// `path` taken relative to the folder the reader was started in: call it
// before entering the issue folder. Empty stays empty.
std::string AbsolutePath(const std::string& path);
std::string CurrentFolder();

// The whole key script file, or nothing with `error` set: a file that cannot
// be read, or one larger than kKeyScriptLimitBytes (reading stops within a
// block of that, so /dev/zero ends at once).
std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error);

// A terminal as the printer would receive the issue's bytes as control
// sequences: true when `path` names one (through links too).
bool IsTerminal(const std::string& path);

// Whether the current folder holds any of an issue's files: the folders DAT,
// KALAND or GFX, or the settings file, in any case.
bool HoldsIssueFiles();

}  // namespace hosts

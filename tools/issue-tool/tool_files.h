// Whole-file reads and writes of the commands, with errors as messages.
#pragma once

#include <optional>
#include <string>

// The file's bytes, or nothing with `error` set.
std::optional<std::string> ReadBinaryFile(const std::string& path, std::string& error);
// Writes next to `path` first and renames over it, so that a failed write
// never leaves a half-written file in its place.
bool WriteBinaryFile(const std::string& path, const std::string& bytes, std::string& error);

// Writing to a printer that may stop taking bytes (a named pipe nobody reads,
// a command that never reads its input) without hanging the reader.
#pragma once

#include <string_view>

namespace pc {

// Writes all of `bytes` to the non-blocking `descriptor`, waiting for it to
// take more for at most `seconds` in all. False when the time runs out or a
// write fails.
bool WriteWithin(int descriptor, std::string_view bytes, int seconds);

}  // namespace pc

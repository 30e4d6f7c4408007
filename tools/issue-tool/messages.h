// The tool's messages: printf's formats, written through the filter that
// shows control characters as escapes in the locale's character set, since
// they quote names and texts of files from anywhere.
#pragma once

#include <cstdio>

// Formats like std::fprintf and writes one line to `stream`; a line feed at
// the end of the format ends the line (one is added when missing).
void PrintMessage(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

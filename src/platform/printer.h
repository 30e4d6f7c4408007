// The printer device LPT1, stood in for by a file that grows by every line
// printed: by default LPT1.PRN in the current directory (the issue folder),
// or a path the user names. Bytes go out raw. A failed open or write puts the
// device into its error state, which the program reads and clears after
// every line.
//
// The default file is the issue folder's: only ever a regular file, never
// reached through a link, and created when the first line is printed. A
// named path is the user's choice and may be a named pipe or a device, but
// never a terminal, which would take the bytes as control sequences.
// A write that cannot finish within kPrinterWriteLimitSeconds (a pipe nobody
// reads) is the error state too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

constexpr int kPrinterWriteLimitSeconds = 5;

// Hosts name the file before the program starts; empty: the default file.
void SetPrinterPath(std::string path);

// What reaches the file: the program's CWI-2 bytes with CR LF, as LPT1 got
// them (the default), or text for today's machines: UTF-8 glyphs of the
// code page, each CR LF a line feed.
enum class PrinterEncoding { Cwi2, Utf8 };
void SetPrinterEncoding(PrinterEncoding encoding);
// The UTF-8 text of CWI-2 printer bytes, as PrinterEncoding::Utf8 writes
// them: for a host that offers both.
std::string PrinterUtf8Text(std::string_view cwi2Bytes);

// Lines that went out whole (ending in CR LF) since the last call: hosts ask
// when the program waits for a key, to tell that a printout has ended.
int TakePrintedLines();
// The program opens LPT1 for output in raw mode at start; it stays open.
// The file itself is opened at the first write, and again at the next write
// after an open failed.
void OpenPrinter();
// Writes the bytes and flushes them.
void PrinterWrite(std::string_view bytes);
// The error state since it was last read (0: none), cleared by reading.
std::uint16_t PrinterErrorState();

// The next `count` writes fail, as on a printer that is offline or out of
// paper for a while; nothing of them reaches the file.
void FailPrinterWrites(int count);

void ResetPrinter();

}  // namespace pc

#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "code_page/cwi2.h"
#include "platform/bounded_write.h"
#include "platform/dos_paths.h"
#include "platform/printer_command.h"

namespace pc {
namespace {

constexpr std::uint16_t kDeviceWriteFault = 160;  // the run-time library's "device write fault"
constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

std::string path;  // empty: the default file in the issue folder
int device = -1;
std::uint16_t errorState = 0;
int failingWrites = 0;
PrinterEncoding encoding = PrinterEncoding::Cwi2;
int printedLines = 0;

// The bytes as they reach the file in the chosen encoding.
std::string Encoded(std::string_view bytes) {
  if (encoding == PrinterEncoding::Cwi2) return std::string(bytes);
  return PrinterUtf8Text(bytes);
}

// "|COMMAND" names a command rather than a file; only the user's own
// command line sets the printer's path.
bool IsCommand() { return !path.empty() && path[0] == '|'; }

void CloseDevice() {
  if (device >= 0) close(device);
  device = -1;
}

// Opened without blocking, so that a named pipe with no reader is a failed
// open rather than a hang, and kept so for the bounded writes; appending, so
// that earlier printouts stay.
int OpenDevice() {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (path.empty()) {
    const int descriptor = OpenBeneath(kDefaultPrinterFile, kFlags);
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
      close(descriptor);
      return -1;
    }
    return descriptor;
  }
  const int descriptor = open(path.c_str(), kFlags, 0644);
  if (descriptor >= 0 && isatty(descriptor)) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::string PrinterUtf8Text(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text += '\n';
      ++i;
      continue;
    }
    text += cwi2::GlyphUtf8(static_cast<std::uint8_t>(bytes[i]));
  }
  return text;
}

void SetPrinterPath(std::string value) { path = std::move(value); }
void SetPrinterEncoding(PrinterEncoding value) { encoding = value; }

int TakePrintedLines() {
  const int lines = printedLines;
  printedLines = 0;
  // A printout has ended: a command's job is complete.
  if (lines > 0 && IsCommand()) EndPrinterCommandJob(0.5);
  return lines;
}

void OpenPrinter() {
  // A printer file that is a pipe whose reader went away must fail the write
  // (the device's error state) rather than end the process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  CloseDevice();
}

void PrinterWrite(std::string_view bytes) {
  if (failingWrites > 0) {
    --failingWrites;
    errorState = kDeviceWriteFault;
    return;
  }
  const std::string out = Encoded(bytes);
  if (IsCommand()) {
    if (!PrinterCommandWrite(path.substr(1), out)) {
      errorState = kDeviceWriteFault;
      return;
    }
  } else {
    if (device < 0) device = OpenDevice();
    // Unbuffered: a failed line leaves nothing behind that a later write
    // could still push out.
    if (device < 0 || !WriteWithin(device, out, kPrinterWriteLimitSeconds)) {
      errorState = kDeviceWriteFault;
      return;
    }
  }
  if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") ++printedLines;
}

std::uint16_t PrinterErrorState() {
  const std::uint16_t state = errorState;
  errorState = 0;
  return state;
}

void FailPrinterWrites(int count) { failingWrites = count; }

void ResetPrinter() {
  EndPrinterCommandJob(2);
  CloseDevice();
  errorState = 0;
  failingWrites = 0;
  path.clear();
  encoding = PrinterEncoding::Cwi2;
  printedLines = 0;
}

}  // namespace pc

#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "code_page/cwi2.h"
#include "platform/printer_command.h"

namespace pc {
namespace {

constexpr std::uint16_t kDeviceWriteFault = 160;  // the run-time library's "device write fault"

std::string path = "LPT1.PRN";
std::FILE* device = nullptr;
std::uint16_t errorState = 0;
int failingWrites = 0;
PrinterEncoding encoding = PrinterEncoding::Cwi2;
int printedLines = 0;

// The bytes as they reach the file in the chosen encoding.
std::string Encoded(std::string_view bytes) {
  if (encoding == PrinterEncoding::Cwi2) return std::string(bytes);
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

// "|COMMAND" names a command rather than a file; only the user's own
// command line sets the printer's path.
bool IsCommand() { return !path.empty() && path[0] == '|'; }

}  // namespace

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
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  if (IsCommand()) return;  // started with the first line of each printout
  // Opened without blocking, so that a named pipe with no reader is a failed
  // open rather than a hang; appending, so that earlier printouts stay.
  const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (descriptor >= 0) {
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    device = fdopen(descriptor, "ab");
    if (device == nullptr) close(descriptor);
  }
  // Unbuffered: a failed line leaves nothing behind that a later write could
  // still push out.
  if (device != nullptr) std::setvbuf(device, nullptr, _IONBF, 0);
  if (device == nullptr) errorState = kDeviceWriteFault;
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
  } else if (device == nullptr || std::fwrite(out.data(), 1, out.size(), device) != out.size() ||
             std::fflush(device) != 0) {
    errorState = kDeviceWriteFault;
    if (device != nullptr) std::clearerr(device);
    return;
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
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  errorState = 0;
  failingWrites = 0;
  path = "LPT1.PRN";
  encoding = PrinterEncoding::Cwi2;
  printedLines = 0;
}

}  // namespace pc

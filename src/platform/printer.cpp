#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace pc {
namespace {

constexpr std::uint16_t kDeviceWriteFault = 160;  // the run-time library's "device write fault"

std::string path = "LPT1.PRN";
std::FILE* device = nullptr;
std::uint16_t errorState = 0;
int failingWrites = 0;

}  // namespace

void SetPrinterPath(std::string value) { path = std::move(value); }

void OpenPrinter() {
  // A printer file that is a pipe whose reader went away must fail the write
  // (the device's error state) rather than end the process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  if (device != nullptr) std::fclose(device);
  device = nullptr;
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
  if (device == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), device) != bytes.size() ||
      std::fflush(device) != 0) {
    errorState = kDeviceWriteFault;
    if (device != nullptr) std::clearerr(device);
  }
}

std::uint16_t PrinterErrorState() {
  const std::uint16_t state = errorState;
  errorState = 0;
  return state;
}

void FailPrinterWrites(int count) { failingWrites = count; }

void ResetPrinter() {
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  errorState = 0;
  failingWrites = 0;
  path = "LPT1.PRN";
}

}  // namespace pc

#include "platform/printer.h"

#include <cstdio>

namespace pc {
namespace {

constexpr std::uint16_t kDeviceWriteFault = 160;  // the run-time library's "device write fault"

std::string path = "LPT1.PRN";
std::FILE* device = nullptr;
std::uint16_t errorState = 0;

}  // namespace

void SetPrinterPath(std::string value) { path = std::move(value); }

void OpenPrinter() {
  if (device != nullptr) std::fclose(device);
  device = std::fopen(path.c_str(), "ab");
}

void PrinterWrite(std::string_view bytes) {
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

void ResetPrinter() {
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  errorState = 0;
  path = "LPT1.PRN";
}

}  // namespace pc

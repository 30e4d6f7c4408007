/*
 * Extends a UTF-8 copy of the printer file by converting just the bytes past done_. That mark
 * moves on only after their text is written whole, so when a file cannot be opened or read, the
 * next call tries the same bytes again.
 */
#include "hosts/web/printout_text.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/printer.h"

namespace hosts {

void PrintoutText::Update() {
  // The module's own file system: both files are the host's, never an
  // issue's.
  const int printer = open(printerFile_.c_str(), O_RDONLY | O_CLOEXEC);
  if (printer < 0) return;
  const off_t size = lseek(printer, 0, SEEK_END);
  if (size < 0 || static_cast<std::uint64_t>(size) <= done_) {
    close(printer);
    return;
  }
  std::string bytes(static_cast<std::size_t>(static_cast<std::uint64_t>(size) - done_), '\0');
  const ssize_t got = pread(printer, bytes.data(), bytes.size(), static_cast<off_t>(done_));
  close(printer);
  if (got <= 0) return;
  bytes.resize(static_cast<std::size_t>(got));
  // The CR is left out of done_ too and is read again next time: 10 new bytes ending in CR advance
  // it by 9.
  if (bytes.back() == '\r') bytes.pop_back();
  if (bytes.empty()) return;
  const std::string text = pc::PrinterUtf8Text(bytes);
  const int out = open(textFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) return;
  const bool whole = write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(out);
  if (whole) done_ += bytes.size();
}

}  // namespace hosts

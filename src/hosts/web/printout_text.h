// The printout as UTF-8 text beside the printer's CWI-2 file, for the page
// to offer either: what --printer-encoding=utf8 would have written.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace hosts {

class PrintoutText {
 public:
  PrintoutText(std::string printerFile, std::string textFile)
      : printerFile_(std::move(printerFile)), textFile_(std::move(textFile)) {}
  // Appends the text of what was printed since the last call; a CR at the
  // end waits for the LF that may follow it.
  void Update();

 private:
  std::string printerFile_;
  std::string textFile_;
  std::uint64_t done_ = 0;  // bytes of the printer file already in the text
};

}  // namespace hosts

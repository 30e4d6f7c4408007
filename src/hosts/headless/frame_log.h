// The headless host's frame log: one line per retrace start the program
// waited for, and one per batch of DAC entries it wrote, each with the
// virtual time in seconds:
//
//   0.014268 retrace
//   0.014268 dac 256
//
// A batch is the entries written at one moment of virtual time: the host
// writes it out when the program next waits (for the clock, a retrace or a
// key) or ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace hosts {

class FrameLog {
 public:
  ~FrameLog();
  // False when the file cannot be made.
  bool Open(const std::string& path);

  void Retrace(double seconds);
  // Writes the entries completed since the last batch, if any.
  void EndDacBatch(double seconds);

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t dacWritesLogged_ = 0;
};

}  // namespace hosts

/*
 * Logs retraces and DAC writes by comparing the running write count with the count at the last
 * logged batch.
 */
#include "hosts/headless/frame_log.h"

#include "platform/vga_ports.h"

namespace hosts {

FrameLog::~FrameLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  // Earlier writes are left out: with 300 now and 556 at the next batch, the line says 256.
  dacWritesLogged_ = pc::DacWrites();
  return file_ != nullptr;
}

void FrameLog::Retrace(double seconds) {
  if (file_ == nullptr) return;
  // Writes still pending came before this retrace, so their line goes first.
  EndDacBatch(seconds);
  std::fprintf(file_, "%.6f retrace\n", seconds);
}

void FrameLog::EndDacBatch(double seconds) {
  if (file_ == nullptr) return;
  const std::uint64_t writes = pc::DacWrites();
  if (writes == dacWritesLogged_) return;
  std::fprintf(file_, "%.6f dac %llu\n", seconds, static_cast<unsigned long long>(writes - dacWritesLogged_));
  dacWritesLogged_ = writes;
}

}  // namespace hosts

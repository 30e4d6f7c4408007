// The hosts' frame logs (--frame-log), read back for tests and benchmarks.
// Every line starts with the time in seconds and a kind:
//
//   0.014268 retrace                       the headless host: a retrace began
//   0.014268 dac 256                       ... and DAC entries were written
//   1.234567 frame 13h 00ab...9f0c 86 87   the window: a picture shown (mode,
//                                          checksum, due frame, shown frame)
//   1.250000 key 1 88                      ... keys passed on (count, frame)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct FrameLine {
  double seconds = 0;
  std::string kind;
  std::string what;  // the line after the time: the kind and its fields
  // Of "frame" lines:
  std::string mode;
  std::string checksum;
  unsigned long long dueFrame = 0;
  unsigned long long shownFrame = 0;  // also of "key" lines
  // Of "key" lines:
  int keys = 0;
};

// The lines of the log, in order; lines that are cut short (the host may be
// writing while we read) or of a known kind with missing fields are left
// out.
std::vector<FrameLine> ReadFrameLog(const std::filesystem::path& file);
// The pictures of `mode` in the log.
int CountFrames(const std::vector<FrameLine>& lines, const std::string& mode);
std::vector<FrameLine> FramesOnly(const std::vector<FrameLine>& lines);

}  // namespace testing_support

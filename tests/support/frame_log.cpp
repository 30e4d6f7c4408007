/*
 * Parses a frame log line by line into records, then counts or filters those records by kind.
 * CountFrames and FramesOnly work on the vector that ReadFrameLog returns, so they never touch the
 * file. A log that cannot be opened gives an empty vector.
 */
#include "support/frame_log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

std::vector<FrameLine> ReadFrameLog(const std::filesystem::path& file) {
  std::vector<FrameLine> lines;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    std::istringstream time(text);
    FrameLine line;
    if (!(time >> line.seconds)) continue;
    // The rest of the line is kept whole, then split again: "1.25 key 1 88" gives what "key 1 88",
    // kind "key", keys 1 and shownFrame 88.
    std::getline(time >> std::ws, line.what);
    std::istringstream words(line.what);
    if (!(words >> line.kind)) continue;
    bool complete = true;
    if (line.kind == "frame")
      complete = static_cast<bool>(words >> line.mode >> line.checksum >> line.dueFrame >> line.shownFrame);
    else if (line.kind == "key")
      complete = static_cast<bool>(words >> line.keys >> line.shownFrame);
    if (complete) lines.push_back(line);
  }
  return lines;
}

int CountFrames(const std::vector<FrameLine>& lines, const std::string& mode) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&mode](const FrameLine& line) {
    return line.kind == "frame" && line.mode == mode;
  }));
}

std::vector<FrameLine> FramesOnly(const std::vector<FrameLine>& lines) {
  std::vector<FrameLine> frames;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(frames),
               [](const FrameLine& line) { return line.kind == "frame"; });
  return frames;
}

}  // namespace testing_support

// The CPU time of all a process's threads, as the scheduler counts it
// (/proc/PID/task/*/schedstat, in nanoseconds): finer than the clock ticks
// of /proc/PID/stat, for a fade of a few milliseconds.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace bench_support {

inline double ProcessCpuSeconds(int pid) {
  double seconds = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    double nanoseconds = 0;
    if (stat >> nanoseconds) seconds += nanoseconds * 1e-9;
  }
  return seconds;
}

}  // namespace bench_support

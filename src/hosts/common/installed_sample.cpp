/*
 * Joins a relative path fixed at build time to the running program's folder, then compares folders
 * by their resolved paths.
 */
#include "hosts/common/installed_sample.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace hosts {
namespace {

std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string real = resolved;
  std::free(resolved);
  return real;
}

}  // namespace

std::string InstalledSample() {
#ifdef READER_SAMPLE_FROM_PROGRAM
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return "";
  // readlink writes no terminating zero, so the length bounds the text.
  std::string folder(program, static_cast<std::size_t>(length));
  // Keeps the last slash: /usr/bin/reader becomes /usr/bin/.
  folder.resize(folder.rfind('/') + 1);
  const std::string sample = RealPath(folder + READER_SAMPLE_FROM_PROGRAM);
  struct stat status {};
  if (sample.empty() || stat(sample.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return "";
  return sample;
#else
  return "";
#endif
}

bool IsInstalledSample(const std::string& folder) {
  const std::string sample = InstalledSample();
  // The empty test comes first because an unresolvable folder also gives an empty path, which
  // would equal a missing sample.
  return !sample.empty() && RealPath(folder) == sample;
}

}  // namespace hosts

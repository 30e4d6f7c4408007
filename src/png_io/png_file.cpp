// A PNG written into a temporary file of its own first, so that nobody ever
// reads half a picture under the final name; it then takes that name in one
// step: rename replaces, link refuses an existing file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "png_io/png_io.h"

namespace pngio {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteFile(const std::string& path, const Image& image, Creation creation, std::string& error) {
  const std::optional<std::string> bytes = Encode(image, error);
  if (!bytes) return false;
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, *bytes) && fsync(fd) == 0;
  if (!ok) error = std::strerror(errno);
  if (close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok) {
    const int placed = creation == Creation::Exclusive ? link(temporary.c_str(), path.c_str())
                                                       : rename(temporary.c_str(), path.c_str());
    if (placed != 0) {
      error = std::strerror(errno);
      ok = false;
    }
  }
  const int savedErrno = errno;
  unlink(temporary.c_str());  // after rename it is gone already
  errno = savedErrno;
  return ok;
}

}  // namespace pngio

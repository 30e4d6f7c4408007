/*
 * Drains a descriptor into a string block by block, retrying reads that a signal interrupted.
 */
#include "platform/read_to_end.h"

#include <unistd.h>

#include <cerrno>

namespace pc {

int ReadToEnd(int descriptor, std::string& bytes, std::size_t limitBytes) {
  const std::size_t start = bytes.size();
  char block[65536];
  for (;;) {
    const ssize_t got = read(descriptor, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(block, static_cast<std::size_t>(got));
    // Tested after the append, so on EFBIG `bytes` already holds more than the limit.
    if (bytes.size() - start > limitBytes) return EFBIG;
  }
}

}  // namespace pc

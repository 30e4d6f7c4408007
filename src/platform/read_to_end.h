// Reading a whole file of the host's (a menu file, a key script, an issue
// file for the authoring tool) with a bound on its size.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

// Appends what `descriptor` holds from where it stands to its end to
// `bytes`, reading in large blocks. 0 when all was read; otherwise the errno
// of the failed read, or EFBIG once more than `limitBytes` were read.
int ReadToEnd(int descriptor, std::string& bytes, std::size_t limitBytes = std::string::npos);

}  // namespace pc

// The C library's CWI-2 converter: the reference the code page is checked
// against, independent of the program's own table.
#pragma once

#include <optional>
#include <string>

namespace testing_support {

// UTF-8 text in CWI-2; nothing when the C library has no CWI-2 or a
// character has no CWI-2 code.
std::optional<std::string> IconvUtf8ToCwi2(const std::string& utf8);

// CWI-2 bytes in UTF-8; nothing when the C library has no CWI-2 or a code
// is unassigned in its table.
std::optional<std::string> IconvCwi2ToUtf8(const std::string& cwi2);

}  // namespace testing_support

/*
 * Converts whole strings through iconv in either direction, with one shared routine that yields a
 * full result or nothing.
 */
#include "support/iconv_cwi2.h"

#include <iconv.h>

namespace testing_support {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, const std::string& text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = text;
  std::string out(4 * text.size() + 4, '\0');  // a CWI-2 code is at most 3 bytes of UTF-8
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // One bad or incomplete character fails the whole text; no partial result is returned.
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  // Cuts off the unused room: 5 plain letters get a buffer of 24 bytes, 19 stay unused and 5
  // remain.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> IconvUtf8ToCwi2(const std::string& utf8) { return Convert("CWI-2", "UTF-8", utf8); }

std::optional<std::string> IconvCwi2ToUtf8(const std::string& cwi2) { return Convert("UTF-8", "CWI-2", cwi2); }

}  // namespace testing_support

// The headless host's key script parser on any text.
#include "hosts/headless/key_script.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const hosts::KeyScript script = hosts::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.error.empty() && script.error.size() > size + 200) __builtin_trap();
  return 0;
}

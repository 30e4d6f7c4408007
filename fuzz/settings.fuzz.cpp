// LoadSettings on a settings file of any length and content.
#include "colours/settings.h"

#include <cstring>

#include "fuzz_folder.h"
#include "main/start_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(std::string(SettingsFile), data, size);
  ResetProgramState();
  const bool loaded = LoadSettings();
  if (loaded != (size >= 266)) std::abort();
  if (loaded && std::memcmp(&Settings, data, 266) != 0) std::abort();
  return 0;
}

#include "hosts/window/sdl_library.h"

#include <dlfcn.h>

namespace hosts {
namespace {

// Fills the table from the loaded library; false, naming the first function
// it lacks, when one is missing (an SDL2 older than these functions).
bool FindFunctions(void* library, SdlLibrary& table, std::string& missing) {
#define READER_SDL_FIND(name)                                                        \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, "SDL_" #name)); \
  if (table.name == nullptr) {                                                       \
    missing = "SDL_" #name;                                                          \
    return false;                                                                    \
  }
  READER_SDL_FUNCTIONS(READER_SDL_FIND)
  READER_SDL_FIND(GetWindowWMInfo)
#undef READER_SDL_FIND
  return true;
}

}  // namespace

std::optional<SdlLibrary> LoadSdlLibrary(const char* libraryName, std::string& error) {
  void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = std::string("cannot load SDL2: ") + (reason != nullptr ? reason : libraryName);
    return std::nullopt;
  }
  SdlLibrary table;
  std::string missing;
  if (!FindFunctions(library, table, missing)) {
    dlclose(library);
    error = std::string("cannot use SDL2 from ") + libraryName + ": it has no " + missing;
    return std::nullopt;
  }
  return table;
}

}  // namespace hosts

#include <gtest/gtest.h>

#include <string>

#include "hosts/window/sdl_library.h"

namespace {

using hosts::LoadSdlLibrary;
using hosts::SdlLibrary;

TEST(WindowSdlLibrary, TheSystemsSdl2HasEveryFunctionOfTheTable) {
  std::string error;
  const std::optional<SdlLibrary> sdl = LoadSdlLibrary(hosts::kSdlLibraryName, error);
  ASSERT_TRUE(sdl) << error;
#define EXPECT_FOUND(name) EXPECT_NE(sdl->name, nullptr) << "SDL_" #name;
  READER_SDL_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  // Callable without SDL_Init: the functions are the library's own.
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  EXPECT_STREQ(sdl->GetError(), "");
}

struct MissingCase {
  const char* library;
  const char* messagePart;
};

TEST(WindowSdlLibrary, ALibraryThatIsNotSdl2IsRefusedWithItsReason) {
  const MissingCase cases[] = {
      {"libSDL2-not-installed.so.0", "cannot load SDL2: libSDL2-not-installed.so.0"},
      // A real library, but not SDL: the first function of the table is missing.
      {"libm.so.6", "cannot use SDL2 from libm.so.6: it has no SDL_CreateRGBSurfaceWithFormatFrom"},
  };
  for (const MissingCase& test : cases) {
    std::string error;
    EXPECT_FALSE(LoadSdlLibrary(test.library, error)) << test.library;
    EXPECT_NE(error.find(test.messagePart), std::string::npos) << test.library << ": " << error;
  }
}

}  // namespace

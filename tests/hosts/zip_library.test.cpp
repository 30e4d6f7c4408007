/*
 * Loads libzip by name at run time and checks both outcomes: the system's library fills every
 * entry of the function table, and a missing or foreign library gives no table but an error text
 * saying why.
 */
#include "issue_zip/zip_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using issue_zip::LoadZipLibrary;
using issue_zip::ZipLibrary;

TEST(ZipLibrary, TheSystemsLibzipHasEveryFunctionOfTheTable) {
  std::string error;
  const std::optional<ZipLibrary> zip = LoadZipLibrary(issue_zip::kZipLibraryName, error);
  ASSERT_TRUE(zip) << error;
#define EXPECT_FOUND(name) EXPECT_NE(zip->name, nullptr) << "zip_" #name;
  READER_ZIP_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  // The functions are the library's own: an error made by one is read by another.
  zip_error_t zipError;
  zip->error_init(&zipError);
  // A null buffer with length 1 is an invalid argument, so libzip itself returns null and records
  // the reason in zipError. The next call must then read something other than "No error" from it.
  EXPECT_EQ(zip->source_buffer_create(nullptr, 1, 0, &zipError), nullptr);
  EXPECT_STRNE(zip->error_strerror(&zipError), "No error");
  zip->error_fini(&zipError);
  // Both calls must give the same pointer, so the system library is shared.
  EXPECT_EQ(issue_zip::SystemZipLibrary(error), issue_zip::SystemZipLibrary(error));
  EXPECT_NE(issue_zip::SystemZipLibrary(error), nullptr) << error;
}

struct MissingCase {
  const char* library;
  const char* messagePart;
};

TEST(ZipLibrary, ALibraryThatIsNotLibzipIsRefusedNamingThePackage) {
  const MissingCase cases[] = {
      {"libzip-not-installed.so.4",
       "cannot load libzip, which reads .zip issues (Debian package libzip4): "
       "libzip-not-installed.so.4"},
      // A real library, but not libzip: the first function of the table is missing.
      {"libm.so.6", "cannot use libzip from libm.so.6: it has no zip_discard (Debian package libzip4 has it)"},
  };
  for (const MissingCase& test : cases) {
    std::string error;
    EXPECT_FALSE(LoadZipLibrary(test.library, error)) << test.library;
    EXPECT_NE(error.find(test.messagePart), std::string::npos) << test.library << ": " << error;
  }
}

}  // namespace

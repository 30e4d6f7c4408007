/*
 * Fills a table of function pointers from a shared library opened at run time, so callers reach
 * libzip through the table and not by linking. LoadZipLibrary makes one attempt and explains a
 * failure in words; SystemZipLibrary runs it once and keeps the outcome for later calls.
 */
#include "issue_zip/zip_library.h"

#include <dlfcn.h>

namespace issue_zip {
namespace {

// Fills the table from the loaded library; false, naming the first function
// it lacks, when one is missing (a libzip older than these functions).
bool FindFunctions(void* library, ZipLibrary& table, std::string& missing) {
#define READER_ZIP_FIND(name)                                                        \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, "zip_" #name)); \
  if (table.name == nullptr) {                                                       \
    missing = "zip_" #name;                                                          \
    return false;                                                                    \
  }
  READER_ZIP_FUNCTIONS(READER_ZIP_FIND)
#undef READER_ZIP_FIND
  return true;
}

struct Loaded {
  std::optional<ZipLibrary> library;
  std::string error;
};

}  // namespace

std::optional<ZipLibrary> LoadZipLibrary(const char* libraryName, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's names out of later symbol lookups.
  void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = std::string("cannot load libzip, which reads .zip issues (Debian package libzip4): ") +
            (reason != nullptr ? reason : libraryName);
    return std::nullopt;
  }
  ZipLibrary table;
  std::string missing;
  if (!FindFunctions(library, table, missing)) {
    // The pointers found so far lead into this library, so the part-filled table is dropped with
    // it.
    dlclose(library);
    error = std::string("cannot use libzip from ") + libraryName + ": it has no " + missing +
            " (Debian package libzip4 has it)";
    return std::nullopt;
  }
  return table;
}

const ZipLibrary* SystemZipLibrary(std::string& error) {
  // The static's initialiser runs once even with several threads; a failure is kept too, so no
  // later call tries again.
  static const Loaded loaded = [] {
    Loaded result;
    result.library = LoadZipLibrary(kZipLibraryName, result.error);
    return result;
  }();
  if (!loaded.library) {
    error = loaded.error;
    return nullptr;
  }
  return &*loaded.library;
}

}  // namespace issue_zip

// libzip, loaded when the first .zip issue is opened rather than linked: a
// reader that shows an issue folder never maps it, nor the libcrypto and
// libbz2 it needs (about 1.4 MiB of memory in every run). Only libzip's
// header is needed to build; the functions come from the library through
// this table.
#pragma once

#include <zip.h>

#include <optional>
#include <string>

namespace issue_zip {

// Every libzip function the .zip reader calls, without its "zip_" prefix.
#define READER_ZIP_FUNCTIONS(X)   \
  X(discard)                      \
  X(error_fini)                   \
  X(error_init)                   \
  X(error_strerror)               \
  X(fclose)                       \
  X(file_get_external_attributes) \
  X(file_strerror)                \
  X(fopen_index)                  \
  X(fread)                        \
  X(get_num_entries)              \
  X(open_from_source)             \
  X(source_buffer_create)         \
  X(source_free)                  \
  X(stat_index)                   \
  X(stat_init)                    \
  X(strerror)

struct ZipLibrary {
#define READER_ZIP_POINTER(name) decltype(&::zip_##name) name = nullptr;
  READER_ZIP_FUNCTIONS(READER_ZIP_POINTER)
#undef READER_ZIP_POINTER
};

// The shared library of libzip's stable interface (Debian package libzip4),
// found as the system finds any library (never in the issue folder or the
// current one).
inline constexpr const char* kZipLibraryName = "libzip.so.4";

// Loads `libraryName` and looks up every function of the table. Nothing,
// with `error` saying why, when the library cannot be loaded or lacks one of
// them. A loaded library stays loaded for the rest of the process.
std::optional<ZipLibrary> LoadZipLibrary(const char* libraryName, std::string& error);

// The system's libzip, loaded at the first call (from any thread) and kept;
// nullptr, with `error` saying why, when it cannot be.
const ZipLibrary* SystemZipLibrary(std::string& error);

}  // namespace issue_zip

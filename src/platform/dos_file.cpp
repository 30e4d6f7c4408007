#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

#include "platform/dos_paths.h"

namespace pc {
namespace {

std::uint16_t lastError = kNoError;
std::set<int> openDescriptors;

std::uint16_t Fail(std::uint16_t code) { return lastError = code; }
void Succeed() { lastError = kNoError; }
bool Failed(std::uint16_t code) {
  Fail(code);
  return false;
}

// Opens a file beneath the issue folder; only a regular file is kept.
// Anything else in its place is refused without blocking (a named pipe would
// otherwise wait for a writer) and without being changed.
bool OpenRegular(DosFile& file, const std::string& relative, int flags) {
  const int descriptor = OpenBeneath(relative, flags | O_NONBLOCK);
  if (descriptor < 0) {
    Fail(ErrorOfOpen(errno));
    return false;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    Fail(kAccessDenied);
    return false;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file.descriptor = descriptor;
  file.bufferLength = file.bufferPosition = 0;
  file.inputEnded = false;
  openDescriptors.insert(descriptor);
  Succeed();
  return true;
}

// What stands at `relative` is a regular file or nothing; a link is neither.
bool IsRegularOrMissing(int folder, const std::string& name) {
  struct stat status {};
  if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

// The folder of a resolved path, opened; -1 with the error code set.
int OpenFolderOf(const IssuePath& path, std::string& name) {
  const int folder = OpenParentBeneath(path.relative, name);
  if (folder < 0) {
    const std::uint16_t error = ErrorOfOpen(errno);
    Fail(error == kFileNotFound ? std::uint16_t{kPathNotFound} : error);
  }
  return folder;
}

// Reads up to `bytes`, retrying short reads; stops at end of file or error.
std::int64_t ReadFully(int descriptor, std::uint8_t* into, std::uint64_t bytes) {
  std::uint64_t done = 0;
  while (done < bytes) {
    const ssize_t got = read(descriptor, into + done, bytes - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

// The next character of a text file without taking it, or -1 at the end.
int PeekText(DosFile& file) {
  if (file.bufferPosition == file.bufferLength) {
    if (file.inputEnded || file.descriptor < 0) return -1;
    const std::int64_t got = ReadFully(file.descriptor, file.buffer.data(), file.buffer.size());
    if (got < 0) Fail(kDiskReadError);
    if (got <= 0) {
      file.inputEnded = true;
      return -1;
    }
    file.bufferLength = static_cast<std::uint32_t>(got);
    file.bufferPosition = 0;
  }
  return file.buffer[file.bufferPosition];
}

}  // namespace

bool OpenExisting(DosFile& file, std::string_view dosPath, std::uint16_t recordSize) {
  const IssuePath path = ResolveDosPath(dosPath, false);
  if (!path.Found()) return Failed(path.error);
  file.recordSize = recordSize == 0 ? 1 : recordSize;
  return OpenRegular(file, path.relative, O_RDONLY);
}

bool CreateFile(DosFile& file, std::string_view dosPath, std::uint16_t recordSize) {
  const IssuePath path = ResolveDosPath(dosPath, true);
  if (!path.Found()) return Failed(path.error);
  file.recordSize = recordSize == 0 ? 1 : recordSize;
  // Never through a link; emptied only once it is known to be a regular file.
  if (!OpenRegular(file, path.relative, O_WRONLY | O_CREAT | O_NOFOLLOW)) return false;
  if (ftruncate(file.descriptor, 0) != 0) {
    CloseFile(file);
    return Failed(kAccessDenied);
  }
  return true;
}

bool CreateTempFile(DosFile& file, std::string_view dosFolder, std::string& dosPath) {
  std::string folder(dosFolder);
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  file.recordSize = 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random) return Failed(kAccessDenied);
    char name[16];
    std::snprintf(name, sizeof name, "%08X.$$$", static_cast<unsigned>(random));
    const IssuePath path = ResolveDosPath(folder + name, true);
    if (!path.Found()) return Failed(path.error);
    // Exclusive: never an existing file, never through a link.
    if (OpenRegular(file, path.relative, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW)) {
      dosPath = folder + name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CommitFile(DosFile& file) {
  if (file.descriptor < 0) return Failed(kFileNotOpen);
  if (fsync(file.descriptor) != 0) return Failed(kDiskWriteError);
  Succeed();
  return true;
}

std::uint32_t BlockRead(DosFile& file, void* buffer, std::uint32_t records) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return 0;
  }
  const std::uint64_t bytes = std::uint64_t{records} * file.recordSize;
  const std::int64_t got = ReadFully(file.descriptor, static_cast<std::uint8_t*>(buffer), bytes);
  if (got < 0) {
    Fail(kDiskReadError);
    return 0;
  }
  Succeed();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(got) / file.recordSize);
}

std::uint32_t BlockWrite(DosFile& file, const void* buffer, std::uint32_t records) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return 0;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  const std::uint64_t total = std::uint64_t{records} * file.recordSize;
  std::uint64_t done = 0;
  while (done < total) {
    const ssize_t put = write(file.descriptor, bytes + done, total - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Fail(kDiskWriteError);
      return static_cast<std::uint32_t>(done / file.recordSize);
    }
    done += static_cast<std::uint64_t>(put);
  }
  Succeed();
  return records;
}

std::int32_t FileSize(DosFile& file) {
  struct stat status {};
  if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0) {
    Fail(kFileNotOpen);
    return -1;
  }
  Succeed();
  return static_cast<std::int32_t>(status.st_size / file.recordSize);
}

bool AtEof(DosFile& file) {
  struct stat status {};
  if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0) {
    Fail(kFileNotOpen);
    return true;
  }
  const off_t position = lseek(file.descriptor, 0, SEEK_CUR);
  Succeed();
  return position >= status.st_size;
}

void CloseFile(DosFile& file) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return;
  }
  openDescriptors.erase(file.descriptor);
  const int result = close(file.descriptor);
  file.descriptor = -1;
  file.bufferLength = file.bufferPosition = 0;
  if (result != 0) {
    Fail(kDiskWriteError);
    return;
  }
  Succeed();
}

bool OpenText(DosFile& file, std::string_view dosPath) { return OpenExisting(file, dosPath, 1); }

PString<255> ReadLine(DosFile& file) {
  PString<255> line;
  Succeed();
  for (int c = PeekText(file); c >= 0 && c != 26; c = PeekText(file)) {
    ++file.bufferPosition;
    if (c == 13) {
      if (PeekText(file) == 10) ++file.bufferPosition;
      break;
    }
    line.Append(static_cast<char>(c));  // past 255 characters the rest is skipped
  }
  return line;
}

bool TextEof(DosFile& file) {
  const int c = PeekText(file);
  return c < 0 || c == 26;
}

bool ReplaceFile(std::string_view fromDosPath, std::string_view toDosPath) {
  const IssuePath from = ResolveDosPath(fromDosPath, false);
  if (!from.Found()) return Failed(from.error);
  const IssuePath to = ResolveDosPath(toDosPath, true);
  if (!to.Found()) return Failed(to.error);
  std::string fromName;
  std::string toName;
  const int fromFolder = OpenFolderOf(from, fromName);
  if (fromFolder < 0) return false;
  const int toFolder = OpenFolderOf(to, toName);
  if (toFolder < 0) {
    close(fromFolder);
    return false;
  }
  bool done = IsRegularOrMissing(fromFolder, fromName) && IsRegularOrMissing(toFolder, toName) &&
              renameat(fromFolder, fromName.c_str(), toFolder, toName.c_str()) == 0;
  // The new name must survive a power cut too: its folder goes to disk.
  done = done && fsync(toFolder) == 0;
  close(fromFolder);
  close(toFolder);
  if (!done) return Failed(kAccessDenied);
  Succeed();
  return true;
}

bool EraseFile(std::string_view dosPath) {
  const IssuePath path = ResolveDosPath(dosPath, false);
  if (!path.Found()) return Failed(path.error);
  std::string name;
  const int folder = OpenFolderOf(path, name);
  if (folder < 0) return false;
  const bool done = IsRegularOrMissing(folder, name) && unlinkat(folder, name.c_str(), 0) == 0;
  close(folder);
  if (!done) return Failed(kAccessDenied);
  Succeed();
  return true;
}

std::uint16_t IoResult() {
  const std::uint16_t code = lastError;
  lastError = kNoError;
  return code;
}

void ResetDosFiles() {
  for (const int descriptor : openDescriptors) close(descriptor);
  openDescriptors.clear();
  lastError = kNoError;
}

}  // namespace pc

#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__) && !defined(READER_NO_SIMD)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "platform/dos_paths.h"
#include "platform/issue_tree.h"

namespace pc {
namespace {

std::uint16_t lastError = kNoError;
std::set<int> openDescriptors;
// The read-ahead of the file closed last, kept for the next file's first
// read: one allocation of 64 KiB and its pages' faults for each open file
// would cost more than the small files being read.
std::unique_ptr<std::uint8_t[]> spareBuffer;

std::uint16_t Fail(std::uint16_t code) { return lastError = code; }

// Sends a file's or a folder's written data to the disk. The WebAssembly
// build's file systems (memory, or node's files under node) have no disk of
// their own to wait for, and their fsync is not usable on every stream.
bool SyncToDisk(int descriptor) {
#ifdef __EMSCRIPTEN__
  (void)descriptor;
  return true;
#else
  return fsync(descriptor) == 0;
#endif
}
void Succeed() { lastError = kNoError; }
bool Failed(std::uint16_t code) {
  Fail(code);
  return false;
}

// Opens a file beneath the issue folder; only a regular file is kept.
// Anything else in its place is refused before it is opened, and checked
// again once open (it may have been swapped in between): without blocking
// (a named pipe would otherwise wait for a writer) and without being changed.
// A path whose look-up already saw a regular file (IssuePath::seenRegular)
// is not looked at again before the open.
bool OpenRegular(DosFile& file, const IssuePath& path, int flags) {
  const std::string& relative = path.relative;
  if ((flags & O_ACCMODE) != O_RDONLY) flags |= O_NOFOLLOW;
  if (!path.seenRegular && !RegularOrMissingBeneath(relative, flags & O_NOFOLLOW)) {
    Fail(kAccessDenied);
    return false;
  }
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
  // The status flags are those of the open without O_NONBLOCK: no need to
  // ask for them first.
  fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  file.descriptor = descriptor;
  file.bufferLength = file.bufferPosition = 0;
  file.inputEnded = false;
  file.size = status.st_size;
  file.offset = 0;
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
    const ssize_t got = read(descriptor, into + done, static_cast<size_t>(bytes - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

// One read(2), retried only when interrupted before it read anything.
std::int64_t ReadOnce(int descriptor, std::uint8_t* into, std::uint64_t bytes) {
  for (;;) {
    const ssize_t got = read(descriptor, into, static_cast<size_t>(bytes));
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

// Makes sure the read-ahead holds unread bytes, reading the next part of the
// file when it is used up. The number of unread bytes, 0 at the end of the
// file, -1 on a read error (recorded as the last error). One read: one that
// gives less than asked (the rest of a small file) is not followed by
// another at once; the end is found once the bytes are used up.
std::int64_t ReadAhead(DosFile& file) {
  if (file.bufferPosition < file.bufferLength) return file.bufferLength - file.bufferPosition;
  if (file.inputEnded || file.descriptor < 0) return 0;
  // Zero at first: ReadLineView's search reads 64 bytes at once, bytes past
  // those the file gave included (and ignores them). The spare one was
  // zeroed so when it was made.
  if (!file.buffer && spareBuffer) file.buffer = std::move(spareBuffer);
  if (!file.buffer) file.buffer = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kReadAheadBytes]());
  const std::int64_t got = ReadOnce(file.descriptor, file.buffer.get(), kReadAheadBytes);
  file.bufferLength = file.bufferPosition = 0;
  if (got > 0) file.offset += got;
  if (got < 0) Fail(kDiskReadError);
  if (got <= 0) {
    file.inputEnded = true;
    return got;
  }
  file.bufferLength = static_cast<std::uint32_t>(got);
  return got;
}

// The next character of a text file without taking it, or -1 at the end.
int PeekText(DosFile& file) { return ReadAhead(file) > 0 ? file.buffer[file.bufferPosition] : -1; }

// The first carriage return or Ctrl-Z of `bytes`, or null. A line is
// short: its first 64 bytes are compared with both at once, sixteen at a
// time, which costs less than two searches. Past them the line is long, and
// the library's search, one for each, is the faster. Without SSE2 (or with
// READER_NO_SIMD, which the tests use to run that path natively) the
// library's search does it all.
const std::uint8_t* FindLineEnd(const std::uint8_t* bytes, std::size_t count) {
  std::size_t at = 0;
#if defined(__SSE2__) && !defined(READER_NO_SIMD)
  const __m128i carriageReturn = _mm_set1_epi8(13);
  const __m128i fileEnd = _mm_set1_epi8(26);
  for (; at + 16 <= count && at < 64; at += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const int found =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, carriageReturn), _mm_cmpeq_epi8(sixteen, fileEnd)));
    if (found != 0) return bytes + at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  const std::uint8_t* rest = bytes + at;
  const std::size_t left = count - at;
  const auto* lineEnd = static_cast<const std::uint8_t*>(std::memchr(rest, 13, left));
  const std::size_t before = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - rest) : left;
  const auto* ctrlZ = static_cast<const std::uint8_t*>(std::memchr(rest, 26, before));
  return ctrlZ != nullptr ? ctrlZ : lineEnd;
}

// The first carriage return or Ctrl-Z of the read-ahead from `from` up to
// `to`, as an offset in it, or `to` when there is none there. With SSE2 the
// 64 bytes from `from` are compared at once, into one bit each, without a
// branch on what they hold: a short line's end is then the lowest bit, and
// lines of random lengths cost no mispredicted loop exits. Bytes past `to`
// (past what the file gave, or a line's 256th) do not count. The rest, and
// a search near the end of the read-ahead, is FindLineEnd's.
std::uint32_t NextLineEnd(const DosFile& file, std::uint32_t from, std::uint32_t to) {
  const std::uint8_t* start = file.buffer.get() + from;
#if defined(__SSE2__) && !defined(READER_NO_SIMD)
  if (from + 64 <= kReadAheadBytes) {
    const __m128i carriageReturn = _mm_set1_epi8(13);
    const __m128i fileEnd = _mm_set1_epi8(26);
    std::uint64_t ends = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + 16 * i));
      const auto found = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, carriageReturn), _mm_cmpeq_epi8(sixteen, fileEnd))));
      ends |= std::uint64_t{found} << (16 * i);
    }
    if (ends != 0) {
      const std::uint32_t at = from + static_cast<std::uint32_t>(__builtin_ctzll(ends));
      return at < to ? at : to;
    }
    if (from + 64 >= to) return to;
    start += 64;
    from += 64;
  }
#endif
  const std::uint8_t* end = FindLineEnd(start, to - from);
  return end != nullptr ? from + static_cast<std::uint32_t>(end - start) : to;
}

// Called once the read-ahead is used up while the rest of an over-long line
// is skipped: a hole of a sparse file reads as zeros, which hold no line
// end, so the search goes on at the next data and ends at a hole that runs
// to the end of the file.
void SkipHoles(DosFile& file) {
  const off_t here = lseek(file.descriptor, 0, SEEK_CUR);
  if (here < 0) return;
#ifdef SEEK_DATA
  const off_t data = lseek(file.descriptor, here, SEEK_DATA);
  if (data >= 0) file.offset = data;
  if (data < 0 && errno == ENXIO) file.inputEnded = true;
#endif  // file systems without holes (the browser's) have none to skip
}

// Every one of `count` bytes is zero: they may be read from a hole. Most
// data fails at its first byte.
bool AllZero(const std::uint8_t* bytes, std::size_t count) {
  return count > 0 && bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0;
}

// Bytes of the read-ahead not yet taken go back to the file before a write,
// so that it lands where the program's position is.
void DropReadAhead(DosFile& file) {
  const std::uint32_t unread = file.bufferLength - file.bufferPosition;
  if (unread > 0 && lseek(file.descriptor, -static_cast<off_t>(unread), SEEK_CUR) >= 0) file.offset -= unread;
  file.bufferLength = file.bufferPosition = 0;
  file.inputEnded = false;
}

// A name CreateTempFile makes: eight capital hexadecimal digits and ".$$$".
bool IsTempFileName(std::string_view name) {
  if (name.size() != 12 || name.substr(8) != ".$$$") return false;
  return std::all_of(name.begin(), name.begin() + 8,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Temporary files of ours that a save killed before its rename left behind:
// regular files of such a name, untouched for longer than any save takes.
// Removed from `dosFolder` before a new one is made there; a link or a
// folder of such a name is left alone, and so is a fresh one (another
// reader's save in progress).
void RemoveStaleTempFiles(const std::string& dosFolder) {
  constexpr time_t kStaleSeconds = 10 * 60;
  const IssuePath path = ResolveDosPath(dosFolder.empty() ? "." : dosFolder, false);
  if (!path.Found()) return;
  const int descriptor = OpenBeneath(path.relative, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  DIR* listing = fdopendir(descriptor);
  if (listing == nullptr) {
    close(descriptor);
    return;
  }
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTempFileName(entry->d_name)) continue;
    struct stat status {};
    if (fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        status.st_mtime + kStaleSeconds < now)
      unlinkat(descriptor, entry->d_name, 0);
  }
  closedir(listing);
}

// Opens the file of the issue tree (issue_tree.h) that `dosPath` names, if
// there is a tree and it has one: its bytes are copied into an anonymous
// memory file, which every operation then reads as it reads a file on disk.
bool OpenFromTree(DosFile& file, std::string_view dosPath) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const IssueTree* tree = CurrentIssueTree();
  if (tree == nullptr) return false;
  const std::optional<std::string> path = FindInTree(*tree, dosPath);
  if (!path) return false;
  const std::string& bytes = tree->files.at(*path);
  const int descriptor = memfd_create("issue-file", MFD_CLOEXEC);
  if (descriptor < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      close(descriptor);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  lseek(descriptor, 0, SEEK_SET);
  file.descriptor = descriptor;
  file.bufferLength = file.bufferPosition = 0;
  file.inputEnded = false;
  file.size = static_cast<std::int64_t>(bytes.size());
  file.offset = 0;
  openDescriptors.insert(descriptor);
  Succeed();
  return true;
#else
  (void)file;
  (void)dosPath;
  return false;  // the web page puts its .zip files into its own file system
#endif
}

}  // namespace

bool OpenExisting(DosFile& file, std::string_view dosPath, std::uint16_t recordSize) {
  const IssuePath path = ResolveDosPath(dosPath, false);
  file.recordSize = recordSize == 0 ? 1 : recordSize;
  if (!path.Found() && (path.error == kFileNotFound || path.error == kPathNotFound) && OpenFromTree(file, dosPath))
    return true;
  if (!path.Found()) return Failed(path.error);
  return OpenRegular(file, path, O_RDONLY);
}

bool CreateFile(DosFile& file, std::string_view dosPath, std::uint16_t recordSize) {
  const IssuePath path = ResolveDosPath(dosPath, true);
  if (!path.Found()) return Failed(path.error);
  file.recordSize = recordSize == 0 ? 1 : recordSize;
  // Never through a link; emptied only once it is known to be a regular file.
  if (!OpenRegular(file, path, O_WRONLY | O_CREAT)) return false;
  if (ftruncate(file.descriptor, 0) != 0) {
    CloseFile(file);
    return Failed(kAccessDenied);
  }
  file.size = 0;
  return true;
}

bool CreateTempFile(DosFile& file, std::string_view dosFolder, std::string& dosPath) {
  std::string folder(dosFolder);
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  file.recordSize = 1;
  RemoveStaleTempFiles(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint32_t random = 0;
    if (getentropy(&random, sizeof random) != 0) return Failed(kAccessDenied);
    char name[16];
    std::snprintf(name, sizeof name, "%08X.$$$", static_cast<unsigned>(random));
    const IssuePath path = ResolveDosPath(folder + name, true);
    if (!path.Found()) return Failed(path.error);
    // Exclusive: never an existing file, never through a link.
    if (OpenRegular(file, path, O_WRONLY | O_CREAT | O_EXCL)) {
      dosPath = folder + name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CommitFile(DosFile& file) {
  if (file.descriptor < 0) return Failed(kFileNotOpen);
  if (!SyncToDisk(file.descriptor)) return Failed(kDiskWriteError);
  Succeed();
  return true;
}

std::uint32_t BlockRead(DosFile& file, void* buffer, std::uint32_t records) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return 0;
  }
  const std::uint64_t bytes = std::uint64_t{records} * file.recordSize;
  auto* into = static_cast<std::uint8_t*>(buffer);
  std::uint64_t done = 0;
  while (done < bytes) {
    if (file.bufferPosition == file.bufferLength && bytes - done >= kReadAheadBytes) {
      // A large block goes straight into the caller's buffer.
      const std::int64_t got = ReadFully(file.descriptor, into + done, bytes - done);
      if (got < 0) {
        Fail(kDiskReadError);
        return 0;
      }
      done += static_cast<std::uint64_t>(got);
      file.offset += got;
      break;
    }
    const std::int64_t unread = ReadAhead(file);
    if (unread < 0) return 0;
    if (unread == 0) break;
    const auto taken =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(unread), bytes - done));
    std::memcpy(into + done, file.buffer.get() + file.bufferPosition, taken);
    file.bufferPosition += taken;
    done += taken;
  }
  Succeed();
  return static_cast<std::uint32_t>(done / file.recordSize);
}

std::uint32_t BlockWrite(DosFile& file, const void* buffer, std::uint32_t records) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return 0;
  }
  DropReadAhead(file);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  const std::uint64_t total = std::uint64_t{records} * file.recordSize;
  std::uint64_t done = 0;
  while (done < total) {
    const ssize_t put = write(file.descriptor, bytes + done, static_cast<size_t>(total - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Fail(kDiskWriteError);
      return static_cast<std::uint32_t>(done / file.recordSize);
    }
    done += static_cast<std::uint64_t>(put);
    file.offset += put;
    file.size = std::max(file.size, file.offset);
  }
  Succeed();
  return records;
}

std::int32_t FileSize(DosFile& file) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return -1;
  }
  // A DOS file size is a signed 32-bit count: a larger file (a sparse one
  // of gigabytes, say) fails rather than wrapping to a wrong size that a
  // reader would trust.
  const std::int64_t records = file.size / file.recordSize;
  if (records > INT32_MAX) {
    Fail(kDiskReadError);
    return -1;
  }
  Succeed();
  return static_cast<std::int32_t>(records);
}

bool AtEof(DosFile& file) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return true;
  }
  // Bytes still in the read-ahead are what the next read gives.
  const std::int64_t position = file.offset - (file.bufferLength - file.bufferPosition);
  Succeed();
  return position >= file.size;
}

void CloseFile(DosFile& file) {
  if (file.descriptor < 0) {
    Fail(kFileNotOpen);
    return;
  }
  openDescriptors.erase(file.descriptor);
  const int result = close(file.descriptor);
  file.descriptor = -1;
  if (file.buffer && !spareBuffer) spareBuffer = std::move(file.buffer);
  file.buffer.reset();
  file.bufferLength = file.bufferPosition = 0;
  file.inputEnded = false;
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
  while (ReadAhead(file) > 0) {
    const std::uint8_t* start = file.buffer.get() + file.bufferPosition;
    const std::uint32_t unread = file.bufferLength - file.bufferPosition;
    const std::uint8_t* end = FindLineEnd(start, unread);
    const auto characters = end != nullptr ? static_cast<std::uint32_t>(end - start) : unread;
    const std::uint32_t kept = std::min<std::uint32_t>(characters, 255 - line.length);
    std::memcpy(line.chars + line.length, start, kept);
    line.length = static_cast<std::uint8_t>(line.length + kept);
    file.bufferPosition += characters;
    if (end != nullptr) {
      if (*end == 13) {
        ++file.bufferPosition;
        if (PeekText(file) == 10) ++file.bufferPosition;
      }
      break;  // a Ctrl-Z stays unread: it ends the file
    }
    // The holes are looked for only after a part that read as zeros: data
    // has none at hand, and asking the system after every part of a long
    // line of data costs more than its search.
    if (line.length == 255 && AllZero(start, unread)) SkipHoles(file);
  }
  return line;
}

namespace {

// ReadLineView's way for a line it cannot view: read as ReadLine reads it.
__attribute__((noinline)) std::string_view ReadLineInto(DosFile& file, PString<255>& spare) {
  spare = ReadLine(file);
  return spare.View();
}

}  // namespace

std::string_view ReadLineView(DosFile& file, PString<255>& spare) {
  Succeed();
  // At the end, or a read error, recorded as in ReadLine.
  if (file.bufferPosition >= file.bufferLength && ReadAhead(file) <= 0) return {};
  const std::uint32_t from = file.bufferPosition;
  const std::uint32_t unread = file.bufferLength - from;
  // A line end among the first 256 bytes ends a line of at most 255
  // characters, which is kept whole.
  const std::uint32_t to = from + std::min<std::uint32_t>(unread, 256);
  const std::uint32_t end = NextLineEnd(file, from, to);
  const std::uint8_t* bytes = file.buffer.get();
  // A carriage return at the end of the read-ahead may be followed by a line
  // feed that is not read yet: ReadLine takes that line, as it does a long one.
  if (end == to || (bytes[end] == 13 && end + 1 == file.bufferLength)) return ReadLineInto(file, spare);
  file.bufferPosition = end;
  if (bytes[end] == 13) file.bufferPosition += bytes[end + 1] == 10 ? 2 : 1;  // a Ctrl-Z stays unread: it ends the file
  return {reinterpret_cast<const char*>(bytes + from), end - from};
}

bool TextEofPastReadAhead(DosFile& file) {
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
  done = done && SyncToDisk(toFolder);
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

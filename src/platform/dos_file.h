// DOS files as the run-time library offers them.
//
// Paths are DOS paths relative to the current directory, the issue folder
// (dos_paths.h): backslashes (or slashes) between names, any case; each name
// is matched case-insensitively against the directory entries, and every
// path stays beneath the folder, links included. Only regular files open: a
// folder, a device or a named pipe in a file's place is "access denied"
// rather than a hang. Files are created and replaced without following a
// link.
//
// Text files: a line ends at carriage return (13), and one line feed (10)
// right after it belongs to the line end; a line feed anywhere else is a
// character. Ctrl-Z (26) ends the file. Of a line at most 255 characters are
// kept; the rest of it is skipped (the holes of a sparse file without
// reading them, once a part of the read-ahead read as zeros: holes hold
// only zeros, never a line end).
//
// Untyped files: a record size, block reads and writes of whole records,
// size, end of file.
//
// Every operation records its outcome as the last error code (0 for
// success), which IoResult reads and clears. An error never blocks the
// operations that follow it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pascal_string.h"

namespace pc {

// DOS error codes, as the run-time library reports them.
enum : std::uint16_t {
  kNoError = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
};

// Reads go through a read-ahead of this many bytes, taken from the file in
// one system call: a text line or a small block is then a copy from memory.
inline constexpr std::uint32_t kReadAheadBytes = 64 * 1024;

struct DosFile {
  int descriptor = -1;
  std::uint16_t recordSize = 1;
  // Read-ahead, allocated by the first read and freed on close.
  std::unique_ptr<std::uint8_t[]> buffer;
  std::uint32_t bufferLength = 0;
  std::uint32_t bufferPosition = 0;
  bool inputEnded = false;
  // The file's size in bytes and the descriptor's offset, taken at the open
  // and kept up by every read, write and seek of ours, as DOS keeps a size
  // in its entry for an open file: the size and the end of the file are
  // then known without a system call. Another process's change to the file
  // is not seen until it is opened again.
  std::int64_t size = 0;
  std::int64_t offset = 0;
};

// Untyped files.
bool OpenExisting(DosFile& file, std::string_view dosPath, std::uint16_t recordSize);
bool CreateFile(DosFile& file, std::string_view dosPath, std::uint16_t recordSize);
// A new file with a unique name in `dosFolder` ("" for the current one),
// created exclusively, with one-byte records; `dosPath` gets its DOS path.
// DOS's "create temporary file".
bool CreateTempFile(DosFile& file, std::string_view dosFolder, std::string& dosPath);
// Everything written so far goes to the disk (DOS's "commit file": fsync).
bool CommitFile(DosFile& file);
// Whole records read or written; fewer than asked is not itself an error.
// A short read stores every byte the file still had, the partial last
// record included, as DOS does; only whole records are counted. The bytes
// past those stay as they were.
std::uint32_t BlockRead(DosFile& file, void* buffer, std::uint32_t records);
std::uint32_t BlockWrite(DosFile& file, const void* buffer, std::uint32_t records);
// Size in records, or -1 on error.
std::int32_t FileSize(DosFile& file);
bool AtEof(DosFile& file);
void CloseFile(DosFile& file);

// Text files for reading.
bool OpenText(DosFile& file, std::string_view dosPath);
// The next line.
PString<255> ReadLine(DosFile& file);
// The next line as ReadLine reads it, without a copy when it lies whole in
// the read-ahead: the characters are then viewed there, valid until the
// next operation on the file. Otherwise the line is read into `spare`.
std::string_view ReadLineView(DosFile& file, PString<255>& spare);
// No character left, or the next one is Ctrl-Z. While the read-ahead holds
// the next character (after all but the last line of each read-ahead) this
// is one look at it, inline: a long article asks after every line.
bool TextEofPastReadAhead(DosFile& file);
inline bool TextEof(DosFile& file) {
  if (file.bufferPosition < file.bufferLength) return file.buffer[file.bufferPosition] == 26;
  return TextEofPastReadAhead(file);
}

// Directory operations. ReplaceFile renames a regular file over another (or
// a new name), atomically, and commits the folder to the disk; it never
// replaces a folder or a link.
bool ReplaceFile(std::string_view fromDosPath, std::string_view toDosPath);
bool EraseFile(std::string_view dosPath);

std::uint16_t IoResult();

// Closes every file still open; the state after power-on.
void ResetDosFiles();

}  // namespace pc

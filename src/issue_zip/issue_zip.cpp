/*
 * Turns a .zip archive into a tree of files and folders in memory, with libzip called through a
 * table of loaded functions. The file reader opens and checks a path, reads it whole and hands the
 * bytes to the archive reader. That one makes sure the library is there before any helper uses it,
 * then goes through the entries: names are filtered first, stated sizes are checked next, and only
 * then are data unpacked. A lone outer folder is stripped before the folder set is built, so the
 * folders match the final paths. Failures return nothing and put the reason in the error string.
 */
#include "issue_zip/issue_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "issue_facts/issue_files.h"
#include "issue_zip/zip_library.h"
#include "platform/dos_names.h"
#include "platform/read_to_end.h"

namespace issue_zip {
namespace {

// The loaded libzip: ReadIssueZip loads it before anything here is called.
const ZipLibrary& Zip() {
  // The message is dropped and the pointer is not tested, because ReadIssueZip has already
  // returned if the library could not be had.
  std::string unused;
  return *SystemZipLibrary(unused);
}

// Discarding closes the archive without writing anything back, which suits one opened read-only.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { Zip().discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { Zip().fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// The entry's name as a path inside the issue: backslashes as slashes,
// every part a plain name. Nothing for a name that is to be left out.
std::optional<std::string> IssuePath(std::string_view name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  // The loop runs one step past the end so that the last part is checked like the others.
  // "DAT\X.TXT" gives the parts "DAT" and "X.TXT"; "/DAT/X" begins with an empty part, and so an
  // absolute name is refused.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string_view part = std::string_view(path).substr(start, i - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    for (const char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':') return std::nullopt;
    start = i + 1;
  }
  return path;
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (Zip().file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode,
  // whose type bits tell a link from a regular file.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

std::string ZipError(zip_t* archive) { return Zip().strerror(archive); }

// The entry's bytes, read and checked (its CRC by libzip) to the size the
// archive states, which must hold them all.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const std::string& path,
                                     std::string& error) {
  const Entry entry(Zip().fopen_index(archive, index, 0));
  if (!entry) {
    error = path + ": " + ZipError(archive);
    return std::nullopt;
  }
  // The whole stated size is allocated here, so the caller must have checked it against the limits
  // first.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const zip_int64_t got = Zip().fread(entry.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      error = path + ": " + Zip().file_strerror(entry.get());
      return std::nullopt;
    }
    // An early end leaves the loop and is caught below, as fewer bytes than stated.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // One more read must return 0. It yields 1 if the data run past the stated size, and -1 if
  // libzip finds a wrong CRC on reaching the end. An empty entry skips the loop and is still
  // checked here.
  char extra = 0;
  if (done != bytes.size() || Zip().fread(entry.get(), &extra, 1) != 0) {
    error = path + ": its data do not match the size the archive gives it";
    return std::nullopt;
  }
  return bytes;
}

// "top/DAT/X" -> "DAT/X" for every file when all of them lie in one folder
// that is not a data folder of the issue.
void TakeTheOneFolder(pc::IssueTree& tree) {
  if (tree.files.empty()) return;
  // Any file will do as the sample, since all must share its first folder. A file at the top level
  // has no slash and ends the search.
  const std::string& first = tree.files.begin()->first;
  const std::size_t slash = first.find('/');
  if (slash == std::string::npos) return;
  // The slash is kept in the prefix, so that "top/" does not match "top2/X".
  const std::string top = first.substr(0, slash + 1);
  for (const auto& [path, bytes] : tree.files)
    if (path.compare(0, top.size(), top) != 0) return;
  // An archive holding nothing but "DAT/A" and "DAT/B" keeps its folder, which is part of the
  // issue's own layout.
  for (const std::string_view folder : issue::kDataFolders)
    if (pc::SameDosName(top.substr(0, slash), folder)) return;
  pc::IssueTree inner;
  for (auto& [path, bytes] : tree.files) inner.files.emplace(path.substr(top.size()), std::move(bytes));
  tree = std::move(inner);
}

// Every folder of the files, and no name both a file and a folder.
bool AddFolders(pc::IssueTree& tree, std::string& error) {
  // Each slash ends one folder's path: "A/B/C" adds "A" and "A/B".
  for (const auto& [path, bytes] : tree.files)
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
      tree.folders.insert(path.substr(0, slash));
  for (const std::string& folder : tree.folders)
    if (tree.files.count(folder) != 0) {
      error = "the archive holds " + folder + " both as a file and as a folder";
      return false;
    }
  return true;
}

}  // namespace

std::optional<pc::IssueTree> ReadIssueZip(std::string_view bytes, std::string& error) {
  if (bytes.size() > kLargestArchive) {
    error = "the archive is larger than " + std::to_string(kLargestArchive >> 20) + " MiB";
    return std::nullopt;
  }
  if (SystemZipLibrary(error) == nullptr) return std::nullopt;
  zip_error_t openError;
  Zip().error_init(&openError);
  // The 0 tells libzip not to free the buffer. It reads straight from the caller's bytes, which
  // must outlive the archive.
  zip_source_t* source = Zip().source_buffer_create(bytes.data(), bytes.size(), 0, &openError);
  Archive archive(source != nullptr ? Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &openError) : nullptr);
  if (!archive) {
    // The message is copied before error_fini, which releases the text it may point to.
    error = std::string("not a .zip archive that can be read: ") + Zip().error_strerror(&openError);
    Zip().error_fini(&openError);
    // A successful open takes over the source; after a failed one it still belongs to this
    // function.
    if (source != nullptr) Zip().source_free(source);
    return std::nullopt;
  }
  Zip().error_fini(&openError);
  const zip_int64_t entries = Zip().get_num_entries(archive.get(), 0);
  // The negative case is tested first, as the cast would turn it into a huge count.
  if (entries < 0 || static_cast<zip_uint64_t>(entries) > kMostEntries) {
    error = "the archive has more than " + std::to_string(kMostEntries) + " entries";
    return std::nullopt;
  }
  pc::IssueTree tree;
  std::size_t total = 0;
  zip_uint64_t packedTotal = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(entries); ++index) {
    zip_stat_t status;
    Zip().stat_init(&status);
    if (Zip().stat_index(archive.get(), index, 0, &status) != 0 || (status.valid & ZIP_STAT_NAME) == 0) {
      error = "a damaged entry: " + ZipError(archive.get());
      return std::nullopt;
    }
    const std::string_view name = status.name;
    // Folders are derived from the files' paths later, so an empty folder does not appear in the
    // tree.
    if (name.empty() || name.back() == '/' || name.back() == '\\') continue;  // a folder of its own
    const std::optional<std::string> path = IssuePath(name);
    if (!path || IsSymbolicLink(archive.get(), index)) continue;
    if (status.comp_method != ZIP_CM_STORE && status.comp_method != ZIP_CM_DEFLATE) continue;
    // Data that many entries share would let a small archive hold far more.
    packedTotal += status.comp_size;
    // Only entries that get this far are counted. In an archive of 1000 bytes, three entries of
    // 400 packed bytes each come to 1200 and are refused at the third.
    if (packedTotal > bytes.size()) {
      error = "the archive's entries overlap";
      return std::nullopt;
    }
    // The single file's limit comes first and keeps the sum from wrapping round. With 200 MiB
    // already read, a file of 60 MiB is refused, although it is below 64 MiB by itself.
    if (status.size > kLargestFile || total + status.size > kLargestTotal) {
      error = *path + ": larger than an issue's file may be (" + std::to_string(kLargestFile >> 20) + " MiB each, " +
              std::to_string(kLargestTotal >> 20) + " MiB together)";
      return std::nullopt;
    }
    std::optional<std::string> data = ReadEntry(archive.get(), index, status.size, *path, error);
    if (!data) return std::nullopt;
    total += data->size();
    // Names are compared after the slashes are unified, so "DAT\X" and "DAT/X" count as the same
    // name.
    if (!tree.files.emplace(*path, std::move(*data)).second) {
      error = "the archive holds " + *path + " twice";
      return std::nullopt;
    }
  }
  TakeTheOneFolder(tree);
  if (!AddFolders(tree, error)) return std::nullopt;
  return tree;
}

std::optional<pc::IssueTree> ReadIssueZipFile(const std::string& path, std::string& error) {
  // O_NONBLOCK keeps the open from waiting for a pipe's writer, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  // The check is made on the open descriptor, so it concerns the very file that is read below,
  // even if the path is replaced meanwhile.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    error = path + " is not a regular file";
    return std::nullopt;
  }
  std::string bytes;
  const int failure = pc::ReadToEnd(descriptor, bytes, kLargestArchive);
  close(descriptor);
  if (failure != 0) {
    // The failure is an errno value; EFBIG stands for passing the limit and gets a message that
    // names it.
    error = failure == EFBIG ? path + " is larger than " + std::to_string(kLargestArchive >> 20) + " MiB"
                             : "cannot read " + path + ": " + std::strerror(failure);
    return std::nullopt;
  }
  std::optional<pc::IssueTree> tree = ReadIssueZip(bytes, error);
  if (!tree) error = path + ": " + error;
  return tree;
}

}  // namespace issue_zip

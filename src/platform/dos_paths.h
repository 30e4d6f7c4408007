// DOS paths inside the issue folder, the current directory.
//
// A DOS path (backslashes or slashes between names, any case) is matched
// name by name against the directory entries, case-insensitively. Drive
// letters, absolute paths and ".." are refused. Every file and folder is then
// opened beneath the issue folder's real path (openat2 with RESOLVE_BENEATH):
// a link that leads out of the folder, anywhere along the path, acts as a
// missing file; links that stay inside work. An absolute link counts as
// inside when its target is. Writes never follow a link at the last name.
//
// The folder comes from the issue, which may come from a download: nothing in
// it may lead the program to read or write elsewhere.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// A path inside the issue folder, relative to it ("DAT/BEVEZET.DAT"), and
// the DOS error code when there is none.
struct IssuePath {
  std::string relative;
  std::uint16_t error = 0;
  // The look-up of the last name saw a regular file there, the entry itself
  // and not a link: what RegularOrMissingBeneath would find, without asking
  // again.
  bool seenRegular = false;
  bool Found() const { return error == 0; }
};

// With `mayBeNew` a last name that matches no entry is taken as written.
IssuePath ResolveDosPath(std::string_view dosPath, bool mayBeNew);

// open(2) of `relative` beneath the issue folder; -1 with errno set (EXDEV
// for a path that leaves the folder). O_CLOEXEC and O_NOCTTY are added, and
// O_NOFOLLOW to every open for writing.
int OpenBeneath(const std::string& relative, int flags, mode_t mode = 0644);

// False when something other than a regular file stands at `relative`
// beneath the issue folder: a device, a named pipe, a folder (or, with
// O_NOFOLLOW in `flags`, a link). It is looked at through an O_PATH
// descriptor, which opens nothing: a device's driver never sees an open.
// Nothing there is no refusal.
bool RegularOrMissingBeneath(const std::string& relative, int flags = 0);

// The folder that holds `relative` and its last name, for the *at calls:
// the folder opened beneath (O_RDONLY | O_DIRECTORY), or -1 with errno set.
int OpenParentBeneath(const std::string& relative, std::string& lastName);

// Opens by the resolved-path check alone, as on kernels without openat2;
// for tests. Off again, openat2 is used when the kernel has it.
void UseResolvedPathCheckOnly(bool on);

// The DOS error code of a failed open.
std::uint16_t ErrorOfOpen(int error);

}  // namespace pc

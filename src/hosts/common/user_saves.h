// Where the settings file and the default printout go when the issue folder
// cannot take them: an installed issue under /usr/share, a folder on a
// read-only disk, another user's folder. They then go to the user's own
// folders, one for each issue, named after the issue folder:
//   the settings in $XDG_CONFIG_HOME/quorv-reader/ISSUE/  (default ~/.config)
//   the printout in $XDG_DATA_HOME/quorv-reader/ISSUE/LPT1.PRN  (default ~/.local/share)
// while the issue's own files are read from the folder as before (read
// into memory, folder_tree.h). An issue folder the reader can write into
// keeps everything in it, as the original program did.
#pragma once

#include <string>

#include "hosts/common/host_options.h"

namespace hosts {

// Whether a file can be made in `folder`: an unnamed file made there and
// dropped (O_TMPFILE), or where the file system has none, an exclusive file
// of a random name removed at once. Root may write where the modes forbid
// it, so the modes alone tell nothing; a read-only mount does.
bool FolderTakesFiles(const std::string& folder);

// The folder the environment variable `variable` names when it is an
// absolute path, else `underHome` under $HOME (or the user's home folder
// from the password database); empty when there is none.
std::string UserFolder(const char* variable, const char* underHome);

// Reads the issue folder `folder` into `options.issueTree`, makes the
// user's folders for it (mode 0700) and points `options.issueDirectory` at
// the settings folder and the printer, unless --printer named one, at the
// printout there. False with `error` set when one of them fails; `notice`
// gets where they went, for the one line on stderr.
bool SaveInUserFolders(HostOptions& options, const std::string& folder, std::string& notice, std::string& error);

}  // namespace hosts

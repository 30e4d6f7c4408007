// DOS names against the names of a Linux folder: DOS names carry no case,
// so an entry matches whatever the case of its letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// True when the names are equal ignoring the case of A–Z.
bool SameDosName(std::string_view a, std::string_view b);

// The names of a DOS path, split at backslashes and slashes.
std::vector<std::string_view> SplitDosPath(std::string_view path);

// The entry of `names` that matches `name`: the exact name if present, else
// the first that matches ignoring case.
std::optional<std::string> FindDosName(const std::vector<std::string>& names, std::string_view name);

// The names in the open folder `listing`, in its own order. Takes `listing`
// (opened O_RDONLY | O_DIRECTORY) and closes it; none when it cannot be read.
std::vector<std::string> FolderNames(int listing);

// FindDosName over the names of the open folder `listing`, which it takes
// and closes.
std::optional<std::string> FindDosEntry(int listing, std::string_view name);

}  // namespace pc

// The sample issue an installed reader brings along, in the data folder
// beside its program folder (share/quorv-reader/sample-issue beside bin/),
// found from where the running program lies, so that an installation under
// another prefix, or a staged one, finds its own. A reader in the build
// folder has none.
#pragma once

#include <string>

namespace hosts {

// The sample issue's real path, or empty when there is none.
std::string InstalledSample();

// Whether `folder` is that sample issue.
bool IsInstalledSample(const std::string& folder);

}  // namespace hosts

// The plain-text export: a UTF-8 file per text and a contents file.
#pragma once

#include <vector>

#include "export_site.h"

namespace export_site {

void ExportText(ExportRun& run, const std::vector<TreeRow>& tree);

}  // namespace export_site

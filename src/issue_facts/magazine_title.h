// The magazine's name and the title of this issue, as the title bar shows it
// and as the hosts name their windows and pages.
#pragma once

#include <string_view>

namespace issue {

inline constexpr std::string_view kMagazineName = "Quorvantine";
inline constexpr std::string_view kMagazineTitle = "Quorvantine VII.";

static_assert(kMagazineTitle.substr(0, kMagazineName.size()) == kMagazineName);

}  // namespace issue

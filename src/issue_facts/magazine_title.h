// The magazine's name and the title of this issue, as the title bar shows it
// and as the hosts name their windows and pages. An issue's menu file may
// name a title of its own, at most kMaxTitleLength characters: the room the
// title has in the title bar (columns 33 to 48) and in the background's
// 18-character period.
#pragma once

#include <cstddef>
#include <string_view>

namespace issue {

inline constexpr std::string_view kMagazineName = "Quorvantine";
inline constexpr std::string_view kMagazineTitle = "Quorvantine VII.";

inline constexpr std::size_t kMaxTitleLength = kMagazineTitle.size();

static_assert(kMagazineTitle.substr(0, kMagazineName.size()) == kMagazineName);

}  // namespace issue

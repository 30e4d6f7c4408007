/*
 * Looks the kind of screen up in a fixed table of UTF-8 hints.
 */
#include "hosts/common/screen_hints.h"

#include <array>
#include <utility>

namespace hosts {
namespace {

using pc::ScreenKind;

// The array's size is written out, so it must grow with each new row: too many rows do not
// compile, while too few leave blank entries at the end.
constexpr std::array<std::pair<ScreenKind, std::string_view>, 9> kHints = {{
    {ScreenKind::Question, "S colour · M monochrome"},
    {ScreenKind::Logo, "any key: on to the menu"},
    {ScreenKind::Menu, "↑↓ Home End choose · Enter open · Esc back"},
    {ScreenKind::ArticlePager, "↑↓ PgUp PgDn Home End scroll · P print · Esc back"},
    {ScreenKind::StoryPager, "↑↓ PgUp PgDn Home End scroll · Esc back"},
    {ScreenKind::IllustratedPager, "↑↓ PgUp PgDn Home End scroll · Space picture · P print · Esc back"},
    {ScreenKind::PicturePage, "+ − scroll · Space back"},
    {ScreenKind::ColourEditor, "↑↓←→ Home End choose · Enter pick · Esc back"},
    {ScreenKind::GalleryPicture, "any key: back"},
}};

}  // namespace

std::string_view ScreenKeysHint(ScreenKind kind) {
  for (const auto& [shown, hint] : kHints)
    if (shown == kind) return hint;
  // A kind without a row gets an empty hint.
  return {};
}

}  // namespace hosts

// The exported site's web font, made at build time from the VGA font
// (tools/vga-font/make_web_font.py): WOFF2, 9 x 16 pixels a cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace export_site {

extern const unsigned char kWebFontBytes[];
extern const std::size_t kWebFontSize;
inline std::string_view WebFont() { return {reinterpret_cast<const char*>(kWebFontBytes), kWebFontSize}; }

}  // namespace export_site

namespace export_site {

// The site's own script and the fixed part of its style sheet (site/).
extern const std::string_view kSiteScript;
extern const std::string_view kSiteStyle;

// The web font's licence, written beside it: what it is drawn from and under
// which terms (tools/vga-font/font_notice.txt), then the GPL version 2.
extern const std::string_view kFontNotice;
extern const std::string_view kGpl2Text;
inline std::string FontLicence() { return std::string(kFontNotice) + std::string(kGpl2Text); }

}  // namespace export_site

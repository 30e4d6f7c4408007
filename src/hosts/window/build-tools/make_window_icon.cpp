// Makes the window's icon from the logo at build time: the square
// around "VII." (120 x 120 logo pixels from (100, 45)), each icon pixel the
// mean of the logo pixels it covers, written as a C++ header of RGBA bytes.
//   make_window_icon LOGO.png OUT.h
#include <cstdio>
#include <fstream>
#include <string>

#include "png_io/png_io.h"

namespace {

constexpr int kIconSize = 64;
constexpr int kLeft = 100;
constexpr int kTop = 45;
constexpr int kSide = 120;

// The mean of component `c` over the logo pixels that icon pixel (x, y)
// covers.
int Mean(const pngio::Picture& logo, int x, int y, int c) {
  const int x0 = kLeft + x * kSide / kIconSize, x1 = kLeft + (x + 1) * kSide / kIconSize;
  const int y0 = kTop + y * kSide / kIconSize, y1 = kTop + (y + 1) * kSide / kIconSize;
  int sum = 0;
  for (int sy = y0; sy < y1; ++sy)
    for (int sx = x0; sx < x1; ++sx) sum += logo.pixels[(static_cast<std::size_t>(sy) * logo.width + sx) * 4 + c];
  const int count = (x1 - x0) * (y1 - y0);
  return (sum + count / 2) / count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_window_icon LOGO.png OUT.h\n");
    return 2;
  }
  pngio::Picture logo;
  std::string error;
  if (!pngio::ReadFile(argv[1], pngio::Layout::Rgba, logo, error) || logo.width < kLeft + kSide ||
      logo.height < kTop + kSide) {
    std::fprintf(stderr, "make_window_icon: %s: %s\n", argv[1], error.empty() ? "too small" : error.c_str());
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Made at build time from the issue's logo (make_window_icon).\n#pragma once\n\n#include <cstdint>\n\n"
      << "namespace hosts {\n\ninline constexpr int kWindowIconSize = " << kIconSize << ";\n"
      << "inline constexpr std::uint8_t kWindowIconRgba[] = {";
  for (int y = 0; y < kIconSize; ++y) {
    out << "\n   ";
    for (int x = 0; x < kIconSize; ++x)
      for (int c = 0; c < 4; ++c) out << ' ' << Mean(logo, x, y, c) << ',';
  }
  out << "\n};\n\n}  // namespace hosts\n";
  return out.good() ? 0 : 1;
}

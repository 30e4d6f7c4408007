// Makes the window's icon from the logo at build time: the square
// around "VII." (120 x 120 logo pixels from (100, 45)), each icon pixel the
// mean of the logo pixels it covers (the nearest one when it covers less
// than one), written as a C++ header of RGBA bytes at 64 x 64, or as a PNG
// of any size for the desktop's icon theme.
//   make_window_icon LOGO.png OUT.h
//   make_window_icon LOGO.png SIZE OUT.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "png_io/png_io.h"

namespace {

constexpr int kWindowIconSize = 64;
constexpr int kLeft = 100;
constexpr int kTop = 45;
constexpr int kSide = 120;

// The mean of component `c` over the logo pixels that pixel (x, y) of an
// icon of `size` covers.
int Mean(const pngio::Picture& logo, int size, int x, int y, int c) {
  const int x0 = kLeft + x * kSide / size, x1 = std::max(x0 + 1, kLeft + (x + 1) * kSide / size);
  const int y0 = kTop + y * kSide / size, y1 = std::max(y0 + 1, kTop + (y + 1) * kSide / size);
  int sum = 0;
  for (int sy = y0; sy < y1; ++sy)
    for (int sx = x0; sx < x1; ++sx) sum += logo.pixels[(static_cast<std::size_t>(sy) * logo.width + sx) * 4 + c];
  const int count = (x1 - x0) * (y1 - y0);
  return (sum + count / 2) / count;
}

std::vector<std::uint8_t> Icon(const pngio::Picture& logo, int size) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      for (int c = 0; c < 4; ++c) pixels.push_back(static_cast<std::uint8_t>(Mean(logo, size, x, y, c)));
  return pixels;
}

int WriteHeader(const pngio::Picture& logo, const char* path) {
  const std::vector<std::uint8_t> pixels = Icon(logo, kWindowIconSize);
  std::ofstream out(path);
  out << "// Made at build time from the issue's logo (make_window_icon).\n#pragma once\n\n#include <cstdint>\n\n"
      << "namespace hosts {\n\ninline constexpr int kWindowIconSize = " << kWindowIconSize << ";\n"
      << "inline constexpr std::uint8_t kWindowIconRgba[] = {";
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % (kWindowIconSize * 4) == 0) out << "\n   ";
    out << ' ' << static_cast<int>(pixels[i]) << ',';
  }
  out << "\n};\n\n}  // namespace hosts\n";
  return out.good() ? 0 : 1;
}

int WritePng(const pngio::Picture& logo, int size, const char* path) {
  const std::vector<std::uint8_t> pixels = Icon(logo, size);
  pngio::Image image;
  image.width = image.height = static_cast<std::uint32_t>(size);
  image.layout = pngio::Layout::Rgba;
  image.pixels = pixels;
  std::string error;
  if (pngio::WriteFile(path, image, pngio::Creation::Replace, error)) return 0;
  std::fprintf(stderr, "make_window_icon: %s: %s\n", path, error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : kWindowIconSize;
  if ((argc != 3 && argc != 4) || size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: make_window_icon LOGO.png OUT.h\n       make_window_icon LOGO.png SIZE OUT.png\n");
    return 2;
  }
  pngio::Picture logo;
  std::string error;
  if (!pngio::ReadFile(argv[1], pngio::Layout::Rgba, logo, error) || logo.width < kLeft + kSide ||
      logo.height < kTop + kSide) {
    std::fprintf(stderr, "make_window_icon: %s: %s\n", argv[1], error.empty() ? "too small" : error.c_str());
    return 1;
  }
  return argc == 3 ? WriteHeader(logo, argv[2]) : WritePng(logo, size, argv[3]);
}

// The full reader in a real xterm with sixel graphics (-ti vt340) under
// Xvfb, --pictures=auto: the terminal's answer picks sixel, and the logo
// comes up whole, from its top row to its bottom one, with the terminal's
// last row free, as a screenshot of the window shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/missing.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"
#include "support/window/xvfb_display.h"

namespace {

using testing_support::ReadWholeFile;

// The terminal's background: whatever is not this colour is the picture.
constexpr int kGreen[3] = {0, 255, 0};

struct Image {
  int width = 0, height = 0;
  int channels = 3;
  std::string bytes;
  const unsigned char* At(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + (static_cast<std::size_t>(y) * width + x) * channels;
  }
  bool Background(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] == kGreen[0] && p[1] == kGreen[1] && p[2] == kGreen[2];
  }
  // The mean colour of rows [top, bottom) between columns left and right.
  std::array<double, 3> Mean(int left, int right, int top, int bottom) const {
    std::array<double, 3> sum{};
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += At(x, y)[c];
    const double n = static_cast<double>((right - left) * (bottom - top));
    for (double& value : sum) value /= n;
    return sum;
  }
};

Image PillowImage(const std::filesystem::path& file) {
  const std::optional<testing_support::PillowPicture> picture = testing_support::PillowRgb(file);
  if (!picture) return {};
  return {picture->width, picture->height, 3, picture->pixels};
}

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(TerminalInXterm, AutoPicksSixelAndTheLogoShowsWholeWithoutScrolling) {
  if (!testing_support::XvfbDisplay::Available() || !std::filesystem::exists("/usr/bin/xterm"))
    SKIP_MISSING("Xvfb, xdotool, ImageMagick or xterm is not installed");
  const std::filesystem::path folder = testing_support::MakeRunFolder("xterm-sixel", true);
  testing_support::XvfbDisplay display(1024, 768);
  ASSERT_TRUE(display.Started());
  // The picture alone: the key hint line would show as text below it.
  const std::string script = "exec " READER_BINARY " --issue=. --hints=off S";
  testing_support::ChildProcess terminal({"/usr/bin/xterm",
                                          "-T",
                                          "reader-in-xterm",
                                          "-ti",
                                          "vt340",
                                          "-geometry",
                                          "90x30+0+0",
                                          "-fa",
                                          "Mono",
                                          "-fs",
                                          "10",
                                          "-bg",
                                          "#00ff00",
                                          "-fg",
                                          "black",
                                          "+sb",
                                          "-bw",
                                          "0",
                                          "-e",
                                          "sh",
                                          "-c",
                                          script},
                                         {"DISPLAY=" + display.Name()}, folder, folder / "xterm.err");
  ASSERT_NE(display.WaitForWindow("reader-in-xterm"), 0u);
  // The logo's fade-in is over well within this time.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const render::RgbaFrame shot = display.Screenshot(folder);
  const Image screen{shot.width, shot.height, 4,
                     std::string(reinterpret_cast<const char*>(shot.pixels.data()), shot.pixels.size())};
  ASSERT_GT(screen.width, 0);

  // The window is the green area from the top-left corner; the picture is
  // the box of what is not green in it.
  int windowRight = 0, windowBottom = 0;
  for (int x = 0; x < screen.width; ++x)
    if (screen.Background(x, 2)) windowRight = x + 1;
  for (int y = 0; y < screen.height; ++y)
    if (screen.Background(2, y)) windowBottom = y + 1;
  int left = windowRight, right = 0, top = windowBottom, bottom = 0;
  for (int y = 0; y < windowBottom; ++y)
    for (int x = 0; x < windowRight; ++x)
      if (!screen.Background(x, y)) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  ASSERT_LT(left, right) << "no picture in the window";
  const int width = right - left, height = bottom - top;
  EXPECT_NEAR(static_cast<double>(width) / height, 4.0 / 3.0, 0.05) << width << "x" << height;
  // A text row of the window is at least this high; the last one stays free.
  const int rowHeight = windowBottom / 30;
  EXPECT_GE(windowBottom - bottom, rowHeight) << "the last row is free";

  // The picture's first and last rows are the logo's first and last rows.
  const Image logo = PillowImage(folder / "GFX" / "LOGO7.PCX");
  ASSERT_EQ(logo.width, 320);
  const int band = height / 20;
  const double topDifference = Difference(screen.Mean(left, right, top, top + band), logo.Mean(0, 320, 0, 10));
  const double bottomDifference =
      Difference(screen.Mean(left, right, bottom - band, bottom), logo.Mean(0, 320, 190, 200));
  const double shiftedDifference = Difference(screen.Mean(left, right, top, top + band), logo.Mean(0, 320, 66, 76));
  EXPECT_LT(topDifference, 25) << "the logo's top row is the picture's first";
  EXPECT_LT(bottomDifference, 25) << "the logo's bottom row is the picture's last";
  EXPECT_LT(topDifference, shiftedDifference);
}

}  // namespace

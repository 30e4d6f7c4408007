// The full reader in a real xterm with sixel graphics (-ti vt340) under
// Xvfb, --pictures=auto: the terminal's answer picks sixel, and the logo
// comes up whole, from its top row to its bottom one, with the terminal's
// last row free, as a screenshot of the window shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/reader_run.h"

namespace {

using testing_support::ReadWholeFile;

// The terminal's background: whatever is not this colour is the picture.
constexpr int kGreen[3] = {0, 255, 0};

pid_t Spawn(const std::vector<std::string>& words, int displayFd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (displayFd >= 0) dup2(displayFd, 3);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

struct Image {
  int width = 0, height = 0;
  std::string rgb;
  const unsigned char* At(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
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

Image ReadDump(const std::filesystem::path& dump) {
  const std::string bytes = ReadWholeFile(dump);
  Image image;
  if (bytes.size() < 4) return image;
  image.width = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
  image.height = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
  image.rgb = bytes.substr(4);
  return image;
}

Image PillowImage(const std::filesystem::path& file) {
  const std::filesystem::path dump = file.string() + ".rgb";
  const std::string command = std::string("/usr/bin/python3 ") + TEST_SOURCE_DIR +
                              "/support/pillow_pictures.py dump-rgb " + file.string() + " " + dump.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadDump(dump);
}

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(TerminalInXterm, AutoPicksSixelAndTheLogoShowsWholeWithoutScrolling) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xterm", "/usr/bin/xwd", "/usr/bin/convert"})
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::filesystem::path folder = testing_support::MakeRunFolder("xterm-sixel", true);
  int displayPipe[2];
  ASSERT_EQ(pipe(displayPipe), 0);
  const pid_t server =
      Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, displayPipe[1]);
  close(displayPipe[1]);
  std::string display;
  char c = 0;
  while (read(displayPipe[0], &c, 1) == 1 && c != '\n') display += c;
  close(displayPipe[0]);
  ASSERT_FALSE(display.empty()) << "Xvfb gave no display";
  setenv("DISPLAY", (":" + display).c_str(), 1);
  const std::string script = "cd '" + folder.string() + "' && exec " READER_BINARY " --issue=. S";
  const pid_t terminal =
      Spawn({"/usr/bin/xterm", "-ti", "vt340", "-geometry", "90x30+0+0", "-fa", "Mono", "-fs", "10", "-bg",
             "#00ff00",        "-fg", "black", "+sb",       "-bw",       "0",   "-e",   "sh",  "-c", script});
  // The logo's fade-in is over well within this time.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const std::filesystem::path shot = folder / "screen.xwd";
  const std::string capture = "/usr/bin/xwd -root -silent -out '" + shot.string() +
                              "' && /usr/bin/convert 'xwd:" + shot.string() + "' '" + folder.string() + "/screen.png'";
  const int captured = std::system(capture.c_str());
  Stop(terminal);
  Stop(server);
  ASSERT_EQ(captured, 0) << capture;
  const Image screen = PillowImage(folder / "screen.png");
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

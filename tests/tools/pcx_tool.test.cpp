// issue-tool pcx and png, checked with Pillow as the independent reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/command_run.h"
#include "support/missing.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"

namespace {

using testing_support::ReadWholeFile;

using testing_support::RunIssueTool;

using testing_support::PillowPicture;

// The colour a palette picture shows at x, y.
std::string Shown(const PillowPicture& picture, int x, int y) {
  // Each palette entry is three bytes, red, green and blue, so index 5 starts at byte 15. The
  // result is those three raw bytes, in the form Near takes.
  return picture.palette.substr(picture.Index(x, y) * 3u, 3);
}

// Gives each test an empty folder of its own and removes it afterwards; file names passed to the
// helpers are relative to that folder.
class PcxToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart, whether they run in one process or in
    // several at once.
    folder = std::filesystem::temp_directory_path() / ("pcx-tool-" + std::to_string(getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an earlier run may still be here; its
    // files could make an existence check come out wrong.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // A PNG of width x height, left half red, right half blue, written by Pillow.
  void WriteHalvesPng(const std::string& name, int width, int height) {
    // The length 4 is needed in the pixel strings below: they contain zero bytes, and without it
    // the string would end at the first one.
    std::string rgba;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        rgba += x < width / 2 ? std::string("\xFF\x00\x00\xFF", 4) : std::string("\x00\x00\xFF\xFF", 4);
    // A fatal assertion returns only from this helper, so the calling test goes on after a failed
    // write.
    ASSERT_TRUE(testing_support::PillowWritePng(width, height, rgba, Path(name)));
  }
  PillowPicture Dump(const std::string& name) {
    // A picture that Pillow cannot read becomes a default one, leaving it to the caller's checks
    // to fail.
    return testing_support::PillowIndexed(Path(name)).value_or(PillowPicture{});
  }
  std::filesystem::path folder;
};

bool Near(const std::string& rgb, int r, int g, int b) {
  // Allows 8 steps a channel for palette rounding. The cast matters where char is signed: 0xFF
  // would be -1, which is 256 away from 255 instead of 0.
  auto close = [](char c, int v) { return std::abs(static_cast<std::uint8_t>(c) - v) <= 8; };
  return close(rgb[0], r) && close(rgb[1], g) && close(rgb[2], b);
}

// The tool's PCX, read by Pillow, and the tool's own PNG of it show the
// same pixels and palette.
TEST_F(PcxToolTest, PillowReadsTheToolsPcxAsTheToolDecodesIt) {
  const std::string png = std::string(TEST_SOURCE_DIR) + "/../issue/GFX/LOGO7.png";
  if (!std::filesystem::exists(png)) SKIP_MISSING(std::string("no ") + png);
  ASSERT_EQ(RunIssueTool({"pcx", png, Path("LOGO7.PCX")}).exitCode, 0);
  ASSERT_EQ(RunIssueTool({"png", Path("LOGO7.PCX"), Path("back.png")}).exitCode, 0);
  const PillowPicture pcx = Dump("LOGO7.PCX");
  const PillowPicture back = Dump("back.png");
  EXPECT_EQ(pcx.width, 320);
  EXPECT_EQ(pcx.height, 200);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both pictures' raw bytes.
  EXPECT_TRUE(pcx.pixels == back.pixels);
  EXPECT_TRUE(pcx.palette == back.palette);
  const std::string file = ReadWholeFile(Path("LOGO7.PCX"));
  ASSERT_GT(file.size(), 769u);
  // A 256-colour PCX ends in a 0x0C marker and 256 x 3 = 768 palette bytes, so the marker is 769
  // bytes from the end. The size check above keeps the index in range.
  EXPECT_EQ(file[file.size() - 769], '\x0C');
}

TEST_F(PcxToolTest, FitsOrCropsToTheScreen) {
  // Fitting halves 640 x 200 to 320 x 100, leaving 50 black lines above and below, so y = 10 and
  // 190 are black. Cropping keeps columns 160 to 479, which puts the colour border at x = 160,
  // between the probes at 150 and 170.
  WriteHalvesPng("wide.png", 640, 200);
  struct Case {
    std::vector<std::string> options;
    int x, y;
    int r, g, b;
  };
  // --fit: 320 x 100 between black bars; --crop: the middle 320 x 200.
  const Case cases[] = {{{}, 160, 10, 0, 0, 0},
                        {{}, 10, 100, 255, 0, 0},
                        {{}, 310, 100, 0, 0, 255},
                        {{"--fit"}, 160, 190, 0, 0, 0},
                        {{"--crop"}, 10, 10, 255, 0, 0},
                        {{"--crop"}, 310, 190, 0, 0, 255},
                        {{"--crop"}, 150, 100, 255, 0, 0},
                        {{"--crop"}, 170, 100, 0, 0, 255}};
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"pcx"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {Path("wide.png"), Path("OUT.PCX")});
    const std::string option = c.options.empty() ? "(none)" : c.options[0];
    ASSERT_EQ(RunIssueTool(arguments).exitCode, 0) << option;
    const PillowPicture d = Dump("OUT.PCX");
    ASSERT_EQ(d.width, 320);
    EXPECT_TRUE(Near(Shown(d, c.x, c.y), c.r, c.g, c.b)) << option << " at " << c.x << ", " << c.y;
  }
}

TEST_F(PcxToolTest, BadInputIsAClearError) {
  std::ofstream(Path("not.png")) << "not a picture";
  std::ofstream(Path("HEADER.PCX"), std::ios::binary) << std::string(128, '\0');
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  };
  // The message is looked for on standard error even when the exit code is 0, as with the missing
  // palette. The --fit --crop case names an unreadable picture too, yet expects the option error's
  // code 2, not 1.
  const Case cases[] = {
      {{"pcx", Path("missing.png"), Path("OUT.PCX")}, 2, "missing.png"},
      {{"pcx", Path("not.png"), Path("OUT.PCX")}, 1, "cannot read"},
      {{"pcx", "--fit", "--crop", Path("not.png"), Path("OUT.PCX")}, 2, "crop"},
      {{"png", Path("HEADER.PCX"), Path("nofolder/out.png")}, 1, "cannot write"},
      {{"png", Path("HEADER.PCX"), Path("black.png")}, 0, "no palette"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& word : c.arguments) label += word + " ";
    const testing_support::CommandRun run = RunIssueTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << label;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << label << "\n" << run.err;
  }
  // Every pcx case above names OUT.PCX as its output, so this one check shows that none of them
  // left a file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("OUT.PCX")));
}

}  // namespace

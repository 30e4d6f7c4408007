// issue-tool cga and cga-png, checked against Pillow as an independent PNG
// encoder and decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;

// Has Pillow draw a picture, lets issue-tool turn it into a packed file of one bit per pixel or
// back into a PNG, and compares the result byte by byte or by its share of lit pixels. Scripts and
// tool runs meet in one folder per test: Python changes into it and uses bare names, while Path
// gives the tool full ones. A tool run replaces the stderr text kept in `errors`, so it has to be
// looked at before the next run. The way back to PNG uses the K2 left by the last conversion, so
// those steps keep their order.
class CgaToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() / ("cga-tool-" + std::to_string(getpid())) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }

  // Runs issue-tool with `arguments`; what it wrote on stderr goes to `errors`.
  int Tool(const std::vector<std::string>& arguments) {
    const testing_support::CommandRun run = testing_support::RunIssueTool(arguments);
    errors = run.err;
    return run.exitCode;
  }

  // Runs a Python script with Pillow in the test folder; true on success.
  bool Python(const std::string& script) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before python3 opens it.
    std::ofstream(folder / "script.py") << "from PIL import Image\nimport os\nos.chdir(" << '"' << folder.string()
                                        << '"' << ")\n"
                                        << script;
    // A failed `assert` in the script ends Python with a non-zero code, so scripts can check
    // results as well as make pictures.
    const testing_support::CommandRun run = testing_support::RunCommand({"/usr/bin/python3", Path("script.py")});
    if (run.exitCode != 0) std::cerr << run.err;
    return run.exitCode == 0;
  }

  // The fraction of lit pixels in a picture file.
  static double LitShare(const std::string& picture) {
    std::size_t lit = 0;
    for (const char byte : picture)
      for (int bit = 0; bit < 8; ++bit) lit += (static_cast<unsigned char>(byte) >> bit) & 1;
    // An empty file gives 0/0, a NaN, which fails the comparisons made with it instead of passing
    // as dark.
    return static_cast<double>(lit) / (static_cast<double>(picture.size()) * 8.0);
  }

  fs::path folder;
  std::string errors;
};

TEST_F(CgaToolTest, TwoColourPicturesGoThroughUnchangedInAnyPngFormat) {
  // A random 640 x 500 black-and-white picture; Pillow's mode "1" packs it
  // exactly as the picture file does (8 pixels a byte, leftmost the top bit,
  // 1 = white).
  ASSERT_TRUE(
      Python("import random\n"
             "random.seed(6)\n"
             "img = Image.new('1', (640, 500))\n"
             "img.putdata([random.randrange(2) for _ in range(640 * 500)])\n"
             "open('expected.bin', 'wb').write(img.tobytes())\n"
             "img.save('bw.png')\n"
             "img.convert('L').save('grey.png')\n"
             "img.convert('RGB').save('rgb.png')\n"
             "img.convert('P').save('palette.png')\n"
             "img.convert('LA').save('grey-alpha.png')\n"
             "img.convert('RGBA').save('rgba.png')\n"
             "img.convert('I').point(lambda v: v * 257).save('grey16.png')\n"));
  // The raw bits without a header: 640 * 500 / 8 = 40,000 bytes.
  const std::string expected = ReadWholeFile(folder / "expected.bin");
  ASSERT_EQ(expected.size(), 40'000u);
  // The same pixels in seven PNG pixel formats. In the 16-bit one white is 255 * 257 = 65535, the
  // full range.
  for (const char* source : {"bw", "grey", "rgb", "palette", "grey-alpha", "rgba", "grey16"}) {
    const std::string in = Path(std::string(source) + ".png");
    ASSERT_EQ(Tool({"cga", in, Path("K2")}), 0) << source << ": " << errors;
    // Compared inside EXPECT_TRUE so that a mismatch prints the format's name and not 40,000 bytes
    // of picture.
    EXPECT_TRUE(ReadWholeFile(folder / "K2") == expected) << source;
  }
  // K2 still holds the conversion of the last format in the loop.
  ASSERT_EQ(Tool({"cga-png", Path("K2"), Path("back.png")}), 0) << errors;
  EXPECT_TRUE(
      Python("back = Image.open('back.png')\n"
             "assert back.size == (640, 500), back.size\n"
             "assert back.convert('1').tobytes() == open('expected.bin', 'rb').read()\n"
             "assert set(back.convert('L').getdata()) == {0, 255}\n"));
}

TEST_F(CgaToolTest, DitheringKeepsTheToneOfGreys) {
  // The share of lit pixels is the grey's linear light; a plain threshold
  // would give all or nothing.
  for (const int grey : {0, 1, 32, 100, 128, 200, 254, 255}) {
    // A size unlike 640 x 500, so the grey is stretched as well as dithered.
    ASSERT_TRUE(Python("Image.new('L', (97, 61), " + std::to_string(grey) + ").save('grey.png')\n"));
    ASSERT_EQ(Tool({"cga", Path("grey.png"), Path("K2")}), 0) << errors;
    const double srgb = grey / 255.0;
    // The sRGB curve: its straight part serves only greys 0 and 1 here, the power the rest. Grey
    // 128 gives 0.502, then about 0.216 of the pixels lit, not half of them.
    const double linear = srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
    const double share = LitShare(ReadWholeFile(folder / "K2"));
    // 0.005 of the 320,000 pixels is 1,600. Grey 254 should light about 0.991, so an all-white
    // result fails it.
    EXPECT_NEAR(share, linear, 0.005) << "grey " << grey;
    // The tolerance would let stray pixels through, so pure black and pure white are held to the
    // exact share.
    if (grey == 0) {
      EXPECT_EQ(share, 0.0);
    }
    if (grey == 255) {
      EXPECT_EQ(share, 1.0);
    }
    if (grey == 128) {
      EXPECT_GT(share, 0.1);
    }
  }
}

TEST_F(CgaToolTest, AnySizeIsStretchedTo640By500) {
  // Dark left half and lit right half, dark bottom-right quarter: the
  // boundaries stay at column 320 and line 250 whatever the size.
  for (const char* size : {"(320, 250)", "(1280, 1000)", "(64, 50)", "(2, 2)"}) {
    // Only the top right quarter is lit. At 2 x 2 a single source pixel covers 320 x 250, so a
    // stretch that blends neighbours would leave mixed bytes at the boundaries.
    ASSERT_TRUE(Python(std::string("w, h = ") + size +
                       "\n"
                       "img = Image.new('L', (w, h), 0)\n"
                       "img.paste(255, (w // 2, 0, w, h // 2))\n"
                       "img.save('halves.png')\n"));
    ASSERT_EQ(Tool({"cga", Path("halves.png"), Path("K2")}), 0) << size << ": " << errors;
    const std::string picture = ReadWholeFile(folder / "K2");
    // Must hold before the loop, which indexes up to 499 * 80 + 79 = 39,999.
    ASSERT_EQ(picture.size(), 40'000u) << size;
    for (int line = 0; line < 500; ++line)
      for (int byte = 0; byte < 80; ++byte) {
        // A line is 80 bytes of 8 pixels, so column 320 begins byte 40 and no byte straddles the
        // boundary.
        const bool lit = byte >= 40 && line < 250;
        // The cast is needed where char is signed: 0xFF would read as -1 and never equal 255.
        // ASSERT stops at the first wrong byte.
        ASSERT_EQ(static_cast<unsigned char>(picture[line * 80 + byte]), lit ? 0xFF : 0x00)
            << size << " line " << line << " byte " << byte;
      }
  }
}

TEST_F(CgaToolTest, TransparentPartsAreDark) {
  // The clear part is white in its colour channels, so a conversion that ignored alpha would light
  // it.
  ASSERT_TRUE(
      Python("img = Image.new('RGBA', (640, 500), (255, 255, 255, 0))\n"
             "img.paste((255, 255, 255, 255), (0, 0, 640, 100))\n"
             "img.save('clear.png')\n"));
  ASSERT_EQ(Tool({"cga", Path("clear.png"), Path("K2")}), 0) << errors;
  const std::string picture = ReadWholeFile(folder / "K2");
  // 100 opaque lines of 80 bytes are 8,000; the other 400 lines make the 32,000 dark ones.
  EXPECT_EQ(picture.substr(0, 8000), std::string(8000, '\xFF'));
  EXPECT_EQ(picture.substr(8000), std::string(32'000, '\0'));
}

TEST_F(CgaToolTest, BadInputIsReportedAndLeavesTheOutputAlone) {
  std::ofstream(folder / "text.png") << "not a picture\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // Files that cannot be read end with 1, wrong usage with 2. For usage errors the message has to
  // name the argument that is absent.
  const Case cases[] = {
      {{"cga", Path("none.png"), Path("OUT")}, 1, "cannot read"},
      {{"cga", Path("text.png"), Path("OUT")}, 1, "cannot read"},
      {{"cga-png", Path("none"), Path("OUT")}, 1, "cannot read"},
      {{"cga", Path("text.png")}, 2, "OUT"},
      {{"cga-png"}, 2, "IN"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& word : c.arguments) label += word + " ";
    // Written afresh for each case, so damage done by one case cannot show up in the next.
    std::ofstream(folder / "OUT") << "kept";
    EXPECT_EQ(Tool(c.arguments), c.exitCode) << label;
    EXPECT_NE(errors.find(c.message), std::string::npos) << label << ": " << errors;
    EXPECT_EQ(ReadWholeFile(folder / "OUT"), "kept") << label;
    EXPECT_FALSE(fs::exists(folder / "OUT.part")) << label;
  }
  // A good input this time, so that the run gets as far as the output, whose folder does not
  // exist.
  ASSERT_TRUE(Python("Image.new('L', (4, 4)).save('small.png')\n"));
  EXPECT_EQ(Tool({"cga", Path("small.png"), Path("missing/OUT")}), 1);
  EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
}

TEST_F(CgaToolTest, AShortPictureFileShowsDarkBelowItsEnd) {
  std::ofstream(folder / "short", std::ios::binary) << std::string(100, '\xF0');
  // A short file is still converted with exit code 0; its size is only mentioned on stderr.
  ASSERT_EQ(Tool({"cga-png", Path("short"), Path("short.png")}), 0) << errors;
  EXPECT_NE(errors.find("100 bytes"), std::string::npos) << errors;
  EXPECT_TRUE(
      Python("px = list(Image.open('short.png').convert('L').getdata())\n"
             "lit = [i for i, v in enumerate(px) if v]\n"
             "assert lit == [i for i in range(800) if i % 8 < 4], lit[:20]\n"));
}

}  // namespace

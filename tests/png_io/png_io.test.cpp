// The PNG library against Pillow as the independent reader and writer:
// every layout, both compressions, its own reading of what it wrote, and
// the file write's refusals.
#include "png_io/png_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/file_faults.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using pngio::Layout;
using testing_support::PillowPicture;

// One picture to encode. Samples are not stored here: Sample derives them from the layout, the
// size and a seed, so a new row needs nothing but a label, a layout, a compression and a size.
struct Case {
  const char* name;
  Layout layout;
  pngio::Compression compression;
  std::uint32_t width, height;
};

// Widths such as 37, 5 and 641 are odd and the last row is a single pixel, so row handling is
// exercised away from round sizes as well. Both the Pillow test and the read-back test run through
// this table.
const Case kCases[] = {
    {"grey", Layout::Grey, pngio::Compression::Small, 37, 11},
    {"grey and alpha", Layout::GreyAlpha, pngio::Compression::Small, 16, 9},
    {"rgb", Layout::Rgb, pngio::Compression::Small, 320, 200},
    {"rgba", Layout::Rgba, pngio::Compression::Fast, 5, 3},
    {"indexed", Layout::Indexed, pngio::Compression::Small, 320, 200},
    {"indexed, fast", Layout::Indexed, pngio::Compression::Fast, 641, 7},
    {"indexed, quick", Layout::Indexed, pngio::Compression::Quick, 320, 200},
    {"grey, quick", Layout::Grey, pngio::Compression::Quick, 37, 11},
    {"grey, runs", Layout::Grey, pngio::Compression::Runs, 640, 500},
    {"rgb, one pixel", Layout::Rgb, pngio::Compression::Fast, 1, 1},
};

// The same seed gives the same bytes, since the standard fixes what std::mt19937 yields, so a
// failing picture can be made again. The cast keeps the low eight bits of each 32-bit draw.
std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// The RGB colour Pillow gives pixel `pixel` of `pixels` in `layout` (an
// alpha channel is dropped, grey repeated).
std::array<std::uint8_t, 3> AsRgb(Layout layout, const std::vector<std::uint8_t>& pixels, std::size_t pixel) {
  // Must not be called for Layout::Indexed: there a pixel is one index, and the last return would
  // take the two neighbouring indices for green and blue. The Pillow test compares indexed cases
  // before it gets this far.
  const std::size_t size = pngio::BytesPerPixel(layout);
  const std::uint8_t* p = &pixels[pixel * size];
  if (layout == Layout::Grey || layout == Layout::GreyAlpha) return {p[0], p[0], p[0]};
  return {p[0], p[1], p[2]};
}

// Random pixels, and a random palette for an indexed case.
struct Sample {
  // The order of the two members matters: the tests unpack a Sample with a structured binding,
  // which goes by position.
  std::vector<std::uint8_t> pixels, palette;
  // The palette has 768 bytes, 256 entries of three, so whatever index the random pixels hold has
  // an entry. Other layouts get an empty one. Widening the width first makes the product a
  // std::size_t. The palette uses seed + 1, so callers step their seed by 2 to keep the next
  // case's pixels from repeating this palette's sequence.
  Sample(const Case& c, unsigned seed)
      : pixels(RandomBytes(std::size_t{c.width} * c.height * pngio::BytesPerPixel(c.layout), seed)),
        palette(RandomBytes(c.layout == Layout::Indexed ? 768 : 0, seed + 1)) {}
};

class PngIoTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so this initialiser runs once per test.
  fs::path folder = testing_support::MakeRunFolder("png-io", false);
};

TEST_F(PngIoTest, PillowReadsEveryLayoutAsWritten) {
  unsigned seed = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The seed is raised before use: the first case takes 3 for its pixels and 4 for its palette,
    // the second 5 and 6.
    const auto [pixels, palette] = Sample(c, seed += 2);
    const pngio::Image image{c.width, c.height, c.layout, pixels, palette};
    std::string error;
    const std::optional<std::string> png = pngio::Encode(image, error, c.compression);
    ASSERT_TRUE(png) << error;
    const fs::path file = folder / "picture.png";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Pillow opens it.
    std::ofstream(file, std::ios::binary) << *png;
    // An indexed picture is compared as raw indices and palette entries, which is stricter than
    // comparing colours: two entries of the same colour could be swapped without the RGB check
    // noticing.
    if (c.layout == Layout::Indexed) {
      const std::optional<PillowPicture> pillow = testing_support::PillowIndexed(file);
      ASSERT_TRUE(pillow);
      ASSERT_EQ(pillow->width, static_cast<int>(c.width));
      ASSERT_EQ(pillow->height, static_cast<int>(c.height));
      // Comparing inside EXPECT_TRUE reports a mismatch without printing both pictures, 64,000
      // bytes each for the 320 by 200 case.
      EXPECT_TRUE(pillow->pixels == std::string(pixels.begin(), pixels.end()));
      EXPECT_TRUE(pillow->palette == std::string(palette.begin(), palette.end()));
      continue;
    }
    const std::optional<PillowPicture> pillow = testing_support::PillowRgb(file);
    ASSERT_TRUE(pillow);
    ASSERT_EQ(pillow->width, static_cast<int>(c.width));
    ASSERT_EQ(pillow->height, static_cast<int>(c.height));
    // Counts wrong pixels, not components, because the inner loop breaks at the first bad one.
    // After five the case ends, so a wholly wrong picture gives five messages instead of 64,000.
    int wrong = 0;
    for (std::size_t pixel = 0; pixel < std::size_t{c.width} * c.height && wrong < 5; ++pixel) {
      const std::array<std::uint8_t, 3> expected = AsRgb(c.layout, pixels, pixel);
      // Pillow's samples come in a std::string, and char may be signed. Without the cast a sample
      // of 200 could compare as -56 and never match.
      for (int k = 0; k < 3; ++k)
        if (static_cast<std::uint8_t>(pillow->pixels[pixel * 3 + k]) != expected[static_cast<std::size_t>(k)]) {
          ADD_FAILURE() << "pixel " << pixel << " component " << k;
          ++wrong;
          break;
        }
    }
  }
}

// Its own reading of what it wrote gives the same samples back; a palette
// picture reads as the colours of its entries, opaque.
TEST_F(PngIoTest, ItReadsBackWhatItWrote) {
  // Starts well past the seeds of the Pillow test, so the two tests work on different samples.
  unsigned seed = 100;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto [pixels, palette] = Sample(c, seed += 2);
    std::string error;
    const std::optional<std::string> png =
        pngio::Encode({c.width, c.height, c.layout, pixels, palette}, error, c.compression);
    ASSERT_TRUE(png) << error;
    // Decode refuses to deliver palette indices, as a later test shows, so a palette picture is
    // asked for as RGBA.
    const Layout readAs = c.layout == Layout::Indexed ? Layout::Rgba : c.layout;
    pngio::Picture picture;
    ASSERT_TRUE(pngio::Decode(*png, readAs, picture, error)) << error;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.layout, readAs);
    std::vector<std::uint8_t> expected = pixels;
    if (c.layout == Layout::Indexed) {
      expected.clear();
      for (const std::uint8_t index : pixels) {
        // An index of 2 copies bytes 6, 7 and 8 of the palette. For 255 the end pointer is 765 +
        // 3, one past the last of the 768 bytes, which is still a valid end of range.
        expected.insert(expected.end(), &palette[index * 3u], &palette[index * 3u] + 3);
        expected.push_back(255);
      }
    }
    EXPECT_TRUE(picture.pixels == expected);
  }
}

// A PNG that Pillow wrote, read as each layout, in linear light: pure red
// is 0.2126 of the light, 127 as sRGB grey; half-transparent white on black
// is half the light, 188 in sRGB.
TEST_F(PngIoTest, ItReadsPillowsPngInTheLayoutAskedFor) {
  // The count of 8 is needed because the second byte is zero: built from the bare literal, the
  // string would end after one byte.
  const std::string rgba(
      "\xFF\x00\x00\xFF"
      "\xFF\xFF\xFF\x80",
      8);
  const fs::path file = folder / "pillow.png";
  ASSERT_TRUE(testing_support::PillowWritePng(2, 1, rgba, file));
  struct Expected {
    Layout layout;
    std::vector<std::uint8_t> pixels;
  };
  // Alpha decides which rows blend. RGBA and grey with alpha keep the white sample at 255 beside
  // its alpha of 128, while RGB has nowhere to put alpha and gets the white already mixed with
  // black.
  const Expected table[] = {
      {Layout::Rgba, {255, 0, 0, 255, 255, 255, 255, 128}},
      {Layout::Rgb, {255, 0, 0, 188, 188, 188}},
      {Layout::GreyAlpha, {127, 255, 255, 128}},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(static_cast<int>(e.layout));
    pngio::Picture picture;
    std::string error;
    ASSERT_TRUE(pngio::ReadFile(file.string(), e.layout, picture, error)) << error;
    ASSERT_EQ(picture.pixels.size(), e.pixels.size());
    // One step of tolerance leaves room for rounding in the conversion to linear light and back.
    for (std::size_t i = 0; i < e.pixels.size(); ++i) EXPECT_NEAR(picture.pixels[i], e.pixels[i], 1) << "sample " << i;
  }
}

TEST_F(PngIoTest, ImagesThatDoNotAddUpAreRefusedWithAReason) {
  // Both vectors stay alive for the whole test, since the last row passes its palette as a
  // std::span, which owns nothing.
  const std::vector<std::uint8_t> pixels(12, 0);
  const std::vector<std::uint8_t> palette(6, 0);
  struct Bad {
    const char* name;
    pngio::Image image;
  };
  // Each row breaks one rule. A 4 by 2 RGB picture needs 24 bytes and gets 12. The 3 by 4 indexed
  // ones have their 12 indices, so only the palette is at fault: missing, or 5 bytes long, one
  // entry of three and 2 bytes over.
  const Bad table[] = {
      {"too few pixels", {4, 2, Layout::Rgb, pixels, {}}},
      {"no pixels at all", {0, 0, Layout::Grey, {}, {}}},
      {"indexed without a palette", {3, 4, Layout::Indexed, pixels, {}}},
      {"a palette of 2 bytes too many", {3, 4, Layout::Indexed, pixels, std::span(palette).first(5)}},
  };
  for (const Bad& bad : table) {
    std::string error;
    EXPECT_FALSE(pngio::Encode(bad.image, error)) << bad.name;
    EXPECT_FALSE(error.empty()) << bad.name;
  }
}

TEST_F(PngIoTest, BytesThatAreNoPngAreRefusedWithAReason) {
  std::string png;
  const std::vector<std::uint8_t> pixels(3, 200);
  std::string error;
  // A failed encode becomes an empty string here, which the assertion below turns into a failure
  // with the reason.
  png = pngio::Encode({1, 1, Layout::Rgb, pixels, {}}, error).value_or("");
  ASSERT_FALSE(png.empty()) << error;
  // Three ways to be no PNG: nothing at all, another format's signature, and a real PNG cut in
  // half, whose start is still right.
  for (const std::string& bytes : {std::string(), std::string("GIF89a"), png.substr(0, png.size() / 2)}) {
    pngio::Picture picture;
    // Cleared so that the message checked below must come from this Decode and not from the round
    // before.
    error.clear();
    EXPECT_FALSE(pngio::Decode(bytes, Layout::Rgb, picture, error)) << bytes.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
  pngio::Picture picture;
  // The PNG is whole this time, so the layout asked for is the sole cause of the refusal.
  EXPECT_FALSE(pngio::Decode(png, Layout::Indexed, picture, error)) << "palette indices are not read";
  EXPECT_FALSE(pngio::ReadFile((folder / "missing.png").string(), Layout::Rgb, picture, error));
}

// Counts entries whatever their names, so a temporary file shows up without the tests knowing how
// it is called. Subfolders are not entered.
std::size_t EntriesIn(const fs::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// A replacing write takes the name in one step, even from a link, whose
// target stays as it was; an exclusive one leaves a taken name alone. No
// temporary file stays behind either way.
TEST_F(PngIoTest, WritingReplacesOrRefusesAndLeavesNothingElse) {
  const std::vector<std::uint8_t> pixels = RandomBytes(8 * 8 * 3, 7);
  const pngio::Image image{8, 8, Layout::Rgb, pixels, {}};
  // The link's target lies outside this subfolder, so the count at the end covers just the names
  // written to.
  const fs::path out = folder / "out";
  fs::create_directory(out);
  const fs::path target = folder / "target.txt";
  std::ofstream(target) << "keep";
  // A write that followed the link would overwrite "keep" in the target.
  fs::create_symlink(target, out / "link.png");
  std::ofstream(out / "taken.png") << "old";
  std::string error;

  ASSERT_TRUE(pngio::WriteFile((out / "new.png").string(), image, pngio::Creation::Exclusive, error)) << error;
  ASSERT_TRUE(pngio::WriteFile((out / "link.png").string(), image, pngio::Creation::Replace, error)) << error;
  // fs::is_symlink looks at the entry itself and not at what it points to, so false means the link
  // was replaced.
  EXPECT_FALSE(fs::is_symlink(out / "link.png"));
  EXPECT_EQ(testing_support::ReadWholeFile(target), "keep");
  // Cleared first, so that EEXIST can only have been set by the refused write.
  errno = 0;
  EXPECT_FALSE(pngio::WriteFile((out / "taken.png").string(), image, pngio::Creation::Exclusive, error));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(testing_support::ReadWholeFile(out / "taken.png"), "old");
  EXPECT_FALSE(
      pngio::WriteFile((folder / "no-such-folder" / "x.png").string(), image, pngio::Creation::Replace, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(EntriesIn(out), 3u) << "new.png, link.png and taken.png, no temporary file";
  // taken.png is left out because it still holds the text "old", which is no picture.
  for (const char* name : {"new.png", "link.png"}) {
    const std::optional<PillowPicture> pillow = testing_support::PillowRgb(out / name);
    ASSERT_TRUE(pillow) << name;
    EXPECT_TRUE(pillow->pixels == std::string(pixels.begin(), pixels.end())) << name;
  }
}

// A write onto a full disk fails with the reason, keeps the picture that
// was there and leaves no temporary file.
TEST_F(PngIoTest, AWriteOntoAFullDiskFailsAndKeepsTheOldPicture) {
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  testing_support::ScratchFilesystem scratch(disk, 1 << 20);
  ASSERT_TRUE(scratch.Mounted()) << scratch.WhyNot();
  // Written before the disk is filled, while there is still room for it.
  std::ofstream(disk / "shot.png") << "old";
  ASSERT_TRUE(scratch.FillUp());
  // Random pixels do not compress: far more than the disk has left.
  const std::vector<std::uint8_t> pixels = RandomBytes(320 * 200 * 3, 9);
  std::string error;
  EXPECT_FALSE(pngio::WriteFile((disk / "shot.png").string(), {320, 200, Layout::Rgb, pixels, {}},
                                pngio::Creation::Replace, error));
  EXPECT_FALSE(error.empty());
  // Comes before the count below, which expects shot.png to be the only entry on the disk.
  scratch.Empty();
  EXPECT_EQ(testing_support::ReadWholeFile(disk / "shot.png"), "old");
  EXPECT_EQ(EntriesIn(disk), 1u) << "no temporary file";
}

}  // namespace

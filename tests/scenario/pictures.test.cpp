// The logo, the gallery and the frame log through the headless reader, on
// the sample issue's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/frame_log.h"
#include "support/missing.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"

namespace {

using testing_support::MakeRunFolder;
using testing_support::ReaderRun;
using testing_support::ReadWholeFile;
using testing_support::RunReader;

// In the order of the gallery menu's rows: the scenario below presses Down once between pictures
// and takes the name from here by index.
const char* const kGallery[] = {"SARKANY", "ERDO", "KALOZ", "VIHAR", "LIGET"};

// One missing picture out of the six is enough for false, as the scenarios need the logo as well
// as the gallery.
bool PicturesMade() {
  for (const char* name : {"LOGO7", "SARKANY", "ERDO", "KALOZ", "VIHAR", "LIGET"})
    if (!std::filesystem::exists(std::filesystem::path(SAMPLE_ISSUE_DIR) / "GFX" / (std::string(name) + ".PCX")))
      return false;
  return true;
}

// Stands first in the tests that use it, so nothing is run or written when the pictures are
// absent. The call supplies the closing semicolon.
#define REQUIRE_PICTURES() \
  if (!PicturesMade()) SKIP_MISSING("the build made no GFX pictures for the sample issue (issue/GFX/*.png)")

// What the snapshot NAME.scr of mode 13h must hold for GFX\NAME.PCX: the
// pixels of `issue-tool png`, as Pillow reads them, then its palette at
// full level (each 8-bit component divided by 4).
std::string ExpectedScreen(const std::filesystem::path& folder, const std::string& name) {
  // The picture comes from the run's own folder, so that folder must hold GFX. A failing
  // issue-tool, a failing Pillow or a wrong pixel count gives an empty string.
  const std::string pcx = (folder / "GFX" / (name + ".PCX")).string();
  const std::string png = (folder / (name + ".png")).string();
  if (testing_support::RunIssueTool({"png", pcx, png}).exitCode != 0) return "";
  const std::optional<testing_support::PillowPicture> pillow = testing_support::PillowIndexed(png);
  // Mode 13h has 320 by 200 pixels of one byte each, 64000 in all; 256 colours of three components
  // then bring the screen to 64768.
  if (!pillow || pillow->pixels.size() != 64000) return "";
  std::string screen = pillow->pixels;
  // The cast to unsigned comes before the division: 255 becomes 63, the highest DAC level, and 200
  // becomes 50, where a signed char would give a negative value.
  for (const char level : pillow->palette) screen += static_cast<char>(static_cast<std::uint8_t>(level) / 4);
  return screen;
}

// Boxes on screen, counted by their top right corners.
int BoxCount(const std::string& text) {
  int count = 0;
  // Searching on from the next byte is enough, because a UTF-8 character cannot match from its
  // middle. A box whose corner is covered by another is not counted.
  for (std::size_t at = text.find("╖"); at != std::string::npos; at = text.find("╖", at + 1)) ++count;
  return count;
}

bool DacAllGrey(const std::string& screen) {
  // The palette follows the 64000 pixels as red, green, blue triples, and grey means three equal
  // levels.
  for (std::size_t i = 64000; i + 2 < screen.size(); i += 3)
    if (screen[i] != screen[i + 1] || screen[i] != screen[i + 2]) return false;
  // The size is part of the answer: a missing or short snapshot may never enter the loop and must
  // not pass for grey.
  return screen.size() == 64768;
}

TEST(PicturesScenario, StartsAtTheLogoThenTheMenu) {
  REQUIRE_PICTURES();
  const auto folder = MakeRunFolder("logo", true);
  const ReaderRun run = RunReader(READER_BINARY, folder, "@logo Enter @menu Esc", {"--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.State("logo").find("\"mode\": 19"), std::string::npos) << run.State("logo");
  const std::string screen = run.Screen("logo");
  const std::string expected = ExpectedScreen(folder, "LOGO7");
  // Separates a helper that failed, which gives an empty string, from a picture that differs.
  ASSERT_EQ(expected.size(), 64768u);
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing two 64 KB binary strings.
  // Equality also means the palette had reached full level when the snapshot was taken.
  EXPECT_TRUE(screen == expected) << "the logo's frame and DAC differ from issue-tool png of LOGO7.PCX";
  EXPECT_FALSE(DacAllGrey(screen));
  EXPECT_NE(run.State("menu").find("\"mode\": 3"), std::string::npos);
  EXPECT_NE(run.Text("menu").find("Art gallery"), std::string::npos);
}

// Down three times from "Bevezető" is "Art gallery", a box opened over the
// main menu's. Each picture returns to the gallery menu on a freshly drawn
// frame: the title bar, the background and the gallery box alone.
TEST(PicturesScenario, TheGalleryShowsEachPictureAndReturnsToTheMenu) {
  REQUIRE_PICTURES();
  const auto folder = MakeRunFolder("gallery", true);
  std::string keys = "Enter Down Down Down Enter";
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    // For i = 2 this adds " Down @menu2 Enter @picture2 Space @back2". A single Down suffices
    // because the bar stays on the picture last shown; the first round needs none.
    keys += (i > 1 ? " Down" : "") + std::string(" @menu") + n + " Enter @picture" + n + " Space @back" + n;
  }
  keys += " Esc Esc";
  const ReaderRun run = RunReader(READER_BINARY, folder, keys, {"--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // Before the first picture the gallery box lies over the main menu's, so both corners are on
  // screen; after a picture only one is left.
  EXPECT_EQ(BoxCount(run.Text("menu1")), 2);
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    SCOPED_TRACE(kGallery[i - 1]);
    EXPECT_NE(run.State("picture" + n).find("\"mode\": 19"), std::string::npos);
    EXPECT_TRUE(run.Screen("picture" + n) == ExpectedScreen(folder, kGallery[i - 1]));
    EXPECT_NE(run.State("back" + n).find("\"mode\": 3"), std::string::npos);
    // The bar is on another row each time, yet the texts must be equal, since the text snapshot
    // holds characters without their colours.
    EXPECT_EQ(run.Text("back" + n), run.Text("back1"));
    EXPECT_EQ(BoxCount(run.Text("back" + n)), 1);
    // The title shows that the one box left is the gallery's and not the main menu's.
    EXPECT_NE(run.Text("back" + n).find("A sárkányok fészke"), std::string::npos);
  }
}

TEST(PicturesScenario, TheMonochromeSchemeShowsGrey) {
  REQUIRE_PICTURES();
  const auto folder = MakeRunFolder("grey", true);
  const ReaderRun run =
      RunReader(READER_BINARY, folder, "@logo Enter Down Down Down Enter Enter @picture Space Esc Esc", {"--", "M"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // The logo and a gallery picture are both checked, as each is shown from a different place in
  // the program.
  for (const char* name : {"logo", "picture"}) {
    EXPECT_NE(run.State(name).find("\"mode\": 19"), std::string::npos) << name;
    EXPECT_TRUE(DacAllGrey(run.Screen(name))) << name;
  }
}

TEST(PicturesScenario, TheFadesEndOnTheMonochromeAdapter) {
  REQUIRE_PICTURES();
  const auto folder = MakeRunFolder("mono-adapter", true);
  // S asks for the colour scheme although the adapter is monochrome. A fade that never finished
  // would keep the script from reaching @menu and a normal exit.
  const ReaderRun run = RunReader(READER_BINARY, folder, "@logo Enter @menu Esc", {"--adapter=mono", "--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.State("logo").find("\"mode\": 19"), std::string::npos);
  EXPECT_NE(run.State("menu").find("\"mode\": 3"), std::string::npos);
}

// 16 palette updates in, 16 out, each written as a retrace began, one frame
// apart.
TEST(PicturesScenario, TheFrameLogShowsEachFadeStepAfterARetrace) {
  REQUIRE_PICTURES();
  const auto folder = MakeRunFolder("frame-log", true);
  const auto log = folder / "frames.txt";
  const ReaderRun run = RunReader(READER_BINARY, folder, "Enter Esc", {"--frame-log=" + log.string(), "--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const std::vector<testing_support::FrameLine> lines = testing_support::ReadFrameLog(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].what, "dac 256");  // the palette blackened at once
  std::vector<double> steps;
  // Starting at 1 leaves the initial blackening out of the steps and makes lines[i - 1] valid.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].what.rfind("dac", 0) != 0) continue;
    EXPECT_EQ(lines[i].what, "dac 256");
    // An update must directly follow a retrace line and, by the next check, carry the same time.
    // The message adds 1 because lines of the log are counted from 1.
    ASSERT_EQ(lines[i - 1].what, "retrace") << "line " << i + 1;
    EXPECT_EQ(lines[i - 1].seconds, lines[i].seconds) << "line " << i + 1;
    steps.push_back(lines[i].seconds);
  }
  ASSERT_EQ(steps.size(), 32u);
  // A frame lasts 1 / 70.086 s, about 14.27 ms, with 2 microseconds allowed either way. The pair
  // at i = 16 joins the last step in to the first step out, so the scripted Enter may not cost an
  // extra frame.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 1 / 70.086, 2e-6) << i;
}

TEST(PicturesScenario, TheFrameLogIsForTheHeadlessHostOnly) {
  const auto folder = MakeRunFolder("frame-log-option", false);
  // The log's parent folders do not exist, so it cannot be opened. That must end the run with code
  // 2 and a message naming the frame log.
  const ReaderRun bad = RunReader(READER_BINARY, folder, "Esc", {"--frame-log=" + (folder / "no/such/log").string()});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.standardError.find("frame log"), std::string::npos) << bad.standardError;
}

// No key is needed before @menu here, whereas the full build starts at the logo and takes an Enter
// first.
TEST(PicturesScenario, TheTextBuildStartsAtTheMenuWithNineRows) {
  const auto folder = MakeRunFolder("text-build", true);
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.State("menu").find("\"mode\": 3"), std::string::npos);
  const std::string text = run.Text("menu");
  EXPECT_EQ(text.find("Art gallery"), std::string::npos);
  EXPECT_NE(text.find("Bevezető"), std::string::npos);
  EXPECT_NE(text.find("Ende"), std::string::npos);
  // The box of nine titles is one row shorter than the full build's of ten.
  const ReaderRun full = RunReader(READER_BINARY, MakeRunFolder("full-build", true), "Enter @menu Esc", {"--", "S"});
  int textRows = 0, fullRows = 0;
  // "║" is the right edge, found on the rows between the corners: 8 to 19 in the full build, 8 to
  // 18 in the text build, so 12 against 11.
  for (int row = 1; row <= 25; ++row) {
    if (run.Row("menu", row).find("║") != std::string::npos) ++textRows;
    if (full.Row("menu", row).find("║") != std::string::npos) ++fullRows;
  }
  EXPECT_EQ(fullRows - textRows, 1) << run.Text("menu");
}

}  // namespace

// Start-up, the main loop and shutdown, run through ProgramMain with keys.
#include "article/article_line.h"
#include "colours/settings.h"
#include "menu/menu_table.h"
#include "platform/command_line.h"
#include "platform/program_entry.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "state/shared_variables.h"
#include "support/machine_fixture.h"
#include "support/program/program_test.h"

namespace {

using namespace testing_support;

// Runs the whole program on the fixture's simulated machine and then looks at what it left: exit
// code, Settings, screen and cursor. With a key list that does not end the program, the run stops
// at the wait after the last key, so the screen can be checked as the menu drew it.
class StartupTest : public ProgramTest {
 protected:
  // Runs the program; returns its exit code (3 when the keys ran out).
  int Run(std::vector<std::string> arguments, std::vector<pc::KeyStroke> keys) {
    pc::SetCommandLine(std::move(arguments));
    PressKeys(std::move(keys));
    return pc::RunToEnd(ProgramMain).exitCode;
  }
  // A fresh machine and the start state for one more run in the same test.
  void Restart() {
    UseAdapter(pc::Adapter::Colour);
    host.keys.clear();
    // Key waits add up on the host, so without this reset a case would also count the waits of the
    // cases before it.
    host.waits = 0;
    ResetProgramState();
  }
  // Looks at columns 1 to 20 of row 2; both column numbers are counted from 1 and the last one is
  // included.
  bool QuestionShown() { return RowBytes(2, 1, 20).find("Mono vagy") != std::string::npos; }
};

TEST_F(StartupTest, FirstArgumentSettlesTheScheme) {
  struct Case {
    std::vector<std::string> arguments;
    bool asks;
    std::uint8_t monoMode;
  };
  // Only a lone S or M, in either case, settles the scheme. A longer word such as "mono" leads to
  // the question, and a second argument is not looked at.
  const Case cases[] = {
      {{"S"}, false, 0}, {{"s"}, false, 0},   {{"M"}, false, 1}, {{"m"}, false, 1},
      {{"x"}, true, 0},  {{"mono"}, true, 0}, {{}, true, 0},     {{"S", "M"}, false, 0},
  };
  for (const Case& c : cases) {
    Restart();
    // When asked, the answer is "s".
    const int exitCode =
        Run(c.arguments, c.asks ? std::vector<pc::KeyStroke>{Key('s'), kEsc} : std::vector<pc::KeyStroke>{kEsc});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Settings.MonoMode, c.monoMode) << (c.arguments.empty() ? "none" : c.arguments[0]);
    // The main menu's wait for Esc is one, and the question adds another.
    EXPECT_EQ(host.waits, c.asks ? 2 : 1) << (c.arguments.empty() ? "none" : c.arguments[0]);
  }
}

TEST_F(StartupTest, TheQuestionWaitsForOneOfItsFourLetters) {
  const int exitCode = Run({"x"}, {kEnter, kEsc, Key('X'), Key('7'), kRight});
  EXPECT_EQ(exitCode, 3) << "Right's scan code 77 is the code of M, but it does not answer";
  EXPECT_TRUE(QuestionShown());
  // The literal is split after \xA2 because the d that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(RowBytes(2, 1, 24),
            "  Mono vagy Sz\xA1nes m\xA2"
            "d? ");
  EXPECT_EQ(Settings.MonoMode, 2) << "not decided yet";
}

TEST_F(StartupTest, CapitalMAnswersMonochrome) {
  EXPECT_EQ(Run({}, {Key('M'), kEsc}), 0);
  EXPECT_EQ(Settings.MonoMode, 1);
  // 15 is the monochrome scheme's entry for A; the colour scheme has 10.
  EXPECT_EQ(Settings.ColourTable[65], 15);
}

TEST_F(StartupTest, ASettingsFileWinsOverTheCommandLine) {
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  // Neither scheme gives A this value, so finding it after the run shows that it came from the
  // file.
  Settings.ColourTable[65] = 0x4E;
  ASSERT_TRUE(SaveSettings());
  Settings = SettingsRecord{};
  EXPECT_EQ(Run({"M"}, {kEsc}), 0);
  EXPECT_EQ(Settings.MonoMode, 0);
  EXPECT_EQ(Settings.ColourTable[65], 0x4E);
  EXPECT_EQ(host.waits, 1) << "no question";
}

TEST_F(StartupTest, ShutdownShowsTheCursorAndClearsTheScreen) {
  EXPECT_EQ(Run({"S"}, {kEsc}), 0);
  EXPECT_TRUE(pc::CursorVisible());
  EXPECT_EQ(pc::GetCursorShape().start, 6);
  EXPECT_EQ(pc::GetCursorShape().end, 7);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowBytes(row), std::string(80, ' ')) << row;
  EXPECT_EQ(AttrAt(1, 1), 7);
}

TEST_F(StartupTest, TheCursorIsHiddenWhileMenusAreShown) {
  EXPECT_EQ(Run({"S"}, {}), 3);
  EXPECT_FALSE(pc::CursorVisible());
  EXPECT_EQ(VideoKind, 1);
}

TEST_F(StartupTest, CtrlBreakAtAMenuDoesNotEndTheProgram) {
  // The two {0, 0} strokes stand for Ctrl+Break. The program must get past both and still act on
  // the Down key behind them, before the keys run out with code 3.
  EXPECT_EQ(Run({"S"}, {{0, 0}, {0, 0}, kDown}), 3);
  EXPECT_EQ(AttrAt(10, 26), 0x50) << "the bar moved to row 2 of the main menu";
}

TEST_F(StartupTest, MonochromeAdapterDrawsOnlyIntoB000) {
  UseAdapter(pc::Adapter::Monochrome);
  // Fills the colour text memory with a marker byte, so that any write to it during the monochrome
  // run can be found afterwards.
  pc::FillBytes(0xB800, 0, 0xEE, 0x4000);
  EXPECT_EQ(Run({"M"}, {}), 3);
  EXPECT_EQ(VideoKind, 2);
  EXPECT_EQ(RowBytes(1, 33, 48, 0xB000), "Quorvantine VII.");
  // Only the detection's own blank in the first cell lands in B800h.
  for (std::uint16_t offset = 2; offset < 0x4000; ++offset) ASSERT_EQ(pc::PeekByte(0xB800, offset), 0xEE) << offset;
}

TEST_F(StartupTest, VideoKindFollowsWhereTheNameLands) {
  // The detection reads only B000:0000; a first letter there means monochrome.
  EXPECT_EQ(Run({"S"}, {}), 3);
  EXPECT_EQ(VideoKind, 1);
  EXPECT_EQ(pc::PeekByte(0xB000, 0), ' ');
}

TEST_F(StartupTest, BlankLineHoldsEightyBlanks) {
  EXPECT_EQ(Run({"S"}, {}), 3);
  // An ASSERT, because the lines below follow the pointer.
  ASSERT_NE(BlankLine, nullptr);
  EXPECT_EQ(BlankLine->text.View(), std::string(80, ' '));
  EXPECT_EQ(BlankLine->next, nullptr);
}

}  // namespace

// Start-up, display detection and shutdown: the program's entry and exit.
#include <string>

#include "article/article_line.h"
#include "code_page/cwi2_text.h"
#include "colours/settings.h"
#include "issue_facts/issue_files.h"
#include "issue_facts/magazine_title.h"
#include "menu/main_loop.h"
#include "menu/menu_table.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "platform/program_entry.h"
#include "platform/screen_kind_port.h"
#include "platform/video_memory.h"
#include "screen/cursor.h"
#include "screen/frame.h"
#include "screen/video_segment.h"
#include "state/key_codes.h"
#include "state/shared_variables.h"
#if READER_WITH_PICTURES
#include "picture/pcx_viewer.h"
#endif

namespace {

constexpr Cwi2Literal kQuestion = Cwi2("\r\n  Mono vagy Színes mód? ");

// The scheme from the first argument ("M" or "S", in either case), else from
// the question, which only those two letters answer.
void SettleMonoMode() {
  if (pc::ParamCount() >= 1) {
    const std::string first = pc::ParamStr(1);
    Settings.MonoMode = 2;
    if (first == "M" || first == "m") Settings.MonoMode = 1;
    if (first == "S" || first == "s") Settings.MonoMode = 0;
  }
  if (pc::ParamCount() == 0 || Settings.MonoMode == 2) {
    pc::ConsoleWrite(kQuestion.View());
    pc::PostScreenKind(pc::ScreenKind::Question);
    for (;;) {
      LastKey = pc::ConsoleReadKey();
      if (LastKey == ExtendedKey) {
        // An extended key is one ignored key: its scan code never answers.
        pc::ConsoleReadKey();
        continue;
      }
      if (LastKey == 'M' || LastKey == 'm') {
        Settings.MonoMode = 1;
        break;
      }
      if (LastKey == 'S' || LastKey == 's') {
        Settings.MonoMode = 0;
        break;
      }
    }
  }
}

// Which text memory does the display show? Write the name through the
// console and look where its first letter landed.
void DetectVideoKind() {
  pc::PokeByte(0xB800, 0, ' ');
  pc::PokeByte(0xB800, 1, 0);
  pc::PokeByte(0xB000, 0, ' ');
  pc::PokeByte(0xB000, 1, 0);
  pc::ConsoleWrite(issue::kMagazineName);
  VideoKind = pc::PeekByte(0xB000, 0) == static_cast<std::uint8_t>(issue::kMagazineName[0]) ? 2 : 1;
}

void Shutdown() {
  ShowCursor();
  pc::FillBytes(VideoSegment(), 0, 7, 4000);
  pc::ConsoleClearScreen();
}

}  // namespace

int ProgramMain() {
  pc::OpenPrinter();
  if (!LoadSettings()) {
    SettleMonoMode();
    BuildDefaultScheme();
  }
  pc::ConsoleSetBreakCheck(false);
#if READER_WITH_PICTURES
  pc::PostScreenKind(pc::ScreenKind::Logo);
  ShowPcxPicture(issue::kLogoPicture, static_cast<std::uint8_t>(1 - Settings.MonoMode));
#endif
  pc::ConsoleTextMode();
  HideCursor();
  pc::ConsoleClearScreen();
  DetectVideoKind();
  pc::ConsoleClearScreen();
  DrawTitleBarCentred();
  DrawBackground();
  CurrentMenu = 1;
  AllocateBlankLine();
  BuildMenuTable();
  RunMainLoop();
  Shutdown();
  return 0;
}

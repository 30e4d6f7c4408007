/*
 * Repeats one step until QuitFlag is 1: ShowMenu returns a key and a table row packed in one
 * number, and the loop either runs that row's action or moves to the parent menu. Actions do not
 * open menus themselves; they set CurrentMenu and the next pass draws it.
 */
#include "menu/main_loop.h"

#include <string>

#include "article/article_reader.h"
#include "article/picture_page.h"
#include "colours/colour_editor.h"
#include "colours/settings.h"
#include "menu/menu_box.h"
#include "platform/console.h"
#include "platform/screen_kind_port.h"
#include "screen/cursor.h"
#include "screen/frame.h"
#include "state/key_codes.h"
#include "state/menu_data.h"
#if READER_WITH_PICTURES
#include "picture/pcx_viewer.h"
#endif

namespace {

// ShowMenu draws just its own box, so whatever covered the screen must restore the title bar and
// background before the next pass.
void RedrawFrame() {
  DrawTitleBarCentred();
  DrawBackground();
}

// The parameter is a base name; two suffixes turn it into the names of the picture and the text.
void ShowIllustratedArticle(const MenuEntry& entry, std::uint8_t row) {
  const std::string base(entry.parameter.View());
  LoadPicture(base + std::string(issue::kIllustratedPictureSuffix));
  ReadArticle(base + std::string(issue::kIllustratedTextSuffix), row, true, true);
  RedrawFrame();
}

// Runs the one handler of the row's action, with what it redraws afterwards.
void RunAction(std::uint8_t row) {
  const MenuEntry& entry = MenuTable[row];
  switch (entry.action) {
    case ShowArticleAction:
      ReadArticle(entry.parameter.View(), row, true, false);
      RedrawFrame();
      break;
    case LeaveProgramAction:
      QuitFlag = 1;
      break;
    case ColourEditorAction:
      if (Settings.MonoMode == 0)
        RunColourEditor();  // redraws the frame as it ends
      else
        RedrawFrame();
      break;
    case LoadSettingsAction:
      LoadSettings();
      RedrawFrame();
      break;
    case SaveSettingsAction:
      SaveSettings();
      break;
#if READER_WITH_PICTURES
    case ShowPictureAction:
      pc::PostScreenKind(pc::ScreenKind::GalleryPicture);
      // MonoMode is 1 for mono and 0 for colour, so the subtraction passes 1 for colour.
      ShowPcxPicture(entry.parameter.View(), static_cast<std::uint8_t>(1 - Settings.MonoMode));
      pc::ConsoleTextMode();
      HideCursor();
      RedrawFrame();
      break;
#endif
    case IllustratedArticleAction:
      ShowIllustratedArticle(entry, row);
      break;
    case GoToMenuAction:
      CurrentMenu = ParameterNumber(entry.parameter.View());
      break;
    case MenuAlignmentAction:
      Settings.MenuAlignment = ParameterNumber(entry.parameter.View());
      CurrentMenu = issue::kOptionsMenu;
      break;
    case BackgroundModeAction:
      Settings.BackgroundMode = ParameterNumber(entry.parameter.View());
      CurrentMenu = issue::kOptionsMenu;
      DrawBackground();
      break;
    case DefaultSettingsAction:
      BuildDefaultScheme();
      RedrawFrame();
      break;
    case ShowStoryAction:
      ReadArticle(entry.parameter.View(), row, false, false);
      RedrawFrame();
      break;
    default:
      break;  // no handler: the same menu is shown again
  }
}

}  // namespace

std::uint8_t ParameterNumber(std::string_view parameter) {
  unsigned value = 0;
  if (parameter.empty()) return 0;
  for (const char c : parameter) {
    if (c < '0' || c > '9') return 0;
    // The mask stops a long number from overflowing and leaves the low 8 bits right, as 65536 is a
    // multiple of 256: "300" gives 44 and "65537" gives 1.
    value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFF;
  }
  return static_cast<std::uint8_t>(value);
}

void RunMainLoop() {
  QuitFlag = 0;
  while (QuitFlag != 1) {
    const std::int32_t MenuChoice = ShowMenu(CurrentMenu);
    // Enter (13) on row 5 arrives as 26005, which splits into 13 and 5.
    const std::int32_t key = MenuChoice / 2000;
    const std::int32_t row = MenuChoice % 2000;
    // Row 0 means that no row lies under the bar, so Enter does nothing.
    if (key == EnterKey && row >= 1 && row <= kMenuRows) RunAction(static_cast<std::uint8_t>(row));
    if (key == EscKey) {
      CurrentMenu = ParentMenu[CurrentMenu];
      if (CurrentMenu == 0) QuitFlag = 1;
    }
  }
}

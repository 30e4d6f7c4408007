/*
 * Assigns start values to the shared globals one by one, leaving the menu cursors at 0, so
 * BuildMenuTable must set them to 1 before ShowMenu draws a bar.
 */
#include "main/start_state.h"

#include "article/article_line.h"
#include "article/picture_page.h"
#include "state/menu_data.h"
#include "state/settings_record.h"
#include "state/shared_variables.h"

void ResetProgramState() {
  for (MenuEntry& entry : MenuTable) entry = MenuEntry{};
  for (std::uint8_t& parent : ParentMenu) parent = 0;
  for (std::uint8_t& cursor : MenuCursor) cursor = 0;
  CurrentMenu = 0;
  QuitFlag = 0;
  VideoKind = 0;
  LastKey = 0;
  Settings = SettingsRecord{};
  PictureBuffer.fill(0);
  ArticleText = {nullptr, 0, nullptr};
  BlankLine = nullptr;
}

// The kind of screen the program marks on the screen kind port before each
// key it waits for, on a walk through every kind of screen of the sample
// issue, and the keys' hint the hosts show for it.
#include <filesystem>
#include <vector>

#include "hosts/common/screen_hints.h"
#include "hosts/headless/key_script.h"
#include "platform/screen_kind_port.h"
#include "support/program/program_host.h"
#include "support/program/program_test.h"

namespace {

using pc::ScreenKind;

struct Step {
  const char* key;    // the key script's token
  ScreenKind before;  // the kind marked when the program waits for it
};

// From the start-up question through the logo, an article, a story, a
// gallery picture, the colour editor and an illustrated article with its
// picture page, back out of the main menu.
const std::vector<Step> kWalk = {
    {"'S'", ScreenKind::Question},
    {"Space", ScreenKind::Logo},
    {"Enter", ScreenKind::Menu},  // "Bevezető"
    {"Esc", ScreenKind::ArticlePager},
    {"Down", ScreenKind::Menu},
    {"Down", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // "Novellák"
    {"Enter", ScreenKind::Menu},  // its first story
    {"Esc", ScreenKind::StoryPager},
    {"Esc", ScreenKind::Menu},
    {"Down", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // "Art gallery"
    {"Enter", ScreenKind::Menu},  // its first picture
    {"Space", ScreenKind::GalleryPicture},
    {"Esc", ScreenKind::Menu},
    {"End", ScreenKind::Menu},
    {"Up", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // the options menu
    {"Down", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // "Színbeállítás"
    {"Down", ScreenKind::ColourEditor},
    {"Esc", ScreenKind::ColourEditor},
    {"Esc", ScreenKind::Menu},
    {"Up", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // "Egyéb"
    {"Up", ScreenKind::Menu},
    {"Up", ScreenKind::Menu},
    {"Enter", ScreenKind::Menu},  // the illustrated article
    {"Down", ScreenKind::IllustratedPager},
    {"Space", ScreenKind::IllustratedPager},
    {"'+'", ScreenKind::PicturePage},
    {"Space", ScreenKind::PicturePage},
    {"Esc", ScreenKind::IllustratedPager},
    {"Esc", ScreenKind::Menu},
    {"Esc", ScreenKind::Menu},
};

class ScreenKinds : public testing_support::ProgramTest {};

TEST_F(ScreenKinds, EachScreenMarksItsKindBeforeItsKeys) {
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_ISSUE_DIR))
    std::filesystem::copy(entry.path(), folder / entry.path().filename(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder / "REVO6.CFG");
  std::string script;
  for (const Step& step : kWalk) script += std::string(step.key) + " ";
  testing_support::ProgramHost program(hosts::ParseKeyScript(script), std::nullopt);
  std::vector<ScreenKind> kinds;
  program.beforeEveryKey = [&kinds] { kinds.push_back(pc::PostedScreenKind()); };
  EXPECT_EQ(testing_support::RunProgramOnce(program, {}), 0);
  pc::SetHost(&host);
  ASSERT_EQ(kinds.size(), kWalk.size());
  for (std::size_t i = 0; i < kWalk.size(); ++i)
    EXPECT_EQ(static_cast<int>(kinds[i]), static_cast<int>(kWalk[i].before))
        << "before key " << i << ": " << kWalk[i].key;
}

// Each kind's hint names the keys that act there and no other: the keys
// of the table below are the ones the program's loop for that screen takes.
TEST(ScreenKeysHints, EachKindNamesOnlyTheKeysThatActThere) {
  struct Hint {
    ScreenKind kind;
    std::vector<const char*> named;
    std::vector<const char*> notNamed;
  };
  const std::vector<Hint> hints = {
      {ScreenKind::Question, {"S", "M"}, {"Esc", "Enter", "any key"}},
      {ScreenKind::Logo, {"any key"}, {"back", "Esc"}},
      {ScreenKind::Menu, {"↑↓", "Home", "End", "Enter", "Esc"}, {"PgUp", "PgDn", "P print", "Space"}},
      {ScreenKind::ArticlePager, {"↑↓", "PgUp", "PgDn", "Home", "End", "P print", "Esc"}, {"Enter", "Space"}},
      {ScreenKind::StoryPager, {"↑↓", "PgUp", "PgDn", "Home", "End", "Esc"}, {"Enter", "P print", "Space"}},
      {ScreenKind::IllustratedPager, {"↑↓", "PgUp", "Space", "P print", "Esc"}, {"Enter"}},
      {ScreenKind::PicturePage, {"+", "−", "Space"}, {"Esc", "Enter", "↑↓"}},
      {ScreenKind::ColourEditor, {"↑↓←→", "Home", "End", "Enter", "Esc"}, {"PgUp", "P print"}},
      {ScreenKind::GalleryPicture, {"any key"}, {"Esc", "Enter"}},
  };
  for (const Hint& hint : hints) {
    const std::string text(hosts::ScreenKeysHint(hint.kind));
    for (const char* key : hint.named) EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    for (const char* key : hint.notNamed) EXPECT_EQ(text.find(key), std::string::npos) << key << " in " << text;
  }
  EXPECT_EQ(hosts::ScreenKeysHint(ScreenKind::Unknown), "");
}

}  // namespace

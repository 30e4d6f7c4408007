/*
 * Runs key scripts through ParseKeyScript and flattens the returned steps into one string, so that
 * a whole script is compared at once. A good script must leave the error empty and give the exact
 * sequence; a bad one needs only some error, whatever its wording.
 */
#include "hosts/headless/key_script.h"

#include <gtest/gtest.h>

namespace {

using hosts::ParseKeyScript;

// The keys a script delivers, as "character/scan" pairs and @snapshots.
std::string Delivered(const hosts::KeyScript& script) {
  // Each step ends in a space, so the expected strings must too.
  std::string out;
  for (const hosts::ScriptStep& step : script.steps) {
    if (const auto* key = std::get_if<pc::KeyStroke>(&step))
      out += std::to_string(key->character) + "/" + std::to_string(key->scanCode) + " ";
    else
      out += "@" + std::get<hosts::SnapshotStep>(step).name + " ";
  }
  return out;
}

TEST(KeyScript, TokensDeliverWhatTheBiosDelivers) {
  const struct {
    const char* script;
    const char* keys;
  } cases[] = {
      {"Enter Esc Space Tab Backspace", "13/28 27/1 32/57 9/15 8/14 "},
      {"Up Down Left Right Home End PgUp PgDn Ins Del", "0/72 0/80 0/75 0/77 0/71 0/79 0/73 0/81 0/82 0/83 "},
      {"F1 F10 F11 F12", "0/59 0/68 0/133 0/134 "},
      {"CtrlBreak", "0/0 "},
      {"'Aő b'", "65/0 147/0 32/0 98/0 "},
      {"code:80 ext:80 code:255", "80/0 0/80 255/0 "},
      {"  @menu\n\tEsc @end-1.x ", "@menu 27/1 @end-1.x "},
      {"", ""},
  };
  for (const auto& c : cases) {
    const hosts::KeyScript script = ParseKeyScript(c.script);
    EXPECT_EQ(script.error, "") << c.script;
    EXPECT_EQ(Delivered(script), c.keys) << c.script;
  }
}

TEST(KeyScript, BadTokensAreErrors) {
  // 256 and -1 lie just outside a byte, and "up" shows that key names are case-sensitive.
  for (const char* script :
       {"Enterr", "code:256", "ext:-1", "code:", "@", "@../x", "@a/b", "'unclosed", "'€'", "up", "F13"}) {
    EXPECT_NE(ParseKeyScript(script).error, "") << script;
  }
}

}  // namespace

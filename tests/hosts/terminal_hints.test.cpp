// The line of key hints, read back through libvterm: where it goes, what it
// says, a notice in its place until the next key, and nothing sent when
// nothing changed.
#include "hosts/terminal/terminal_hints.h"

#include <gtest/gtest.h>

#include "support/terminal_wire.h"
#include "support/vterm_screen.h"

namespace {

struct Shown {
  std::string row;  // the hint row, trimmed at both ends
  std::string bytes;
};

// Each call starts from a fresh state and a blank 27-row screen, so the row holds only what this
// one update sent. A blank row can therefore mean that nothing was sent; check the bytes to tell.
Shown Draw(hosts::HintLine& line, bool redraw, int columns = 100) {
  render::TerminalState state;
  Shown shown;
  shown.bytes = line.Update(26, columns, redraw, nullptr, state);
  testing_support::VtermScreen screen(27, columns);
  screen.Feed(shown.bytes);
  shown.row = testing_support::TrimmedRow(screen.RowText(26));
  return shown;
}

TEST(HintLine, ShowsTheKeysCentredAndANoticeUntilTheNextKey) {
  const hosts::TerminalCharset utf8("UTF-8", "");
  hosts::HintLine line(true, utf8);
  line.SetKeys(hosts::KeyHint(hosts::HintScreen::Question));
  Shown shown = Draw(line, true);
  EXPECT_EQ(shown.row, "S colour · M monochrome");
  testing_support::VtermScreen screen(27, 100);
  screen.Feed(shown.bytes);
  // The hint has 23 characters, so in 99 columns it starts at (99 - 23) / 2 = 38. The byte offset
  // equals the column because only spaces come before it.
  EXPECT_EQ(screen.RowText(26).find('S'), (99 - 23) / 2) << "centred in all but the last column";

  EXPECT_EQ(Draw(line, false).bytes, "") << "nothing changed";
  line.ShowNotice("printing ended, 12 lines");
  EXPECT_EQ(Draw(line, false).row, "printing ended, 12 lines");
  // The new hint is kept behind the notice; KeyPressed drops the notice, and the next update draws
  // this hint, not the Question one.
  line.SetKeys(hosts::KeyHint(hosts::HintScreen::Text));
  EXPECT_EQ(Draw(line, false).bytes, "") << "the notice stays over a new hint";
  line.KeyPressed();
  EXPECT_EQ(Draw(line, false).row, "↑↓ choose · Enter open · Esc back · PgUp PgDn Home End scroll · P print");
}

TEST(HintLine, FitsTheTerminalAndItsCharacterSet) {
  const hosts::TerminalCharset ascii("ANSI_X3.4-1968", "");
  hosts::HintLine line(true, ascii);
  line.SetKeys(hosts::KeyHint(hosts::HintScreen::PicturePage));
  EXPECT_EQ(Draw(line, true).row, "Space back | + - scroll");
  line.SetKeys(hosts::KeyHint(hosts::HintScreen::Text));
  // The hint is cut by width, not at a whole item: 14 + 3 + 10 + 2 = 29 characters, ending in a
  // separator.
  const Shown narrow = Draw(line, true, 30);
  EXPECT_EQ(narrow.row, "Up Down choose | Enter open |");
  for (const char byte : narrow.bytes) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);

  hosts::HintLine off(false, ascii);
  off.SetKeys(hosts::KeyHint(hosts::HintScreen::Text));
  EXPECT_EQ(Draw(off, true).bytes, "");
}

}  // namespace

// The line of key hints, read back through libvterm: where it goes, what it
// says, a notice in its place until the next key, and nothing sent when
// nothing changed.
#include "hosts/terminal/terminal_hints.h"

#include <gtest/gtest.h>

#include "hosts/common/screen_hints.h"
#include "support/terminal_wire.h"
#include "support/vterm_screen.h"

namespace {

// What one update of the hint line gave: the bytes it sent, and the row those bytes leave on a
// fresh screen.
struct Shown {
  std::string row;  // the hint row, trimmed at both ends
  std::string bytes;
};

std::string Hint(pc::ScreenKind kind) { return std::string(hosts::ScreenKeysHint(kind)); }

// The screen and the terminal state are new on each call, so `row` holds what this one update drew
// and nothing from earlier calls. An update that sends nothing therefore gives an empty row, which
// is why the "nothing changed" checks look at `bytes` instead.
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
  line.SetKeys(Hint(pc::ScreenKind::Question));
  Shown shown = Draw(line, true);
  EXPECT_EQ(shown.row, "S colour · M monochrome");
  testing_support::VtermScreen screen(27, 100);
  screen.Feed(shown.bytes);
  // The text is 23 characters, and 99 of the 100 columns are used, so it starts at (99 - 23) / 2 =
  // 38. The blanks before it are one byte each, so the byte offset is the column.
  EXPECT_EQ(screen.RowText(26).find('S'), (99 - 23) / 2) << "centred in all but the last column";

  EXPECT_EQ(Draw(line, false).bytes, "") << "nothing changed";
  line.ShowNotice("printing ended, 12 lines");
  EXPECT_EQ(Draw(line, false).row, "printing ended, 12 lines");
  line.SetKeys(Hint(pc::ScreenKind::Menu));
  EXPECT_EQ(Draw(line, false).bytes, "") << "the notice stays over a new hint";
  line.KeyPressed();
  EXPECT_EQ(Draw(line, false).row, "↑↓ Home End choose · Enter open · Esc back");
}

TEST(HintLine, FitsTheTerminalAndItsCharacterSet) {
  const hosts::TerminalCharset ascii("ANSI_X3.4-1968", "");
  hosts::HintLine line(true, ascii);
  line.SetKeys(Hint(pc::ScreenKind::PicturePage));
  EXPECT_EQ(Draw(line, true).row, "+ - scroll | Space back");
  line.SetKeys(Hint(pc::ScreenKind::ColourEditor));
  EXPECT_EQ(Draw(line, true).row, "arrows Home End choose | Enter pick | Esc back");
  line.SetKeys(Hint(pc::ScreenKind::ArticlePager));
  const Shown narrow = Draw(line, true, 30);
  // At 30 columns 29 are usable, so the hint is cut after its 29th character, within a word.
  EXPECT_EQ(narrow.row, "Up Down PgUp PgDn Home End sc");
  // The cast matters: where char is signed, a byte from 80h up would be negative and pass the
  // comparison.
  for (const char byte : narrow.bytes) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);

  hosts::HintLine off(false, ascii);
  off.SetKeys(Hint(pc::ScreenKind::Menu));
  EXPECT_EQ(Draw(off, true).bytes, "");
}

}  // namespace

/*
 * Turns the emulated display into the bytes a terminal needs, by comparing it with what was sent
 * before. Update chooses between notice, text and picture; a change of kind, size or graphics mode
 * goes through Restart, which clears the screen, and otherwise just the differences go out. The
 * write counters of video memory and palette tell whether there is anything to compare, while
 * page_ and state_ stand for what the terminal holds. The returned bytes must therefore reach the
 * terminal complete and in order, because they already count as shown.
 */
#include "hosts/terminal/terminal_screen.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "code_page/cwi2.h"
#include "hosts/common/screen_hints.h"
#include "hosts/terminal/terminal_cells.h"
#include "platform/screen_kind_port.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace hosts {
namespace {

// A real-mode segment counts in steps of 16 bytes: 0xB800 becomes 0xB8000.
std::uint32_t Linear(std::uint16_t segment) { return std::uint32_t{segment} << 4; }

// Breaks at white space and measures in terminal cells, not bytes. A word wider than `width` gets
// a line of its own, uncut; SizeNotice cuts it.
std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && Utf8Cells(line) + 1 + Utf8Cells(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Mode 6 is drawn without the DAC; any other mode is read as mode 13h, with the palette flattened
// to three bytes an entry, so entry 2 fills bytes 6 to 8.
void CurrentFrame(std::uint8_t mode, render::IndexedFrame& out) {
  if (mode == 0x06) return render::Mode06Indexed(pc::VideoMemoryAt(Linear(0xB800)), out);
  std::array<std::uint8_t, 768> dac{};
  for (std::size_t entry = 0; entry < 256; ++entry) {
    dac[entry * 3] = pc::DacPalette()[entry].red;
    dac[entry * 3 + 1] = pc::DacPalette()[entry].green;
    dac[entry * 3 + 2] = pc::DacPalette()[entry].blue;
  }
  render::Mode13Indexed(pc::VideoMemoryAt(Linear(0xA000)), dac.data(), out);
}

}  // namespace

std::string SizeNotice(TerminalSize size) {
  const std::string message = "Please make the terminal at least 80×25 (now " + std::to_string(size.columns) + "×" +
                              std::to_string(size.rows) + ").";
  const auto width = static_cast<std::size_t>(std::max(size.columns, 1));
  const std::vector<std::string> lines = WrapWords(message, width);
  std::string out;
  // Cursor moves count from 1. At 60 columns and 20 rows the message is one line of 52 cells: top
  // is 9 and left is 4, so it starts at row 10, column 5.
  const int top = std::max(0, (size.rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t line = 0; line < lines.size() && static_cast<int>(line) < size.rows; ++line) {
    const int left = std::max(0, (size.columns - static_cast<int>(Utf8Cells(lines[line]))) / 2);
    out += "\x1b[" + std::to_string(top + static_cast<int>(line) + 1) + ";" + std::to_string(left + 1) + "H";
    // A line too long for a very narrow terminal is cut at its width.
    std::string shown;
    for (std::size_t position = 0; position < lines[line].size();) {
      const std::size_t start = position;
      cwi2::NextUtf8(lines[line], position);
      if (Utf8Cells(shown) == width) break;
      shown += lines[line].substr(start, position - start);
    }
    out += shown;
  }
  return out;
}

TerminalScreen::TerminalScreen(render::ColourDepth depth, render::BlinkMode blink, TerminalPictures& pictures,
                               const render::TerminalCodes* codes, HintLine* hints)
    : pictures_(pictures), hints_(hints) {
  layout_.depth = depth;
  layout_.blink = blink;
  layout_.codes = codes;
}

// Records the kind, size and mode now shown, so that the next Update finds them equal and sends
// differences alone.
std::string TerminalScreen::Restart(Shown what, TerminalSize size) {
  std::string out = pictures_.Clear();
  render::CodesOf(layout_.codes).Clear(state_, out);
  shown_ = what;
  size_ = size;
  mode_ = pc::VideoMode();
  return out;
}

std::string TerminalScreen::Update(TerminalSize size, bool pictureDue) {
  const bool tooSmall = size.rows < render::kTextRows || size.columns < render::kTextColumns;
  const Shown wanted = tooSmall ? Shown::Notice : pc::InTextMode() ? Shown::Text : Shown::Picture;
  const bool sizeChanged = size.rows != size_.rows || size.columns != size_.columns;
  std::string out;
  if (wanted != shown_ || sizeChanged || (wanted == Shown::Picture && pc::VideoMode() != mode_)) {
    out = Restart(wanted, size);
    if (wanted == Shown::Notice) {
      render::AppendCursor(false, 0, 0, layout_, state_, out);
      out += hints_ != nullptr ? hints_->Charset().Text(SizeNotice(size)) : SizeNotice(size);
      // The notice moved the cursor without state_ following, so its position counts as unknown.
      state_.row = state_.column = -1;
      return out;
    }
    // Spare space is halved, rounding down: 30 rows and 100 columns put the page at row 2, column
    // 10.
    layout_.originRow = (size.rows - render::kTextRows) / 2;
    layout_.originColumn = (size.columns - render::kTextColumns) / 2;
    layout_.monochrome = pc::CurrentAdapter() == pc::Adapter::Monochrome;
    if (wanted == Shown::Text) {
      // Without an earlier page every cell is drawn. Copying the page and its counter afterwards
      // leaves UpdateText below little more than the cursor to do.
      render::AppendTextChanges(nullptr, pc::VideoMemoryAt(Linear(pc::DisplayedTextSegment())), layout_, state_, out);
      std::memcpy(page_.data(), pc::VideoMemoryAt(Linear(pc::DisplayedTextSegment())), page_.size());
      memoryWrites_ = pc::VideoMemoryWrites();
    } else {
      pictureDue = true;
      // One less than the current count differs from it even when it wraps at zero, so
      // UpdatePicture cannot take the picture for unchanged.
      memoryWrites_ = pc::VideoMemoryWrites() - 1;  // drawn below
    }
  }
  // Taken before the updates below add bytes of their own: the hint line needs a full redraw only
  // after a clear.
  const bool restarted = !out.empty();
  if (wanted == Shown::Text) UpdateText(out);
  if (wanted == Shown::Picture && pictureDue) UpdatePicture(out, size);
  UpdateHints(out, size, restarted);
  return out;
}

bool TerminalScreen::HintRowSpare(TerminalSize size) const {
  return hints_ != nullptr && hints_->Enabled() && size.rows > render::kTextRows;
}

// The hint row: right below the text page, or the last row under a picture.
void TerminalScreen::UpdateHints(std::string& out, TerminalSize size, bool redraw) {
  if (!HintRowSpare(size) || shown_ == Shown::Notice) return;
  // Rows count from 0 here: with 30 rows the text page starts at row 2 and the hints go to row 27.
  const int row = shown_ == Shown::Picture ? size.rows - 1 : layout_.originRow + render::kTextRows;
  hints_->SetKeys(std::string(ScreenKeysHint(pc::PostedScreenKind())));
  const bool cursorWasShown = state_.cursorShown;
  std::string line = hints_->Update(row, size.columns, redraw, layout_.codes, state_);
  if (line.empty()) return;
  // The cursor goes back where the program has it.
  if (cursorWasShown) render::AppendCursor(false, 0, 0, layout_, state_, out);
  out += line;
  // The page itself has just been sent, so this second pass mainly puts the cursor back.
  if (shown_ == Shown::Text) UpdateText(out);
}

// Sends nothing itself; the flag makes the next UpdateText redraw the cells.
void TerminalScreen::SetBlinkHidden(bool hidden) {
  if (layout_.blink != render::BlinkMode::Host || hidden == layout_.blinkHidden) return;
  layout_.blinkHidden = hidden;
  blinkChanged_ = true;
}

// Looks at the page last sent, where bit 7 of the attribute byte marks blinking: 0x87 blinks, 0x07
// does not.
bool TerminalScreen::HostBlinkShown() const {
  if (shown_ != Shown::Text || layout_.blink != render::BlinkMode::Host) return false;
  for (std::size_t cell = 0; cell < page_.size() / 2; ++cell)
    if ((page_[cell * 2 + 1] & 0x80) != 0) return true;
  return false;
}

// The blinking cells alone, as if their characters had changed.
void TerminalScreen::RedrawBlinkingCells(std::string& out) {
  // Inverting a character byte makes it differ from itself whatever its value (0x41 becomes 0xBE),
  // so the comparison picks out exactly the blinking cells.
  std::array<std::uint8_t, render::kTextPageBytes> before = page_;
  for (std::size_t cell = 0; cell < page_.size() / 2; ++cell)
    if ((page_[cell * 2 + 1] & 0x80) != 0) before[cell * 2] ^= 0xFF;
  render::AppendTextChanges(before.data(), page_.data(), layout_, state_, out);
}

void TerminalScreen::UpdateText(std::string& out) {
  const std::uint8_t* page = pc::VideoMemoryAt(Linear(pc::DisplayedTextSegment()));
  if (pc::VideoMemoryWrites() != memoryWrites_) {
    render::AppendTextChanges(page_.data(), page, layout_, state_, out);
    std::memcpy(page_.data(), page, page_.size());
    memoryWrites_ = pc::VideoMemoryWrites();
  }
  // Comes after the page changes, so that page_ matches the terminal; the cursor comes last
  // because drawing cells moves it.
  if (blinkChanged_) RedrawBlinkingCells(out);
  blinkChanged_ = false;
  const pc::CursorPosition cursor = pc::GetCursorPosition();
  // A cursor placed outside the page, such as at row 25, counts as hidden.
  const bool visible = pc::CursorVisible() && cursor.row < render::kTextRows && cursor.column < render::kTextColumns;
  render::AppendCursor(visible, cursor.row, cursor.column, layout_, state_, out);
}

bool TerminalScreen::PictureChanged() const {
  return shown_ == Shown::Picture &&
         (pc::VideoMemoryWrites() != memoryWrites_ || pc::DacWrites() != dacWrites_ || pc::VideoMode() != mode_);
}

void TerminalScreen::UpdatePicture(std::string& out, TerminalSize size) {
  if (pc::VideoMemoryWrites() == memoryWrites_ && pc::DacWrites() == dacWrites_) return;
  render::AppendCursor(false, 0, 0, layout_, state_, out);
  render::CodesOf(layout_.codes).Reset(state_, out);
  // Pictures leave the hint row free.
  TerminalSize area = size;
  if (HintRowSpare(size)) --area.rows;
  CurrentFrame(pc::VideoMode(), frame_);
  out += pictures_.Render(frame_, area);
  // The picture's bytes change pen and cursor untracked, so nothing is assumed about either from
  // here on.
  state_.known = false;
  state_.row = state_.column = -1;
  // The counters move on only when a picture is drawn, so a dropped frame stays pending for
  // PictureChanged.
  memoryWrites_ = pc::VideoMemoryWrites();
  dacWrites_ = pc::DacWrites();
}

// Update never wants Nothing, so its next call is bound to restart.
void TerminalScreen::Invalidate() {
  shown_ = Shown::Nothing;
  state_ = render::TerminalState{};
}

void TerminalScreen::SettlePicture() {
  // Setting the palette count one off makes the picture look changed, to PictureChanged and
  // UpdatePicture alike.
  if (shown_ == Shown::Picture && pictures_.Settle()) dacWrites_ = pc::DacWrites() - 1;
}

std::string TerminalScreen::Leave() {
  std::string out = pictures_.Clear();
  shown_ = Shown::Nothing;
  return out;
}

}  // namespace hosts

#include "hosts/terminal/terminal_hints.h"

#include "hosts/terminal/terminal_cells.h"

namespace hosts {
namespace {

// A terminal without the arrows and the middle dot gets their names.
std::string InPlainText(std::string text) {
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"↑↓←→", "arrows"}, {"↑↓", "Up Down"}, {" · ", " | "}, {"−", "-"}}) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

// How many cells a text in the terminal's set takes: its characters.
std::size_t Cells(const std::string& text, bool utf8) { return utf8 ? Utf8Cells(text) : text.size(); }

std::string CutToCells(const std::string& text, std::size_t cells, bool utf8) {
  return utf8 ? CutUtf8ToCells(text, cells) : text.substr(0, cells);
}

}  // namespace

HintLine::HintLine(bool enabled, const TerminalCharset& charset) : enabled_(enabled), charset_(charset) {}

void HintLine::SetKeys(const std::string& hint) { keys_ = hint; }

void HintLine::ShowNotice(const std::string& notice) { notice_ = notice; }

void HintLine::KeyPressed() { notice_.clear(); }

// A hint set during a notice is kept and appears once KeyPressed clears the notice.
const std::string& HintLine::Source() const { return notice_.empty() ? keys_ : notice_; }

std::string HintLine::Shown(const std::string& source) const {
  return charset_.Text(charset_.Utf8() ? source : InPlainText(source));
}

std::string HintLine::Update(int row, int columns, bool redraw, const render::TerminalCodes* codes,
                             render::TerminalState& state) {
  if (!enabled_ || row < 0 || columns < 1) return "";
  const std::string& source = Source();
  // Comparing the UTF-8 source saves converting a line that has not changed.
  if (!redraw && row == row_ && columns == columns_ && source == drawn_) return "";
  const std::string text = Shown(source);
  // The last column stays empty: a terminal without a pending wrap would
  // scroll after it on the last row.
  const auto width = static_cast<std::size_t>(columns - 1);
  const std::string line = CutToCells(text, width, charset_.Utf8());
  const std::size_t cells = Cells(line, charset_.Utf8());
  // An odd cell goes to the right: 23 cells in 81 columns leave 57 of 80, so 28 before and 29
  // after. The padding also wipes a longer earlier text.
  const std::size_t left = (width - cells) / 2;
  std::string out;
  // Gives the default pen and the normal character set, and makes the next cell's pen be sent
  // anew.
  render::CodesOf(codes).Reset(state, out);
  render::AppendMove(row, 0, state, out, codes);
  out += std::string(left, ' ') + line + std::string(width - cells - left, ' ');
  state.row = state.column = -1;
  drawn_ = source;
  row_ = row;
  columns_ = columns;
  return out;
}

}  // namespace hosts

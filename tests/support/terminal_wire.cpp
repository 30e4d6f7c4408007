#include "support/terminal_wire.h"

#include <cctype>
#include <sstream>

#include "code_page/cwi2.h"

namespace testing_support {
namespace {

// Final bytes of the control sequences (ESC [ ...) a host may send: cursor
// moves (A-H, d), erasing (J, K), colours (m), modes (h, l), scroll region (r),
// saving the window title with the screen (t).
constexpr std::string_view kAllowedFinals = "ABCDEFGHJKdmhlrt";

std::string Describe(std::string_view wire, std::size_t at, const std::string& what) {
  std::ostringstream out;
  out << what << " at byte " << at << ": \"";
  for (std::size_t i = at; i < wire.size() && i < at + 16; ++i) {
    const auto byte = static_cast<unsigned char>(wire[i]);
    if (byte < 0x20 || byte >= 0x7F)
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    else
      out << wire[i];
  }
  out << "\"";
  return out.str();
}

// The length of the escape sequence at `at`, or 0 if it is none of ours.
std::size_t SequenceLength(std::string_view wire, std::size_t at, bool kittyAllowed) {
  if (at + 1 >= wire.size()) return 0;
  // The questions of --pictures=auto at start: the kitty graphics query and
  // the primary device attributes.
  for (const std::string_view query :
       {std::string_view("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string_view("\x1b[c")})
    if (wire.substr(at, query.size()) == query) return query.size();
  const char kind = wire[at + 1];
  if (kind == '[') {
    std::size_t end = at + 2;
    while (end < wire.size() && (std::isdigit(static_cast<unsigned char>(wire[end])) || wire[end] == ';' ||
                                 wire[end] == '?' || wire[end] == '>'))
      ++end;
    if (end < wire.size() && kAllowedFinals.find(wire[end]) != std::string_view::npos) return end - at + 1;
    // The Linux console's cursor shape (its civis and cnorm), never a request.
    if (end < wire.size() && wire[end] == 'c' && wire[at + 2] == '?') return end - at + 1;
    return 0;
  }
  // Character sets: G0 ASCII, and G1 line drawing that curses designates at start.
  if (kind == '(' && at + 2 < wire.size() && wire[at + 2] == 'B') return 3;
  if (kind == ')' && at + 2 < wire.size() && wire[at + 2] == '0') return 3;
  if (kind == '=' || kind == '>' || kind == '7' || kind == '8') return 2;
  if (kittyAllowed && wire.substr(at, 9) == "\x1b_Ga=d\x1b\\") return 9;
  if (kittyAllowed && wire.substr(at, 13) == "\x1b_Ga=d,q=2\x1b\\") return 13;
  return 0;
}

}  // namespace

std::string FindControlLeak(std::string_view wire, bool kittyAllowed) {
  std::size_t at = 0;
  while (at < wire.size()) {
    const auto byte = static_cast<unsigned char>(wire[at]);
    if (byte == 0x1B) {
      const std::size_t length = SequenceLength(wire, at, kittyAllowed);
      if (length == 0) return Describe(wire, at, "an escape sequence no host sends");
      at += length;
      continue;
    }
    if (byte == '\r' || byte == '\n' || byte == '\b' || byte == 0x0E || byte == 0x0F) {
      ++at;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) return Describe(wire, at, "a control byte");
    const std::size_t start = at;
    const char32_t unicode = cwi2::NextUtf8(wire, at);
    if (unicode == 0xFFFD) return Describe(wire, start, "a byte that is not UTF-8");
    if (unicode >= 0x80 && unicode < 0xA0) return Describe(wire, start, "a C1 control character");
  }
  return "";
}

std::string TrimLines(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::string out;
  while (std::getline(lines, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string TrimmedRow(std::string row) {
  while (!row.empty() && (row.back() == ' ' || row.back() == '\n')) row.pop_back();
  const std::size_t first = row.find_first_not_of(' ');
  return first == std::string::npos ? "" : row.substr(first);
}

std::string LastRow(const std::string& capture) {
  return TrimmedRow(capture.substr(capture.find_last_of('\n', capture.size() - 2) + 1));
}

}  // namespace testing_support

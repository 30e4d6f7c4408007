/*
 * Finds out what pictures a terminal takes by writing queries and reading its replies. AskTerminal
 * sends the text of ProbeQueries, then after each read gives everything received so far to
 * ParseReplies, until the device attributes reply sets `complete`. That query goes last, so a
 * terminal that answers in order has dealt with the others by then.
 */
#include "hosts/terminal/terminal_pictures_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace hosts {
namespace {

// The numbers of a CSI reply "ESC [ <prefix> n;n;... <final>" that starts
// at `start`; false when `replies` holds no complete one there.
bool Numbers(std::string_view replies, std::size_t start, std::string_view prefix, char final,
             std::vector<int>& numbers) {
  // The caller has already matched the two bytes ESC [ at `start`, so `start + 2` is within
  // `replies`.
  std::size_t at = start + 2 + prefix.size();
  if (replies.substr(start + 2, prefix.size()) != prefix) return false;
  // Starting with one 0 makes an omitted number count as 0: ";5c" gives 0 and 5.
  numbers.assign(1, 0);
  for (; at < replies.size(); ++at) {
    const char c = replies[at];
    if (c >= '0' && c <= '9') {
      // The cap is applied at each digit, so a long row of digits cannot overflow the int.
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      numbers.push_back(0);
    } else {
      return c == final;
    }
  }
  // The reply is cut off so far; a later parse, with more bytes read, can still match it.
  return false;
}

}  // namespace

std::string_view ProbeQueries(bool kitty) {
  constexpr std::string_view kQueries =
      "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
      "\x1b[16t"
      "\x1b[c";
  return kitty ? kQueries : kQueries.substr(kQueries.find("\x1b[16t"));
}

TerminalReport ParseReplies(std::string_view replies, bool& complete) {
  TerminalReport report;
  complete = false;
  for (std::size_t at = replies.find('\x1b'); at != std::string_view::npos; at = replies.find('\x1b', at + 1)) {
    std::vector<int> numbers;
    if (replies.substr(at, 3) == "\x1b_G") {
      const std::size_t end = replies.find("\x1b\\", at);
      if (end == std::string_view::npos) continue;
      const std::string_view reply = replies.substr(at + 3, end - at - 3);
      report.kitty = report.kitty || (reply.substr(0, 5) == "i=31;" && reply.substr(5, 2) == "OK");
    } else if (replies.substr(at, 2) == "\x1b[" && Numbers(replies, at, "?", 'c', numbers)) {
      report.answered = true;
      complete = true;
      // The first number is the terminal's class, not an attribute, so it is skipped: "?62;4c"
      // means sixel, "?4c" does not.
      for (std::size_t i = 1; i < numbers.size(); ++i) report.sixel = report.sixel || numbers[i] == 4;
    } else if (replies.substr(at, 2) == "\x1b[" && Numbers(replies, at, "", 't', numbers) && numbers.size() == 3 &&
               numbers[0] == 6) {
      // The height comes before the width: "6;20;10t" is a cell 20 high and 10 wide.
      report.cellHeight = numbers[1];
      report.cellWidth = numbers[2];
    }
  }
  return report;
}

TerminalReport AskTerminal(int in, int out, int timeoutMs, bool kitty) {
  const std::string_view queries = ProbeQueries(kitty);
  std::size_t sent = 0;
  // A write may take just part of the queries, so the rest is sent in further rounds; a failure
  // returns an empty report without reading.
  while (sent < queries.size()) {
    const ssize_t count = write(out, queries.data() + sent, queries.size() - sent);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return {};
    sent += static_cast<std::size_t>(count);
  }
  // The deadline is set once, so interrupted waits and replies that trickle in do not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string replies;
  bool complete = false;
  TerminalReport report;
  while (!complete && replies.size() < 4096) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    struct pollfd wait {
      in, POLLIN, 0
    };
    const int ready = poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (wait.revents & POLLIN) == 0) break;
    char buffer[512];
    const ssize_t count = read(in, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    replies.append(buffer, static_cast<std::size_t>(count));
    // Parsing starts again from the first byte, as a reply may be split between two reads. On a
    // timeout, what was understood so far is still returned, with `answered` unset.
    report = ParseReplies(replies, complete);
  }
  return report;
}

}  // namespace hosts

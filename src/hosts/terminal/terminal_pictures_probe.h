// Asks the terminal what pictures it takes: the kitty graphics query (a
// one-pixel image that is only checked, never shown), the cell size in
// pixels (CSI 16 t), and the primary device attributes (DA1), which every
// VT100-like terminal answers, last. A 4 among DA1's attributes means sixel.
// The replies come back on the terminal's input within a short time; a
// terminal that stays silent leaves the guess to the environment.
#pragma once

#include <string_view>

#include "hosts/terminal/terminal_pictures.h"

namespace hosts {

// How long the terminal has to answer.
constexpr int kProbeTimeoutMs = 400;

// The queries, in the order they are sent; without `kitty` the kitty
// graphics query is left out (tmux and screen would take it for a title).
std::string_view ProbeQueries(bool kitty = true);

// Sends the queries on `out` and reads the replies from `in` (a terminal in
// raw mode) until the DA1 reply or the timeout.
TerminalReport AskTerminal(int in, int out, int timeoutMs = kProbeTimeoutMs, bool kitty = true);

// What `replies` (everything read so far) say; `complete` is set once the
// DA1 reply is in.
TerminalReport ParseReplies(std::string_view replies, bool& complete);

}  // namespace hosts

/*
 * Drives a tmux server of its own as a terminal that tests can type into and read back. Each
 * operation is a shell command line that Tmux puts together and ShellOutput runs, returning its
 * standard output. The constructor only writes the configuration; Start creates the session the
 * other calls act on, so it comes first. The program in the pane draws in its own time, so WaitFor
 * and WaitForPiped poll until their condition holds or the time is up.
 */
#include "support/tmux_terminal.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/terminal_wire.h"

namespace testing_support {
namespace {

// Goes into the socket name with the process id, so two terminals in one process talk to separate
// servers.
int serverCount = 0;

}  // namespace

std::string ShellOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

bool TmuxTerminal::Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::string TmuxTerminal::Quote(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped within single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxTerminal::TmuxTerminal(const std::filesystem::path& folder, int columns, int rows)
    : socket_("reader-test-" + std::to_string(getpid()) + "-" + std::to_string(++serverCount)),
      config_(folder / "tmux.conf"),
      columns_(columns),
      rows_(rows) {
  std::ofstream config(config_);
  // remain-on-exit keeps the pane when its command ends, so the last screen can still be captured.
  // With the status line off, the pane gets the full number of rows.
  config << "set -g default-terminal tmux-256color\n"
            "set -g remain-on-exit on\n"
            "set -g status off\n"
            "set -g history-limit 0\n";
}

TmuxTerminal::~TmuxTerminal() { Tmux("kill-server"); }

std::string TmuxTerminal::Tmux(const std::string& arguments) {
  // Error text is dropped, so a failed command shows only in what its output lacks.
  return ShellOutput("tmux -u -L " + socket_ + " -f " + Quote(config_.string()) + " " + arguments + " 2>/dev/null");
}

void TmuxTerminal::Start(const std::string& command, const std::vector<std::string>& environment) {
  std::string settings = " -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e COLORTERM=";
  for (const std::string& setting : environment) settings += " -e " + Quote(setting);
  Tmux("new-session -d -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + settings + " " +
       Quote(command));
}

std::string TmuxTerminal::Capture(bool escapes) {
  // -e keeps colours as escape sequences and -N keeps trailing blanks, which the plain form below
  // removes.
  if (escapes) return Tmux("capture-pane -p -e -N");
  return TrimLines(Tmux("capture-pane -p"));
}

bool TmuxTerminal::WaitFor(const std::function<bool(const std::string&)>& ready, std::string& last, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Captured before the deadline is checked, so the condition is tried at least once, even with
    // 0 seconds, and `last` holds the final screen after a timeout.
    last = Capture();
    if (ready(last)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the poll's pace, not a wait for the result
  }
}

void TmuxTerminal::SendKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys";
  for (const std::string& key : keys) arguments += " " + Quote(key);
  Tmux(arguments);
}

void TmuxTerminal::SendBytes(const std::string& bytes) {
  std::string arguments = "send-keys -H";
  char hex[4];
  for (const char byte : bytes) {
    // Each byte becomes two hex digits: ESC [ A is sent as 1b 5b 41. Without the cast, bytes from
    // 0x80 up could be sign-extended and no longer fit.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments += std::string(" ") + hex;
  }
  Tmux(arguments);
}

void TmuxTerminal::Resize(int columns, int rows) {
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxTerminal::Format(const std::string& format) {
  std::string value = Tmux("display-message -p " + Quote(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

void TmuxTerminal::PipeOutput(const std::filesystem::path& file) {
  // Quoted twice: the inner quotes are for the shell that runs cat, the outer ones for the shell
  // that runs tmux.
  Tmux("pipe-pane -o " + Quote("cat >> " + Quote(file.string())));
}

std::string TmuxTerminal::WaitForPiped(const std::filesystem::path& file, const std::string& from,
                                       const std::string& marker, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The marker counts only from the first `from` onwards, so an earlier one does not end the
    // wait. A timeout returns the bytes as well, so the caller has to look for the marker itself.
    const std::size_t start = bytes.find(from);
    if (start != std::string::npos && bytes.find(marker, start) != std::string::npos) return bytes;
    if (std::chrono::steady_clock::now() >= deadline) return bytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the poll's pace
  }
}

}  // namespace testing_support

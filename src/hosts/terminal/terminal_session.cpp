#include "hosts/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace hosts {
namespace {

// Esc is told apart from the start of a key's sequence within this time.
constexpr int kEscapeDelayMs = 25;

// Signals after which the terminal is restored before the process goes.
constexpr std::array<int, 9> kRestoringSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// What a signal handler needs, prepared beforehand: it may only call
// async-signal-safe functions.
struct Restore {
  volatile sig_atomic_t armed = 0;
  struct termios modes {};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
};
Restore restore;

WINDOW* input = nullptr;  // a pad: reading from it never makes curses draw

void RestoreFromSignal(int signal) {
  if (restore.armed != 0) {
    restore.armed = 0;
    std::size_t done = 0;
    while (done < restore.length) {
      const ssize_t written = write(STDOUT_FILENO, restore.bytes.data() + done, restore.length - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &restore.modes);
  }
  // Then what the signal would have done: ends the process, or dumps core.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out += value;
}

// The bytes that end every way out: default pen, the cursor shown, the
// keypad back in normal mode, the shell's screen back.
void PrepareRestore() {
  std::string bytes = "\x1b[0m\x1b[?25h";
  AppendCapability(bytes, "rmkx");
  AppendCapability(bytes, "rmcup");
  restore.length = std::min(bytes.size(), restore.bytes.size());
  std::memcpy(restore.bytes.data(), bytes.data(), restore.length);
  restore.armed = 1;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RestoreFromSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kRestoringSignals) sigaction(signal, &action, nullptr);
}

void RemoveSignalHandlers() {
  for (const int signal : kRestoringSignals) std::signal(signal, SIG_DFL);
}

// Glyphs go out as UTF-8 and typed letters come in as UTF-8 whatever the
// locale says; the C library decodes input by the locale, so a UTF-8 one is
// taken when the environment names none.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

bool TerminalSession::Open(std::string& error) {
  UseUtf8Locale();
  if (tcgetattr(STDIN_FILENO, &restore.modes) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  set_escdelay(kEscapeDelayMs);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error = "cannot use this terminal (TERM=" + std::string(getenv("TERM") ? getenv("TERM") : "") + ")";
    return false;
  }
  PrepareRestore();
  InstallSignalHandlers();
  open_ = true;
  raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
  noecho();
  nonl();
  intrflush(nullptr, FALSE);
  input = newpad(1, 1);
  keypad(input, TRUE);
  meta(input, TRUE);
  // Enter the alternate screen and clear it; from here on only the host's
  // own output reaches the terminal.
  refresh();
  return true;
}

void TerminalSession::Close(const std::string& goodbye) {
  if (!open_) return;
  open_ = false;
  Write(goodbye + "\x1b[0m\x1b[?25h");
  restore.armed = 0;
  if (input != nullptr) delwin(input);
  input = nullptr;
  endwin();
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &restore.modes);
  RemoveSignalHandlers();
}

TerminalSession::~TerminalSession() { Close(""); }

void TerminalSession::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone
    done += static_cast<std::size_t>(written);
  }
}

TerminalSize TerminalSession::Size() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {25, 80, 0, 0};
  return {size.ws_row, size.ws_col, size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

int TerminalSession::Colours() { return tigetnum("colors"); }

bool TerminalSession::ReadKey(int& code, bool& isKey) {
  for (;;) {
    wint_t value = 0;
    const int kind = wget_wch(input, &value);
    if (kind == ERR) {
      // A signal, or the terminal is gone.
      if (errno == EINTR) continue;
      struct pollfd in {
        STDIN_FILENO, POLLIN, 0
      };
      if (poll(&in, 1, 0) < 0 || (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return false;
      continue;
    }
    code = static_cast<int>(value);
    isKey = kind == KEY_CODE_YES;
    return true;
  }
}

}  // namespace hosts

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

#include "hosts/terminal/terminfo_string.h"

namespace hosts {
namespace {

// Signals after which the terminal is restored before the process goes.
constexpr std::array<int, 9> kRestoringSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// What a signal handler needs, prepared beforehand: it may only call
// async-signal-safe functions. `bytes` give the terminal back, `takeBytes`
// take it again after a stop; `modes` are the shell's, `takenModes` ours.
struct Restore {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t resized = 0;
  struct termios modes {};
  struct termios takenModes {};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  std::array<char, 256> takeBytes{};
  std::size_t takeLength = 0;
  // Without an alternate screen: what clears the screen and homes the
  // cursor when the terminal is given back, as less does.
  std::array<char, 256> clearBytes{};
  std::size_t clearLength = 0;
};
Restore restore;

void WriteFromSignal(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t written = write(STDOUT_FILENO, bytes + done, length - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

WINDOW* input = nullptr;  // a pad that holds the keypad mode

void RestoreFromSignal(int signal) {
  if (restore.armed != 0) {
    restore.armed = 0;
    WriteFromSignal(restore.bytes.data(), restore.length);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &restore.modes);
  }
  // Then what the signal would have done: ends the process, or dumps core.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void Keep(const std::string& bytes, std::array<char, 256>& into, std::size_t& length) {
  length = std::min(bytes.size(), into.size());
  std::memcpy(into.data(), bytes.data(), length);
}

// The bytes that end every way out: the normal character set and pen, the
// cursor shown, the keypad back in normal mode, the shell's screen back.
// Taking the terminal again is the reverse; the screen is then drawn anew.
void PrepareRestore() {
  std::string bytes;
  for (const char* name : {"rmacs", "sgr0", "cnorm", "rmkx", "rmcup"}) bytes += TerminfoOutput(name);
  std::string clear;
  if (TerminfoString("smcup").empty()) {
    clear = TerminfoOutput("clear");
    if (clear.empty()) clear = TerminfoOutput("home");
  }
  Keep(clear, restore.clearBytes, restore.clearLength);
  bytes += clear;
  Keep(bytes, restore.bytes, restore.length);
  std::string take;
  for (const char* name : {"smcup", "smkx", "enacs"}) take += TerminfoOutput(name);
  Keep(take, restore.takeBytes, restore.takeLength);
  restore.armed = 1;
}

void TakeAgainFromSignal() {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &restore.takenModes);
  WriteFromSignal(restore.takeBytes.data(), restore.takeLength);
  restore.resumed = 1;
}

// Stopped (SIGTSTP, sent by kill or a job control command, or raised for
// Ctrl-Z, which raw mode reads as a key): the terminal goes back to the shell
// while the reader waits.
void SuspendFromSignal(int) {
  const int savedErrno = errno;
  if (restore.armed != 0) {
    WriteFromSignal(restore.bytes.data(), restore.length);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &restore.modes);
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  restore.resumed = 0;
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Without job control (an orphaned process group) the stop is dropped and
  // no SIGCONT comes: the terminal is taken again here.
  if (restore.armed != 0 && restore.resumed == 0) TakeAgainFromSignal();
  errno = savedErrno;
}

// Continued (also after a stop the reader could not see): the terminal is
// taken again, and the screen drawn anew at the next chance.
void ResumeFromSignal(int) {
  const int savedErrno = errno;
  if (restore.armed != 0) TakeAgainFromSignal();
  errno = savedErrno;
}

void ResizedFromSignal(int) { restore.resized = 1; }

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RestoreFromSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kRestoringSignals) sigaction(signal, &action, nullptr);
  // No SA_RESTART: a key read ends, so that the screen is drawn again.
  struct sigaction suspend {};
  suspend.sa_handler = SuspendFromSignal;
  sigemptyset(&suspend.sa_mask);
  sigaction(SIGTSTP, &suspend, nullptr);
  struct sigaction resume {};
  resume.sa_handler = ResumeFromSignal;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, nullptr);
  // In place of curses' own: the host reads the input itself.
  struct sigaction resize {};
  resize.sa_handler = ResizedFromSignal;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
}

void RemoveSignalHandlers() {
  for (const int signal : kRestoringSignals) std::signal(signal, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGCONT, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
}

// Signals that would interrupt a write halfway through a sequence wait
// until the write is done.
class HoldStopSignals {
 public:
  HoldStopSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~HoldStopSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HoldStopSignals(const HoldStopSignals&) = delete;
  HoldStopSignals& operator=(const HoldStopSignals&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

bool TerminalSession::Open(std::string& error) {
  // The terminal's own character set: the locale's, for output and input.
  std::setlocale(LC_ALL, "");
  codeset_ = nl_langinfo(CODESET);
  if (tcgetattr(STDIN_FILENO, &restore.modes) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  const char* term = getenv("TERM");
  const std::string termName = term != nullptr ? term : "";
  // The entry is looked at before curses takes the terminal, which leaves
  // nothing behind when there is none or it cannot place the cursor.
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) {
    error = "no terminfo entry for TERM=" + termName;
    return false;
  }
  const char* cup = tigetstr("cup");
  const bool placesCursor = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!placesCursor) {
    error = "the terminal (TERM=" + termName + ") cannot place the cursor";
    return false;
  }
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error = "cannot use this terminal (TERM=" + termName + ")";
    return false;
  }
  PrepareRestore();
  open_ = true;
  raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys (the host stops for Ctrl-Z)
  noecho();
  nonl();
  intrflush(nullptr, FALSE);
  input = newpad(1, 1);
  keypad(input, TRUE);
  meta(input, TRUE);
  // Enter the alternate screen and clear it; from here on only the host's
  // own output reaches the terminal.
  refresh();
  tcgetattr(STDIN_FILENO, &restore.takenModes);
  // After curses, whose own handler for SIGTSTP would not redraw the screen.
  InstallSignalHandlers();
  return true;
}

void TerminalSession::Suspend() { raise(SIGTSTP); }

bool TerminalSession::TakeResumed() {
  if (restore.resumed == 0) return false;
  restore.resumed = 0;
  return true;
}

void TerminalSession::Close(const std::string& goodbye) {
  if (!open_) return;
  open_ = false;
  Write(goodbye);
  restore.armed = 0;
  if (input != nullptr) delwin(input);
  input = nullptr;
  endwin();
  // endwin leaves the cursor on the last row: the screen is cleared after it.
  Write(std::string(restore.clearBytes.data(), restore.clearLength));
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &restore.modes);
  RemoveSignalHandlers();
}

TerminalSession::~TerminalSession() { Close(""); }

void TerminalSession::Write(const std::string& bytes) {
  HoldStopSignals hold;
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

bool TerminalSession::TakeResized() {
  if (restore.resized == 0) return false;
  restore.resized = 0;
  return true;
}

TerminalSession::Input TerminalSession::Read(std::string& bytes, int timeoutMs) {
  struct pollfd in {
    STDIN_FILENO, POLLIN, 0
  };
  const int ready = poll(&in, 1, timeoutMs);
  if (ready < 0) {
    if (errno != EINTR) return Input::Gone;
    return restore.resumed != 0 || restore.resized != 0 ? Input::Changed : Input::Interrupted;
  }
  if (ready == 0) return Input::Timeout;
  if ((in.revents & POLLIN) == 0) return Input::Gone;  // hung up, with nothing left to read
  char buffer[512];
  const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Interrupted;
  if (count <= 0) return Input::Gone;
  bytes.append(buffer, static_cast<std::size_t>(count));
  return Input::Bytes;
}

}  // namespace hosts

// The terminal as the reader holds it while it runs: ncurses in raw mode on
// the alternate screen, no echo, keys decoded by the terminal's description
// and the locale's character set. The terminal is given back as it was on
// every way out: the normal end, SIGTERM, SIGHUP, SIGINT and SIGQUIT from
// outside, and a crash (restore, then the signal's own action). A stop
// (SIGTSTP) gives it back too; when continued (SIGCONT) the reader takes it
// again and draws the whole screen anew.
#pragma once

#include <string>

namespace hosts {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  int cellWidth = 0;  // pixels, 0 when the terminal does not say
  int cellHeight = 0;
};

class TerminalSession {
 public:
  // Takes the terminal on standard input and output. False (with the
  // terminal untouched) when it cannot be set up, or cannot place the cursor.
  bool Open(std::string& error);
  // Gives the terminal back: `goodbye` is written first, then the terminal's
  // modes and the shell's screen come back.
  void Close(const std::string& goodbye);
  // The locale's character set (nl_langinfo(CODESET)), once open.
  const std::string& Codeset() const { return codeset_; }
  // Stops the reader as SIGTSTP does, the terminal given back meanwhile;
  // returns once continued (at once where there is no job control).
  static void Suspend();
  // True once after the reader was stopped and continued: the terminal's
  // screen is to be drawn anew.
  static bool TakeResumed();
  ~TerminalSession();

  // Writes all of `bytes` to the terminal.
  static void Write(const std::string& bytes);
  static TerminalSize Size();
  // What a wait for the terminal's input ended with.
  enum class Input { Bytes, Timeout, Interrupted, Changed, Gone };
  // Waits up to `timeoutMs` (-1: no limit) for bytes from the terminal and
  // appends what came to `bytes`. Changed: the terminal was resized, or the
  // reader continued after a stop (the screen is to be drawn anew).
  // Interrupted: another signal came; Gone: the input ended or failed.
  static Input Read(std::string& bytes, int timeoutMs);
  // True once after the terminal's size changed.
  static bool TakeResized();

 private:
  bool open_ = false;
  std::string codeset_;
};

}  // namespace hosts

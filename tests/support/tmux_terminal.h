// A real terminal for tests: a tmux server of its own with one detached
// window of a given size, driven by send-keys and read by capture-pane.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What `command`, run through sh, writes to its standard output.
std::string ShellOutput(const std::string& command);

class TmuxTerminal {
 public:
  static bool Available();

  TmuxTerminal(const std::filesystem::path& folder, int columns = 80, int rows = 25);
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // Runs `command` through sh in the window, with the environment's
  // NAME=VALUE settings on top of a UTF-8 locale (tmux sets TERM itself:
  // the command sets another one through env).
  void Start(const std::string& command, const std::vector<std::string>& environment = {});
  // The window's text, trailing blanks removed; with `escapes` its colours
  // too, as SGR sequences, every cell kept.
  std::string Capture(bool escapes = false);
  // Polls the capture until `ready` holds, at most `seconds`; `last` gets the
  // last capture.
  bool WaitFor(const std::function<bool(const std::string&)>& ready, std::string& last, double seconds = 10);
  // tmux key names: "Down", "Enter", "Escape", "NPage", or plain text.
  void SendKeys(const std::vector<std::string>& keys);
  // Raw bytes into the pane's input, as if the terminal had sent them.
  void SendBytes(const std::string& bytes);
  void Resize(int columns, int rows);
  // A tmux format expanded for the pane, e.g. "#{cursor_flag}", without the
  // line end.
  std::string Format(const std::string& format);
  // Appends everything the window's program writes to `file`.
  void PipeOutput(const std::filesystem::path& file);
  // The piped file once it holds `marker` after `from`, at most `seconds`:
  // the pipe writes a little after the screen shows the bytes. What the file
  // holds then, marker or not.
  static std::string WaitForPiped(const std::filesystem::path& file, const std::string& from, const std::string& marker,
                                  double seconds = 10);

  static std::string Quote(const std::string& text);

 private:
  std::string Tmux(const std::string& arguments);

  std::string socket_;
  std::filesystem::path config_;
  int columns_;
  int rows_;
};

}  // namespace testing_support

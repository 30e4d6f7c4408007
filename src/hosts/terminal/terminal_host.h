// The terminal host: the emulated PC in the terminal the reader was started
// in. The display is drawn when the program waits for a key and at each
// retrace; the host blocks on the terminal while the program waits, and the
// clock is real time.
#pragma once

#include <chrono>
#include <string>

#include "hosts/common/host_options.h"
#include "hosts/terminal/terminal_pictures_wire.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"

namespace hosts {

class TerminalHost final : public pc::Host {
 public:
  // `hints`: told of each key, so that a notice makes way for the keys' hint.
  // `title`: the title in the terminal's character set, for the
  // terminal's title.
  TerminalHost(TerminalSession& session, TerminalScreen& screen, HintLine* hints = nullptr, std::string title = "");

  void WaitForKey() override;
  double ClockSeconds() override;
  void WaitUntil(double seconds) override;
  void Bell() override;
  void Retrace() override;
  // Waits until the last picture frame is out: before the host goes.
  void FinishOutput();

 private:
  void Show(bool pictureDue);
  bool RedrawAfterResume();
  void ShowPrintNotice();

  TerminalSession& session_;
  TerminalScreen& screen_;
  HintLine* hints_;
  std::string title_;
  std::chrono::steady_clock::time_point start_;
  FrameWire frames_;
};

// The colours to use: the given ones, or for auto true colour when COLORTERM
// says so, else 256 when the terminal's description has them, else 16.
render::ColourDepth ChooseColourDepth(ColourChoice choice, const char* colorTerm, int terminalColours);

// Runs the program in the terminal on standard input and output; returns
// the exit code.
int RunTerminal(const HostOptions& options, const char* programName);

}  // namespace hosts

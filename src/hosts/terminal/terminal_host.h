// The terminal host: the emulated PC in the terminal the reader was started
// in. The display is drawn when the program waits for a key and at each
// retrace; the host blocks on the terminal while the program waits, and the
// clock is real time.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "hosts/common/host_options.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_pictures_wire.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"

namespace hosts {

class TerminalHost final : public pc::Host {
 public:
  // `input`: takes the terminal's bytes apart; `hints`: told of each key,
  // so that a notice makes way for the keys' hint; `title`: the issue's
  // title in the terminal's character set, for the terminal's title.
  TerminalHost(TerminalSession& session, TerminalScreen& screen, TerminalInputDecoder& input, HintLine* hints = nullptr,
               std::string title = "");

  void WaitForKey() override;
  double ClockSeconds() override;
  void WaitUntil(double seconds) override;
  void Bell() override;
  void Retrace() override;
  void ModeSetting() override;
  // Each picture frame is followed by a question for the device
  // attributes, and the next frame waits for the answer, which the terminal
  // gives once it has taken in the frame: a fade then has as many steps as
  // the terminal can draw on time. For a terminal known to answer.
  void PaceFramesByAnswers() { paced_ = true; }
  // A frame of the adapter without a retrace goes out as a retrace's does.
  void DisplayFrame() override { Retrace(); }
  // Waits until the last picture frame is out: before the host goes.
  void FinishOutput();
  // Asks for the device attributes and takes every reply up to theirs, so
  // that no late answer to a question of ours reaches the shell after the
  // reader: for a terminal known to answer.
  void TakeLateReplies();
  // What gives the terminal its own title back, once a print notice has
  // taken it: empty when the title was never touched.
  std::string TitleBack() const;

 private:
  void Show(bool pictureDue);
  bool RedrawAfterResume();
  int MillisecondsToBlinkChange();
  void ShowPrintNotice();
  // True while the terminal has not yet answered for the last frame (and
  // has had less than a second for it).
  bool FrameUnanswered();
  // Waits until the terminal has answered for the last frame, at most
  // until `deadline`.
  void WaitForFrameAnswer(std::chrono::steady_clock::time_point deadline);
  // Waits for the terminal's bytes until `deadline` and feeds what came to
  // the decoder: false once the time is up or the input is gone.
  bool ReadUntil(std::chrono::steady_clock::time_point deadline);
  // Takes one input: true when it was a key for the program.
  bool TakeInput(const TerminalInput& input);
  // Reads what the terminal has sent meanwhile, without waiting: keys wait
  // for the program's next key read, replies are taken off.
  void ReadPendingInput();

  TerminalSession& session_;
  TerminalScreen& screen_;
  TerminalInputDecoder& input_;
  HintLine* hints_;
  std::string title_;
  bool titleKept_ = false;                // the terminal's own title is on its title stack
  std::deque<pc::KeyStroke> typedAhead_;  // keys read while the program was busy
  bool paced_ = false;
  int unanswered_ = 0;  // frames whose question the terminal has not answered
  std::chrono::steady_clock::time_point askedAt_;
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

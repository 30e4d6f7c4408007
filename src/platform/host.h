// What the emulated PC asks of the outside world. One host per process: the
// terminal, the window, or the headless one of tests and screenshots. The
// host shows the display, delivers keys and owns the clock.
#pragma once

#include <functional>

namespace pc {

class Host {
 public:
  virtual ~Host() = default;

  // The program waits for a key and the BIOS buffer is empty. Called on the
  // program's thread: show the display, then push at least one key
  // (PushKey) or end the run (EndRun).
  virtual void WaitForKey() = 0;

  // The display clock in seconds: real time, or virtual time in tests.
  virtual double ClockSeconds() = 0;

  // Let the display clock reach `seconds`: sleep in real time, jump in
  // virtual time. Never called with a time in the past by design, but must
  // return at once if it is.
  virtual void WaitUntil(double seconds) = 0;

  // The console sounded the bell (character 7).
  virtual void Bell() {}

  // A vertical retrace began while the program watched for it: the moment a
  // display shows a new palette or frame.
  virtual void Retrace() {}

  // On an adapter without a retrace signal (the monochrome one), a display
  // frame began while the program waited for the clock, and the DAC or
  // video memory changed since the frame before: the moment such a display
  // shows the change. Hosts show it as they would a retrace's frame, so a
  // fade there is seen step by step too.
  virtual void DisplayFrame() {}

  // The video BIOS is about to set a mode: what the display showed of the
  // old mode (the last palette of a fade-out) is complete. Called on the
  // program's thread.
  virtual void ModeSetting() {}
};

// The host in force; a do-nothing host (no keys, a clock that never moves on
// its own) until one is set.
Host& CurrentHost();
void SetHost(Host* host);

// Ends the run from within a host or platform call: unwinds to the host's
// runner, which ends the process with `exitCode`.
struct RunEnded {
  int exitCode;
  bool byProgram = false;  // the program's own end, not the host's
};
[[noreturn]] void EndRun(int exitCode);
// The program ends itself from a platform call, as the run-time library
// halts it (Ctrl-Break with the check on): like EndRun, but the host sees the
// program's end as it would a return from the program's entry.
[[noreturn]] void EndProgram(int exitCode);

// How a run ended: it returned (or halted, EndProgram) with `exitCode` by
// itself, or the host ended it with `exitCode`.
struct RunOutcome {
  bool endedByHost;
  int exitCode;
};

// Runs `run` (the program's entry, or one procedure of it) until it returns
// or the host ends the run.
RunOutcome RunToEnd(const std::function<int()>& run);

}  // namespace pc

#include "hosts/terminal/terminal_host.h"

#include <curses.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "hosts/common/print_notice.h"
#include "hosts/common/program_run.h"
#include "hosts/terminal/terminal_codes.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_pictures_probe.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"

namespace hosts {
namespace {

constexpr int kCtrlZ = 26;

}  // namespace

TerminalHost::TerminalHost(TerminalSession& session, TerminalScreen& screen, HintLine* hints, std::string title)
    : session_(session),
      screen_(screen),
      hints_(hints),
      title_(std::move(title)),
      start_(std::chrono::steady_clock::now()) {}

void TerminalHost::Show(bool pictureDue) {
  frames_.Finish();
  if (RedrawAfterResume()) pictureDue = true;
  TerminalSession::Write(screen_.Update(TerminalSession::Size(), pictureDue));
}

void TerminalHost::FinishOutput() { frames_.Finish(); }

// After a stop the shell had the terminal: everything is drawn anew.
bool TerminalHost::RedrawAfterResume() {
  if (!TerminalSession::TakeResumed()) return false;
  screen_.Invalidate();
  return true;
}

// The end of a printout, told outside the program's screen: in the
// terminal's title, which the host's own text alone ever reaches, and in the
// hint line until the next key.
void TerminalHost::ShowPrintNotice() {
  const int lines = pc::TakePrintedLines();
  if (lines == 0) return;
  frames_.Finish();  // never inside a picture's frame
  TerminalSession::Write("\x1b]2;" + title_ + " - " + PrintNotice(lines) + "\x07");
  if (hints_ != nullptr) hints_->ShowNotice(PrintNotice(lines));
}

void TerminalHost::WaitForKey() {
  // The picture at its last palette is on screen before the wait.
  screen_.SettlePicture();
  ShowPrintNotice();
  Show(true);
  for (;;) {
    int code = 0;
    bool isKey = false;
    if (!session_.ReadKey(code, isKey)) pc::EndRun(1);  // the terminal is gone
    if (isKey && code == KEY_RESIZE) {
      Show(true);
      continue;
    }
    // Ctrl-Z stops the reader, as in other full-screen programs; the
    // program never sees it.
    if (!isKey && code == kCtrlZ) {
      TerminalSession::Suspend();
      Show(true);
      continue;
    }
    if (const std::optional<pc::KeyStroke> key = KeyFromTerminal(code, isKey)) {
      if (hints_ != nullptr) hints_->KeyPressed();
      pc::PushKey(*key);
      return;
    }
  }
}

double TerminalHost::ClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalHost::WaitUntil(double seconds) {
  std::this_thread::sleep_until(
      start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

void TerminalHost::Bell() { TerminalSession::Write("\a"); }

// A new palette or frame goes out at the retrace without holding up the
// program; while the last frame is still on its way to the terminal, the
// retrace's frame is dropped.
void TerminalHost::Retrace() {
  if (!frames_.Idle()) return;
  if (!screen_.PictureChanged()) {
    Show(false);
    return;
  }
  RedrawAfterResume();
  frames_.Send(screen_.Update(TerminalSession::Size(), true));
}

render::ColourDepth ChooseColourDepth(ColourChoice choice, const char* colorTerm, int terminalColours) {
  switch (choice) {
    case ColourChoice::Ansi16:
      return render::ColourDepth::Ansi16;
    case ColourChoice::Xterm256:
      return render::ColourDepth::Xterm256;
    case ColourChoice::TrueColour:
      return render::ColourDepth::TrueColour;
    case ColourChoice::Auto:
      break;
  }
  const std::string_view said = colorTerm != nullptr ? colorTerm : "";
  if (said == "truecolor" || said == "24bit") return render::ColourDepth::TrueColour;
  return terminalColours >= 256 ? render::ColourDepth::Xterm256 : render::ColourDepth::Ansi16;
}

int RunTerminal(const HostOptions& options, const char* programName) {
  TerminalSession session;
  std::string error;
  if (!session.Open(error)) {
    std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
    return 2;
  }
  TerminfoStrings strings = ReadTerminfo();
  const TerminalCharset charset(session.Codeset(), strings.enterAlternate.empty() ? "" : strings.lineDrawing);
  // Without colours in the entry, and none asked for, attributes show as on
  // a monochrome display.
  const bool colourless = options.colours == ColourChoice::Auto && strings.colours < 8;
  const render::ColourDepth depth = ChooseColourDepth(options.colours, std::getenv("COLORTERM"), strings.colours);
  // Only auto and sixel need the terminal's answer: auto to choose, sixel
  // for the cell's size in pixels.
  TerminalReport report;
  if (options.pictures == PictureChoice::Auto || options.pictures == PictureChoice::Sixel)
    report = AskTerminal(STDIN_FILENO, STDOUT_FILENO);
  TerminalPictures pictures(ChooseProtocol(options.pictures, report), depth);
  pictures.SetCellSize(report.cellWidth, report.cellHeight);
  const TerminfoCodes codes(std::move(strings), charset, colourless);
  TerminalSession::Write(codes.Enter());
  HintLine hints(options.hints, charset);
  TerminalScreen screen(depth, options.blink, pictures, &codes, &hints);
  TerminalHost host(session, screen, &hints, charset.Text(IssueTitle(options)));
  int exitCode = 0;
  try {
    exitCode = RunProgram(host, options, {});
  } catch (...) {
    host.FinishOutput();
    session.Close(screen.Leave() + codes.Leave());
    throw;
  }
  host.FinishOutput();
  session.Close(screen.Leave() + codes.Leave());
  return exitCode;
}

}  // namespace hosts

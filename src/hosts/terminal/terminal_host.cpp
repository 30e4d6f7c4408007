#include "hosts/terminal/terminal_host.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "issue_facts/magazine_title.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"
#include "platform/vga_ports.h"
#include "render/pixel_renderer.h"

namespace hosts {
namespace {

constexpr int kCtrlZ = 26;

}  // namespace

TerminalHost::TerminalHost(TerminalSession& session, TerminalScreen& screen, TerminalInputDecoder& input,
                           HintLine* hints, std::string title)
    : session_(session),
      screen_(screen),
      input_(input),
      hints_(hints),
      title_(std::move(title)),
      start_(std::chrono::steady_clock::now()) {}

void TerminalHost::Show(bool pictureDue) {
  frames_.Finish();
  if (RedrawAfterResume()) pictureDue = true;
  screen_.SetBlinkHidden(!render::BlinkingCellsShown(render::DisplayFrameAt(ClockSeconds())));
  TerminalSession::Write(screen_.Update(TerminalSession::Size(), pictureDue));
}

void TerminalHost::FinishOutput() { frames_.Finish(); }

bool TerminalHost::ReadUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  if (left <= 0) return false;
  std::string bytes;
  if (TerminalSession::Read(bytes, static_cast<int>(left)) == TerminalSession::Input::Gone) return false;
  input_.Feed(bytes);
  return true;
}

void TerminalHost::TakeLateReplies() {
  constexpr int kLongestWaitMs = 300;
  TerminalSession::Write("\x1b[c");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitMs);
  for (;;) {
    while (const std::optional<TerminalInput> input = input_.Next())
      if (input->deviceAttributes) return;
    if (!ReadUntil(deadline)) return;
  }
}

// After a stop the shell had the terminal: everything is drawn anew.
bool TerminalHost::RedrawAfterResume() {
  if (!TerminalSession::TakeResumed()) return false;
  screen_.Invalidate();
  return true;
}

// The end of a printout, told outside the program's screen: in the
// terminal's title, which the host's own text alone ever reaches, and in the
// hint line until the next key. The terminal's own title is pushed on its
// title stack first (XTWINOPS 22, which xterm, tmux, kitty and foot keep)
// and comes back when the reader goes, so that no notice outlives it.
void TerminalHost::ShowPrintNotice() {
  const int lines = pc::TakePrintedLines();
  if (lines == 0) return;
  frames_.Finish();  // never inside a picture's frame
  if (!titleKept_) TerminalSession::Write("\x1b[22;0t");
  titleKept_ = true;
  TerminalSession::Write("\x1b]2;" + title_ + " - " + PrintNotice(lines) + "\x07");
  if (hints_ != nullptr) hints_->ShowNotice(PrintNotice(lines));
}

std::string TerminalHost::TitleBack() const { return titleKept_ ? "\x1b[23;0t" : ""; }

bool TerminalHost::TakeInput(const TerminalInput& input) {
  if (input.deviceAttributes && unanswered_ > 0) --unanswered_;
  if (input.kind == TerminalInput::Kind::Reply) return false;
  // Ctrl-Z stops the reader, as in other full-screen programs; the
  // program never sees it.
  if (input.kind == TerminalInput::Kind::Character && input.character == kCtrlZ) {
    TerminalSession::Suspend();
    Show(true);
    return false;
  }
  const bool isKey = input.kind == TerminalInput::Kind::Key;
  const std::optional<pc::KeyStroke> key =
      KeyFromTerminal(isKey ? input.key : static_cast<int>(input.character), isKey);
  if (!key) return false;
  typedAhead_.push_back(*key);
  return true;
}

void TerminalHost::ReadPendingInput() {
  std::string bytes;
  while (TerminalSession::Read(bytes, 0) == TerminalSession::Input::Bytes) {
  }
  input_.Feed(bytes);
  while (const std::optional<TerminalInput> input = input_.Next()) TakeInput(*input);
}

void TerminalHost::WaitForKey() {
  // The picture at its last palette is on screen before the wait.
  screen_.SettlePicture();
  ShowPrintNotice();
  Show(true);
  while (typedAhead_.empty()) {
    if (const std::optional<TerminalInput> input = input_.Next()) {
      TakeInput(*input);
      continue;
    }
    // The rest of a sequence is waited for first; else the next change of
    // the blink, while the host blinks cells on the screen.
    const int wait = input_.WaitMs();
    const bool blinking = wait == 0 && screen_.HostBlinkShown();
    std::string bytes;
    switch (TerminalSession::Read(bytes, wait > 0 ? wait : blinking ? MillisecondsToBlinkChange() : -1)) {
      case TerminalSession::Input::Gone:
        pc::EndRun(1);  // the terminal is gone
      case TerminalSession::Input::Bytes:
        input_.Feed(bytes);
        break;
      case TerminalSession::Input::Timeout:
        if (blinking) Show(false);
        while (const std::optional<TerminalInput> input = input_.Next(true)) TakeInput(*input);
        break;
      case TerminalSession::Input::Changed:
        TerminalSession::TakeResized();
        Show(true);
        break;
      case TerminalSession::Input::Interrupted:
        break;
    }
  }
  if (hints_ != nullptr) hints_->KeyPressed();
  pc::PushKey(typedAhead_.front());
  typedAhead_.pop_front();
}

int TerminalHost::MillisecondsToBlinkChange() {
  const double now = ClockSeconds();
  const std::uint64_t frame = render::DisplayFrameAt(now);
  const std::uint64_t next = (frame / render::kBlinkHalfPeriodFrames + 1) * render::kBlinkHalfPeriodFrames;
  const double seconds = static_cast<double>(next) / pc::kFramesPerSecond - now;
  return std::max(1, static_cast<int>(std::ceil(seconds * 1000)));
}

double TerminalHost::ClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// The wait for the display clock goes on writing the frame in flight as
// fast as the terminal takes it, so that a frame larger than the terminal's
// buffer is not held up until the next retrace.
void TerminalHost::WaitUntil(double seconds) {
  const auto deadline =
      start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  if (frames_.SendUntil(deadline)) std::this_thread::sleep_until(deadline);
}

void TerminalHost::Bell() { TerminalSession::Write("\a"); }

// A new palette or frame goes out at the retrace without holding up the
// program; while the last frame is still on its way to the terminal, the
// retrace's frame is dropped.
void TerminalHost::Retrace() {
  ReadPendingInput();
  if (!frames_.Idle()) return;
  if (!screen_.PictureChanged()) {
    Show(false);
    return;
  }
  if (FrameUnanswered()) return;  // the terminal is still at the last frame
  RedrawAfterResume();
  std::string frame = screen_.Update(TerminalSession::Size(), true);
  if (paced_ && !frame.empty()) {
    frame += "\x1b[c";
    unanswered_ = 1;
    askedAt_ = std::chrono::steady_clock::now();
  }
  frames_.Send(std::move(frame));
}

bool TerminalHost::FrameUnanswered() {
  constexpr auto kLongestAnswer = std::chrono::seconds(1);
  if (unanswered_ == 0) return false;
  if (std::chrono::steady_clock::now() - askedAt_ < kLongestAnswer) return true;
  unanswered_ = 0;  // no answer came: the next frame goes all the same
  return false;
}

void TerminalHost::WaitForFrameAnswer(std::chrono::steady_clock::time_point deadline) {
  while (FrameUnanswered()) {
    if (!ReadUntil(deadline)) return;
    while (const std::optional<TerminalInput> input = input_.Next()) TakeInput(*input);
  }
}

// The last palette of a fade-out is drawn before the mode changes, once the
// terminal has taken the frame before it: a fade never ends cut short.
void TerminalHost::ModeSetting() {
  if (!screen_.PictureChanged()) return;
  frames_.Finish();
  WaitForFrameAnswer(std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
  Show(true);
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
  // for the cell's size in pixels. Inside tmux or screen auto asks nothing
  // (they pass no pictures on, and take a kitty query for a title), and no
  // kitty query ever goes there.
  bool tmux = false;
  const bool multiplexed = InsideMultiplexer(nullptr, &tmux);
  TerminalReport report;
  if ((options.pictures == PictureChoice::Auto && !multiplexed) || options.pictures == PictureChoice::Sixel)
    report = AskTerminal(STDIN_FILENO, STDOUT_FILENO, kProbeTimeoutMs, !multiplexed);
  TerminalPictures pictures(ChooseProtocol(options.pictures, report), depth);
  if (tmux && options.pictures == PictureChoice::Kitty) pictures.PassThroughTmux();
  pictures.SetCellSize(report.cellWidth, report.cellHeight);
  if (!charset.Utf8()) pictures.UseBlanksOnly();
  const TerminfoCodes codes(std::move(strings), charset, colourless);
  TerminalSession::Write(codes.Enter());
  HintLine hints(options.hints, charset);
  TerminalScreen screen(depth, options.blink, pictures, &codes, &hints);
  TerminalInputDecoder input(TerminfoKeySequences(), charset);
  TerminalHost host(session, screen, input, &hints, charset.Text(IssueTitle(options)));
  if (report.answered && pictures.Protocol() != PictureChoice::Symbols) host.PaceFramesByAnswers();
  int exitCode = 0;
  try {
    exitCode = RunProgram(host, options, {});
  } catch (...) {
    host.FinishOutput();
    session.Close(host.TitleBack() + screen.Leave() + codes.Leave());
    throw;
  }
  host.FinishOutput();
  if (report.answered) host.TakeLateReplies();
  session.Close(host.TitleBack() + screen.Leave() + codes.Leave());
  return exitCode;
}

}  // namespace hosts

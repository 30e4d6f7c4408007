#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <cstddef>
#include <string_view>

#include "hosts/common/bios_keys.h"
#include "hosts/common/display_capture.h"
#include "hosts/common/frame_checksum.h"
#include "hosts/common/screen_reading.h"
#include "platform/keyboard_bios.h"
#include "platform/video_bios.h"
#include "render/pixel_renderer.h"

// The page's side (reader_page.js keeps the state in Module["page"]; the
// names are quoted, so the module's minified script keeps them).
// clang-format off
// `sum` and `black` describe the frame for the page's hooks: the low 32 bits
// of its FrameChecksum, and whether every pixel is black.
EM_JS(void, PagePresent, (const std::uint8_t* pixels, int width, int height, int aspectWidth, int aspectHeight, int mode,
                          unsigned sum, int black), {
  Module["page"]["present"](HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, aspectWidth,
                            aspectHeight, mode, sum, black);
});
EM_JS(void, PageBell, (), { Module["page"]["bell"](); });
// The text screen for screen readers: its rows (UTF-8, one a line) and, as
// bits from row 0 up, the rows to read out now.
EM_JS(void, PageText, (const char* rows, int news), { Module["page"]["text"](UTF8ToString(rows), news); });
// Resolves with the next key: 0 for a named key (its name written to
// `name`), a Unicode code point for a typed character; -1 when the display
// clock reaches `untilMs` first (never when it is negative).
EM_ASYNC_JS(int, PageNextKey, (char* name, int nameSize, double untilMs), {
  const key = await Module["page"]["nextKey"](untilMs);
  if (key["name"]) stringToUTF8(key["name"], name, nameSize);
  return key["input"];
});
// Resolves at the first animation frame at or after `untilMs`.
EM_ASYNC_JS(void, PageFrameAt, (double untilMs), { await Module["page"]["frameAt"](untilMs); });
EM_JS(double, PageClockMs, (), { return Module["page"]["clockMs"](); });
EM_JS(void, PageIdle, (), { Module["page"]["idle"](); });
EM_JS(void, PageEnded, (int exitCode), { Module["page"]["ended"](exitCode); });
// The title, for the page's title; the problems of its menu file,
// one a line, shown on the page when the issue cannot be read.
EM_JS(void, PageTitle, (const char* title), { Module["page"]["title"](UTF8ToString(title)); });
EM_JS(void, PageProblems, (const char* text), { Module["page"]["problems"](UTF8ToString(text)); });
// clang-format on

namespace hosts {
namespace {

constexpr double kMillisecondsPerFrame = 1000.0 / render::kDisplayFramesPerSecond;

// Whether every pixel of the frame is black.
bool AllBlack(const render::RgbaFrame& frame) {
  for (std::size_t i = 0; i + 4 <= frame.pixels.size(); i += 4)
    if ((frame.pixels[i] | frame.pixels[i + 1] | frame.pixels[i + 2]) != 0) return false;
  return true;
}

// The key stroke of what the page delivered, if the PC keyboard has one: a
// named key, or a typed character as the other hosts take it.
std::optional<pc::KeyStroke> KeyOfInput(int input, std::string_view name) {
  return input == 0 ? KeyByName(name) : KeyOfTypedCharacter(static_cast<char32_t>(input));
}

}  // namespace

double WebHost::ClockSeconds() { return PageClockMs() / 1000.0; }

bool WebHost::ChangesAt(std::uint64_t frame) {
  render::RenderDisplay(LiveDisplayState(render::Phosphor::Green), frame, scratch_);
  return scratch_.width != shown_.width || scratch_.pixels != shown_.pixels;
}

void WebHost::Present(bool retrace) {
  const std::uint64_t frame = render::DisplayFrameAt(ClockSeconds());
  if (!ChangesAt(frame) && shownMode_ == pc::VideoMode() && !retrace) return;
  std::swap(shown_, scratch_);
  shownMode_ = pc::VideoMode();
  const render::PixelSize aspect = render::DisplayAspectSize(shownMode_);
  PagePresent(shown_.pixels.data(), shown_.width, shown_.height, aspect.width, aspect.height, shownMode_,
              static_cast<std::uint32_t>(FrameChecksum(shown_)), AllBlack(shown_) ? 1 : 0);
  MirrorText();
}

void WebHost::MirrorText() {
  const render::DisplayState state = LiveDisplayState(render::Phosphor::Green);
  if (state.textPage == nullptr) {
    if (reading_.Seen()) PageText("", 0);
    reading_.Forget();
    return;
  }
  ReadScreen read;
  if (!reading_.Read(state.textPage, read)) return;
  std::string rows;
  for (const std::string& row : read.rows) rows += row + "\n";
  PageText(rows.c_str(), static_cast<int>(read.news.to_ulong()));
}

void WebHost::WaitForKey() {
  printoutText_.Update();
  PageIdle();
  char name[32] = {};
  for (;;) {
    Present();
    // Sleep until a key comes, or until blinking cells or the cursor change.
    const std::uint64_t frame = render::DisplayFrameAt(ClockSeconds());
    const std::uint64_t next = render::NextBlinkChange(frame);
    const double untilMs = ChangesAt(next) ? static_cast<double>(next) * kMillisecondsPerFrame : -1;
    const int input = PageNextKey(name, sizeof name, untilMs);
    if (input < 0) continue;
    if (const std::optional<pc::KeyStroke> key = KeyOfInput(input, name)) {
      pc::PushKey(*key);
      return;
    }
  }
}

// What the program changed before it waits is on the canvas for the next
// animation frame, as a display would show it at its next refresh.
void WebHost::WaitUntil(double seconds) {
  Present();
  PageFrameAt(seconds * 1000.0);
}

void WebHost::Bell() { PageBell(); }

void WebHost::RunEnded(int exitCode) { PageEnded(exitCode); }

void WebHost::ShowTitle(const std::string& title) { PageTitle(title.c_str()); }

void WebHost::ShowProblems(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  PageProblems(text.c_str());
}

}  // namespace hosts

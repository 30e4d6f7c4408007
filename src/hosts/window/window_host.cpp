#include "hosts/window/window_host.h"

#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "hosts/common/display_capture.h"
#include "hosts/common/frame_checksum.h"
#include "hosts/common/png_output.h"
#include "hosts/common/print_notice.h"
#include "hosts/common/program_run.h"
#include "hosts/window/nearest_scale.h"
#include "hosts/window/sdl_library.h"
#include "hosts/window/video_driver.h"
#include "hosts/window/window_icon.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_layout.h"
#include "hosts/window/window_program_host.h"
#include "hosts/window/x11_errors.h"
#include "hosts/window/x11_window.h"
#include "hosts/window/xrender_output.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"
#include "render/text_page.h"
#include "shown_text/shown_text.h"

namespace hosts {
namespace {

// How long the title names the host's keys at start: 6 s.
constexpr std::uint64_t kHintFrames = 420;

// SDL's functions, loaded by RunWindow before the event loop and the
// program's thread start.
SdlLibrary sdl;
Uint32 wakeEventType = 0;

void WakeEventLoop() {
  SDL_Event event{};
  event.type = wakeEventType;
  sdl.PushEvent(&event);
}

// True when the text page changes with the blink phase: a cell blinks or
// the cursor shows.
bool ChangesWithBlink(const render::DisplayState& state) {
  if (state.mode == 0x13 || state.mode == 0x06) return false;
  if (state.cursorVisible && render::CursorScanLines(state.cursorStart, state.cursorEnd).last >= 0) return true;
  for (int cell = 0; cell < 2000; ++cell)
    if ((state.textPage[cell * 2 + 1] & 0x80) != 0) return true;
  return false;
}

// The window's side: the event loop on the main thread.
class WindowView {
 public:
  WindowView(const HostOptions& options, Exchange& exchange, Clock::time_point start)
      : options_(options), exchange_(exchange), start_(start) {}
  ~WindowView() {
    if (frameLog_ != nullptr) std::fclose(frameLog_);
    xrender_.reset();
    if (window_ != nullptr) sdl.DestroyWindow(window_);
  }

  bool Open(const char* programName, std::string& error);
  render::PixelSize WindowSize(const char* programName) const;
  void SetIcon();
  // Runs until the program ends; the program's exit code, 0 when the
  // window was closed.
  int Run(std::thread& program);

 private:
  void TakeDuePictures(std::uint64_t frame);
  void Draw(std::uint64_t frame);
  std::optional<render::PixelSize> DrawingSize(SDL_Surface*& surface);
  bool WriteIntoSurface(SDL_Surface* surface, const Placement& place, const PixelBox& box);
  void BlitIntoSurface(SDL_Surface* surface, SDL_Rect to);
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void PassKeys(const std::vector<pc::KeyStroke>& keys);
  void CopyText();
  void Screenshot(bool asShown);
  void ToggleFullscreen();
  int TimeoutMs(std::uint64_t frame);

  const HostOptions& options_;
  Exchange& exchange_;
  Clock::time_point start_;
  SDL_Window* window_ = nullptr;
  // The X server stretches the picture onto the window; without it, the
  // window's surface is drawn here.
  std::unique_ptr<XRenderOutput> xrender_;
  std::string title_;
  bool hintShown_ = false;  // the title names the host's keys
  // What the window shows, to find what the next picture changes.
  render::RgbaFrame onScreen_;
  Placement placed_;
  ScaleMap map_;             // from the picture's pixels to the picture area
  bool wholeWindow_ = true;  // the window needs all of it drawn
  std::FILE* frameLog_ = nullptr;
  std::optional<Picture> shown_;
  bool shownIsNew_ = false;
  std::optional<std::uint64_t> newPictureFrame_;  // the frame the last new picture was drawn in
  bool redraw_ = true;
  bool blinks_ = false;
  std::uint64_t drawnFrame_ = 0;
  render::RgbaFrame pixels_;  // the picture being drawn
  bool closing_ = false;
};

// The window's size: --scale's, as far as the usable desktop holds it (with
// a notice when it does not), else the largest that fits.
render::PixelSize WindowView::WindowSize(const char* programName) const {
  SDL_Rect usable{};
  const bool known = sdl.GetDisplayUsableBounds(0, &usable) == 0;
  const render::PixelSize screen = {usable.w, usable.h};
  if (options_.scale == 0)
    return known ? DefaultWindowSize(screen, options_.aspect) : WindowSizeAtScale(1, options_.aspect);
  if (!known) return WindowSizeAtScale(options_.scale, options_.aspect);
  const int fits = ScaleThatFits(screen, options_.scale, options_.aspect);
  if (fits < options_.scale)
    std::fprintf(stderr, "%s: the screen holds the window at --scale=%d at most; it opens at that scale\n", programName,
                 fits);
  return WindowSizeAtScale(fits, options_.aspect);
}

// The window's icon: the logo's "VII.", made at build time.
void WindowView::SetIcon() {
  SDL_Surface* icon =
      sdl.CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize,
                                         32, kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  sdl.SetWindowIcon(window_, icon);
  sdl.FreeSurface(icon);
}

bool WindowView::Open(const char* programName, std::string& error) {
  if (options_.frameLog) {
    frameLog_ = std::fopen(options_.frameLog->c_str(), "w");
    if (frameLog_ == nullptr) {
      error = "cannot write the frame log " + *options_.frameLog;
      return false;
    }
  }
  // The window's own surface, drawn in software and sent in part: no GPU
  // renderer (and no software GL with its threads) for a 720x400 screen.
  sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const render::PixelSize size = WindowSize(programName);
  title_ = std::string(programName) + " \u2014 " + IssueTitle(options_);
  const std::string title = title_ + " \u2014 " + std::string(kHostKeysHint);
  hintShown_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + sdl.GetError();
    return false;
  }
  SetIcon();
  if (const std::optional<X11Window> x11 = X11WindowOf(sdl, window_))
    xrender_ = XRenderOutput::Open(x11->display, x11->window);
  sdl.StartTextInput();
  return true;
}

void WindowView::TakeDuePictures(std::uint64_t frame) {
  std::lock_guard lock(exchange_.mutex);
  // The end of a printout, told in the title bar, outside the screen; the
  // host's keys named there at start, for a few seconds.
  if (!exchange_.notice.empty()) {
    sdl.SetWindowTitle(window_, (title_ + " \u2014 " + exchange_.notice).c_str());
    exchange_.notice.clear();
    hintShown_ = false;
  } else if (hintShown_ && frame >= kHintFrames) {
    sdl.SetWindowTitle(window_, title_.c_str());
    hintShown_ = false;
  }
  // One picture a display frame: the next waits for the next frame.
  std::deque<Picture>& pictures = exchange_.pictures;
  if (!pictures.empty() && pictures.front().dueFrame <= frame && (!newPictureFrame_ || *newPictureFrame_ < frame)) {
    // Out of date already: a newer picture is due, and this is no step of a fade.
    while (pictures.size() > 1 && !pictures.front().everyStep && pictures[1].dueFrame <= frame) pictures.pop_front();
    shown_ = std::move(exchange_.pictures.front());
    exchange_.pictures.pop_front();
    shownIsNew_ = true;
    redraw_ = true;
    blinks_ = ChangesWithBlink(shown_->display.State(options_.phosphor));
  }
}

// The box around the pixels where two pictures of the same size differ;
// empty when they are equal.
SDL_Rect ChangedBox(const render::RgbaFrame& before, const render::RgbaFrame& after) {
  int top = after.height, bottom = -1, left = after.width, right = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(after.width) * 4;
  for (int y = 0; y < after.height; ++y) {
    const std::uint8_t* a = before.pixels.data() + y * rowBytes;
    const std::uint8_t* b = after.pixels.data() + y * rowBytes;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    // Only pixels outside the columns found so far can widen the box.
    for (int x = 0; x < left; ++x)
      if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) {
        left = x;
        break;
      }
    for (int x = after.width - 1; x > right; --x)
      if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) {
        right = x;
        break;
      }
  }
  if (bottom < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The size of the window to draw into: with the X server's stretch the
// window's, else that of its surface (`surface`, made at the first call).
std::optional<render::PixelSize> WindowView::DrawingSize(SDL_Surface*& surface) {
  surface = nullptr;
  if (xrender_) {
    int width = 0, height = 0;
    sdl.GetWindowSize(window_, &width, &height);
    return render::PixelSize{width, height};
  }
  surface = sdl.GetWindowSurface(window_);
  if (surface == nullptr) return std::nullopt;
  return render::PixelSize{surface->w, surface->h};
}

// Draws the picture into the window, only where it changed (a blinking
// cursor redraws one cell): stretched by the X server, or into the window's
// surface.
void WindowView::Draw(std::uint64_t frame) {
  if (!shown_) return;
  render::RenderDisplay(shown_->display.State(options_.phosphor), frame, pixels_);
  SDL_Surface* surface = nullptr;
  std::optional<render::PixelSize> size = DrawingSize(surface);
  if (!size) return;
  Placement place = PlaceDisplay(*size, shown_->display.Mode(), options_.aspect);
  bool whole =
      wholeWindow_ || !(place == placed_) || onScreen_.width != pixels_.width || onScreen_.height != pixels_.height;
  if (whole) map_ = MakeScaleMap({pixels_.width, pixels_.height}, {place.width, place.height});
  if (whole && xrender_ && !xrender_->Prepare(map_)) {
    // The server's stretch cannot be had: the window's surface from now on.
    xrender_.reset();
    size = DrawingSize(surface);
    if (!size) return;
    place = PlaceDisplay(*size, shown_->display.Mode(), options_.aspect);
    map_ = MakeScaleMap({pixels_.width, pixels_.height}, {place.width, place.height});
  }
  const SDL_Rect changed = whole ? SDL_Rect{0, 0, pixels_.width, pixels_.height} : ChangedBox(onScreen_, pixels_);
  const PixelBox changedBox{changed.x, changed.y, changed.w, changed.h};
  const PixelBox box = DestinationOf(map_, changedBox);
  if (xrender_) {
    if (box.width > 0 || whole) xrender_->Show(pixels_, map_, changedBox, place, whole, *size);
  } else if (box.width > 0) {
    if (whole) sdl.FillRect(surface, nullptr, sdl.MapRGB(surface->format, 0, 0, 0));
    SDL_Rect to{place.x + box.x, place.y + box.y, box.width, box.height};
    if (!WriteIntoSurface(surface, place, box)) {
      to = {place.x, place.y, place.width, place.height};
      BlitIntoSurface(surface, to);
    }
    if (whole)
      sdl.UpdateWindowSurface(window_);
    else
      sdl.UpdateWindowSurfaceRects(window_, &to, 1);
  }
  std::swap(onScreen_, pixels_);  // the next picture is drawn over the old one's pixels
  placed_ = place;
  wholeWindow_ = false;
  if (frameLog_ != nullptr && shownIsNew_) {
    std::fprintf(frameLog_, "%.6f frame %02Xh %016llx %llu %llu\n", SecondsSince(start_), shown_->display.Mode(),
                 static_cast<unsigned long long>(FrameChecksum(onScreen_)),
                 static_cast<unsigned long long>(shown_->dueFrame), static_cast<unsigned long long>(frame));
    std::fflush(frameLog_);
  }
  if (shownIsNew_) newPictureFrame_ = frame;
  shownIsNew_ = false;
  drawnFrame_ = frame;
  redraw_ = false;
}

// The box of the picture area, scaled from the new pixels straight into the
// surface's memory; false for a surface of other than 32 bits a pixel.
bool WindowView::WriteIntoSurface(SDL_Surface* surface, const Placement& place, const PixelBox& box) {
  const SDL_PixelFormat* format = surface->format;
  if (format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
  PixelTarget target;
  target.pixels =
      static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(place.y) * surface->pitch + place.x * 4;
  target.pitch = surface->pitch;
  target.redShift = format->Rshift;
  target.greenShift = format->Gshift;
  target.blueShift = format->Bshift;
  WriteScaled(pixels_, map_, box, target);
  return true;
}

// Any other surface: SDL's own stretch of the whole picture.
void WindowView::BlitIntoSurface(SDL_Surface* surface, SDL_Rect to) {
  SDL_Surface* source = sdl.CreateRGBSurfaceWithFormatFrom(pixels_.pixels.data(), pixels_.width, pixels_.height, 32,
                                                           pixels_.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (source == nullptr) return;
  sdl.SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect from = {0, 0, pixels_.width, pixels_.height};
  sdl.UpperBlitScaled(source, &from, surface, &to);
  sdl.FreeSurface(source);
}

void WindowView::PassKeys(const std::vector<pc::KeyStroke>& keys) {
  if (keys.empty()) return;
  if (frameLog_ != nullptr) {
    const double now = SecondsSince(start_);
    std::fprintf(frameLog_, "%.6f key %zu %llu\n", now, keys.size(),
                 static_cast<unsigned long long>(render::DisplayFrameAt(now)));
    std::fflush(frameLog_);
  }
  {
    std::lock_guard lock(exchange_.mutex);
    exchange_.keys.insert(exchange_.keys.end(), keys.begin(), keys.end());
  }
  exchange_.changed.notify_all();
}

void WindowView::CopyText() {
  if (!shown_ || shown_->display.Mode() == 0x13 || shown_->display.Mode() == 0x06) return;
  const render::DisplayState state = shown_->display.State(options_.phosphor);
  sdl.SetClipboardText(render::TextPageAsUtf8(state.textPage).c_str());
}

// F12: the mode's own pixels, or the picture area as the window shows it,
// into a new file in the folder the reader was started from; an existing
// file is never overwritten.
void WindowView::Screenshot(bool asShown) {
  if (onScreen_.pixels.empty()) return;
  const render::RgbaFrame shown =
      asShown ? ScaleNearest(onScreen_, {placed_.width, placed_.height}) : render::RgbaFrame{};
  const render::RgbaFrame& picture = asShown ? shown : onScreen_;
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string folder = options_.startFolder.empty() ? "." : options_.startFolder;
  const std::string base = folder + "/reader-" + stamp;
  std::string error;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string path = base + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".png";
    if (WritePng(path, picture, PngCreation::Exclusive, error)) {
      shown_text::PrintLine(stderr, "screenshot: " + path);
      return;
    }
    if (errno != EEXIST) break;
  }
  shown_text::PrintLine(stderr, "cannot write a screenshot in " + folder + ": " + error);
}

void WindowView::ToggleFullscreen() {
  const bool full = (sdl.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  sdl.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
  wholeWindow_ = true;
}

void WindowView::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const auto modifiers = static_cast<std::uint16_t>(key.keysym.mod);
  switch (HostKeyOf(key.keysym.sym, modifiers)) {
    case HostKey::CopyText:
      CopyText();
      return;
    case HostKey::Screenshot:
      Screenshot(options_.screenshotAspect);
      return;
    case HostKey::ScreenshotAsShown:
      Screenshot(true);
      return;
    case HostKey::ToggleFullscreen:
      if (key.repeat == 0) ToggleFullscreen();
      return;
    case HostKey::None:
      break;
  }
  if (const std::optional<pc::KeyStroke> stroke = KeyFromWindow(key.keysym.sym, modifiers)) PassKeys({*stroke});
}

void WindowView::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closing_ = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      PassKeys(KeysOfText(event.text.text));
      break;
    case SDL_MOUSEWHEEL:
      PassKeys(KeysOfWheel(event.wheel.y, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redraw_ = true;
        wholeWindow_ = true;
      }
      break;
    default:
      break;
  }
}

// How long the loop may sleep at display frame `frame`: until the next
// picture is due, or the blink phase changes, or for ever.
int TimeoutForFrame(std::uint64_t frame, Clock::time_point start) {
  const double seconds = static_cast<double>(frame) / render::kDisplayFramesPerSecond;
  const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(TimeOf(start, seconds) - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(0, (wait.count() + 999) / 1000));
}

int WindowView::TimeoutMs(std::uint64_t frame) {
  std::optional<std::uint64_t> wake;
  {
    std::lock_guard lock(exchange_.mutex);
    if (!exchange_.pictures.empty())
      wake = std::max(exchange_.pictures.front().dueFrame, newPictureFrame_ == frame ? frame + 1 : frame);
  }
  if (blinks_) wake = std::min(wake.value_or(UINT64_MAX), render::NextBlinkChange(frame));
  if (hintShown_) wake = std::min(wake.value_or(UINT64_MAX), kHintFrames);
  if (!wake) return -1;
  if (*wake <= frame) return 0;
  return TimeoutForFrame(*wake, start_);
}

int WindowView::Run(std::thread& program) {
  for (;;) {
    const std::uint64_t frame = render::DisplayFrameAt(SecondsSince(start_));
    TakeDuePictures(frame);
    if (redraw_ || (blinks_ && render::NextBlinkChange(drawnFrame_) <= frame)) Draw(frame);
    {
      std::lock_guard lock(exchange_.mutex);
      if (exchange_.programDone) break;
    }
    SDL_Event event;
    const int timeout = TimeoutMs(frame);
    const bool got = timeout < 0 ? sdl.WaitEvent(&event) != 0 : sdl.WaitEventTimeout(&event, timeout) != 0;
    if (got) {
      HandleEvent(event);
      while (sdl.PollEvent(&event) != 0) HandleEvent(event);
    }
    if (closing_) {
      {
        std::lock_guard lock(exchange_.mutex);
        exchange_.closing = true;
      }
      exchange_.changed.notify_all();
      break;
    }
  }
  program.join();
  std::lock_guard lock(exchange_.mutex);
  return closing_ ? 0 : exchange_.exitCode;
}

}  // namespace

int RunWindow(const HostOptions& options, const char* programName) {
  // Xlib names the window in the locale's character set, the user's as in
  // any desktop program; numbers stay C's, for the frame log. The plain C
  // locale has no character beyond ASCII, and the title has some: its
  // UTF-8 twin, which every system has, names the window then.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") std::setlocale(LC_CTYPE, "C.UTF-8");
  std::string loadError;
  std::optional<SdlLibrary> library = LoadSdlLibrary(kSdlLibraryName, loadError);
  if (!library) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", programName, loadError.c_str());
    return 2;
  }
  sdl = *library;
  ForgiveErrorsAboutGoneWindows();
  // A driver the user named is taken as it is, offscreen too.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool driverAsked = asked != nullptr && *asked != '\0';
  const DisplayEnvironment environment{std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                       std::getenv("XDG_RUNTIME_DIR")};
  if (!driverAsked) sdl.SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers(environment).c_str());
  if (sdl.Init(SDL_INIT_VIDEO) != 0) {
    if (driverAsked)
      std::fprintf(stderr, "%s: cannot open a window: %s\n", programName, sdl.GetError());
    else
      std::fprintf(stderr, "%s: no display to open a window on (%s); try --host=terminal\n", programName,
                   WhyNoDisplay(environment).c_str());
    return 2;
  }
  wakeEventType = sdl.RegisterEvents(1);
  const Clock::time_point start = Clock::now();
  Exchange exchange;
  int exitCode = 0;
  {
    WindowView view(options, exchange, start);
    std::string error;
    if (!view.Open(programName, error)) {
      std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
      sdl.Quit();
      return 2;
    }
    WindowProgramHost host(exchange, start, WakeEventLoop);
    std::thread program([&] {
      const int code = RunProgram(host, options, {});
      {
        std::lock_guard lock(exchange.mutex);
        exchange.programDone = true;
        exchange.exitCode = code;
      }
      WakeEventLoop();
    });
    exitCode = view.Run(program);
  }
  sdl.Quit();
  return exitCode;
}

}  // namespace hosts

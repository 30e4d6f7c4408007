// The web page's host: the program compiled to WebAssembly, suspended
// through Asyncify while it waits for a key or for the display clock. The
// page (reader_page.js) draws the frames this host presents on a canvas and
// hands it keys; the clock is the page's requestAnimationFrame clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/screen_reading.h"
#include "hosts/web/printout_text.h"
#include "platform/host.h"
#include "render/graphics_frame.h"

namespace hosts {

class WebHost final : public pc::Host {
 public:
  void WaitForKey() override;
  double ClockSeconds() override;
  void WaitUntil(double seconds) override;
  void Bell() override;
  // Every retrace the program waited for is a frame of a fade: shown even
  // when it looks as the last one did.
  void Retrace() override { Present(true); }
  // So is every frame of the adapter without a retrace that shows a change.
  void DisplayFrame() override { Present(true); }

  // The run is over: the page offers to start it again.
  static void RunEnded(int exitCode);
  // The title (UTF-8), for the page's title.
  static void ShowTitle(const std::string& title);
  // Why the issue cannot be read (its menu file's problems), on the page.
  static void ShowProblems(const std::vector<std::string>& problems);

 private:
  // Draws what the display shows at the display clock's frame now and hands
  // it to the page, unless it looks as the last one did and is no retrace.
  void Present(bool retrace = false);
  // Whether the picture at display frame `frame` differs from the one shown.
  bool ChangesAt(std::uint64_t frame);
  // Hands the page the text screen's rows when they changed, for its
  // screen readers' copy; tells it when a picture replaces them.
  void MirrorText();

  // The printer's file and its UTF-8 text, both offered by the page.
  PrintoutText printoutText_{"/printer/LPT1.PRN", "/printer/LPT1.TXT"};
  render::RgbaFrame shown_;
  render::RgbaFrame scratch_;
  std::uint8_t shownMode_ = 0xFF;
  ScreenReading reading_;
};

}  // namespace hosts

// The pixel renderer: one frame of each mode into a reused RGBA image.
//   TextFrame      720x400, every code and attribute on the page, the
//                  cursor shown; goal under 0.5 ms
//   Mode13Frame    320x200 through the DAC
//   Mode06Frame    640x200 in two colours
#include "render/pixel_renderer.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

namespace {

// A page with every code and every attribute, as busy as a screen gets.
std::vector<std::uint8_t> BusyTextPage() {
  std::vector<std::uint8_t> page(4000);
  for (int cell = 0; cell < 2000; ++cell) {
    page[cell * 2] = static_cast<std::uint8_t>(cell * 7);
    page[cell * 2 + 1] = static_cast<std::uint8_t>(cell * 13);
  }
  return page;
}

void TextFrame(benchmark::State& state) {
  const std::vector<std::uint8_t> page = BusyTextPage();
  render::DisplayState display;
  display.textPage = page.data();
  display.cursorRow = 12;
  display.cursorColumn = 40;
  render::RgbaFrame out;
  std::uint64_t frame = 0;
  for (auto _ : state) {
    render::RenderDisplay(display, frame++, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}

void Mode13Frame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(64000), dac(768);
  std::iota(frame.begin(), frame.end(), 0);
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  render::DisplayState display;
  display.mode = 0x13;
  display.frame = frame.data();
  display.dac = dac.data();
  render::RgbaFrame out;
  for (auto _ : state) {
    render::RenderDisplay(display, 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}

void Mode06Frame(benchmark::State& state) {
  std::vector<std::uint8_t> banks(16384);
  std::iota(banks.begin(), banks.end(), 0);
  render::DisplayState display;
  display.mode = 0x06;
  display.frame = banks.data();
  render::RgbaFrame out;
  for (auto _ : state) {
    render::RenderDisplay(display, 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}

BENCHMARK(TextFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Mode13Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Mode06Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

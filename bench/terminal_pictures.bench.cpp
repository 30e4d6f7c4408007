// The terminal host's picture output per frame, at 120 x 40 cells of 10 x 20
// pixels, for the sample issue's logo:
//   FadeFrames/PROTOCOL  a fade-in as the reader shows it: the picture at the
//                        black palette, its 16 frames, each a new palette of
//                        the same picture, and the picture drawn again once
//                        the palette has come to rest (bytes: all together)
//   NewPicture/PROTOCOL  a picture seen for the first time: its layout
#include "hosts/terminal/terminal_pictures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "issue_facts/issue_files.h"
#include "picture/pcx_decoding.h"

namespace {

// The logo as the viewer shows it at full level: decoded by the picture
// files' own reading rules, the palette as 6-bit DAC values.
struct Logo {
  std::array<std::uint8_t, 64000> frame{};
  std::array<std::uint8_t, 768> dac{};
};

const Logo& LoadLogo() {
  static const Logo logo = [] {
    Logo out;
    std::ifstream file(SAMPLE_ISSUE_DIR "/" + issue::SlashPath(issue::kLogoPicture), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    PcxDecoding decoding{};
    StartDecoding(decoding, LineLengthOfHeader(data));
    std::uint32_t position = kPcxHeaderSize;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    while (!PictureComplete(decoding) && DecodeLine(decoding, data, length, position)) {
      std::copy(decoding.lineBuffer.begin(), decoding.lineBuffer.begin() + kScreenWidth,
                out.frame.begin() + (decoding.line - 1) * kScreenWidth);
      StartNextLine(decoding);
    }
    for (std::size_t i = 0; i < 768; ++i) out.dac[i] = data[bytes.size() - 768 + i] >> 2;
    return out;
  }();
  return logo;
}

// The DAC at fade level k of 16, as the viewer scales it.
void Level(const Logo& logo, int k, std::array<std::uint8_t, 768>& dac) {
  for (std::size_t i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(((logo.dac[i] << 2) * k + 8) / 64);
}

constexpr hosts::TerminalSize kSize{40, 120, 10, 20};

void FadeFrames(benchmark::State& state, hosts::PictureChoice protocol, render::ColourDepth depth) {
  const Logo& logo = LoadLogo();
  std::array<std::uint8_t, 768> dac{};
  render::IndexedFrame frame;
  std::size_t bytes = 0;
  for (auto _ : state) {
    hosts::TerminalPictures pictures(protocol, depth);
    bytes = 0;
    for (int k = 0; k <= 16; ++k) {
      Level(logo, k, dac);
      render::Mode13Indexed(logo.frame.data(), dac.data(), frame);
      bytes += pictures.Render(frame, kSize).size();
    }
    if (pictures.Settle()) bytes += pictures.Render(frame, kSize).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void NewPicture(benchmark::State& state, hosts::PictureChoice protocol, render::ColourDepth depth) {
  const Logo& logo = LoadLogo();
  render::IndexedFrame frame;
  render::Mode13Indexed(logo.frame.data(), logo.dac.data(), frame);
  for (auto _ : state) {
    hosts::TerminalPictures pictures(protocol, depth);
    benchmark::DoNotOptimize(pictures.Render(frame, kSize));
  }
}

using hosts::PictureChoice;
using render::ColourDepth;
BENCHMARK_CAPTURE(FadeFrames, symbols16, PictureChoice::Symbols, ColourDepth::Ansi16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FadeFrames, symbols256, PictureChoice::Symbols, ColourDepth::Xterm256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FadeFrames, symbolsTrue, PictureChoice::Symbols, ColourDepth::TrueColour)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FadeFrames, sixel, PictureChoice::Sixel, ColourDepth::TrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FadeFrames, kitty, PictureChoice::Kitty, ColourDepth::TrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FadeFrames, iterm, PictureChoice::Iterm, ColourDepth::TrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewPicture, symbols256, PictureChoice::Symbols, ColourDepth::Xterm256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewPicture, sixel, PictureChoice::Sixel, ColourDepth::TrueColour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

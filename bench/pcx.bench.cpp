// Decoding a picture of the sample issue, file to screen:
//   ViewerToFullColours  the viewer on virtual time, from the call to its
//                    key: mode set, the file into video memory block by
//                    block, the palette and the fade-in's DAC writes
//   ViewerWholePath  the whole showing: also the fade-out and text mode
//   ToolDecoder      the authoring tool's decoder: the file read into memory
//                    and decoded to 64,000 pixels and the palette
// Argument: the picture, GFX/<name>.PCX; PCX_BENCH_PICTURE names another file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "issue_facts/issue_files.h"
#include "pcx_file.h"
#include "picture/pcx_viewer.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Made absolute once, before a benchmark changes the current folder.
std::filesystem::path Picture() {
  static const std::filesystem::path picture = [] {
    const char* named = std::getenv("PCX_BENCH_PICTURE");
    return named != nullptr ? std::filesystem::absolute(named)
                            : std::filesystem::path(SAMPLE_ISSUE_DIR) / issue::SlashPath(issue::kLogoPicture);
  }();
  return picture;
}

// Virtual time, and a key whenever one is asked for; notes when the viewer
// first asks, with the picture in video memory and its colours in the DAC.
class InstantHost final : public pc::Host {
 public:
  void WaitForKey() override {
    if (keyAsked == Clock::time_point{}) keyAsked = Clock::now();
    pc::PushKey({' ', 0x39});
  }
  double ClockSeconds() override { return now_; }
  void WaitUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }

  Clock::time_point keyAsked{};

 private:
  double now_ = 0;
};

// From the call to the key: mode set, the file into video memory block by
// block, the palette, and the fade-in's 16 settings of the DAC.
void ViewerToFullColours(benchmark::State& state) {
  const std::filesystem::path picture = Picture();
  std::filesystem::current_path(picture.parent_path());
  const std::string name = picture.filename().string();
  InstantHost host;
  pc::ResetMachine();
  pc::SetHost(&host);
  for (auto _ : state) {
    host.keyAsked = {};
    const Clock::time_point start = Clock::now();
    ShowPcxPicture(name, 1);
    state.SetIterationTime(std::chrono::duration<double>(host.keyAsked - start).count());
  }
  pc::SetHost(nullptr);
}
BENCHMARK(ViewerToFullColours)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole showing: the above, the fade-out and the return to text mode.
void ViewerWholePath(benchmark::State& state) {
  const std::filesystem::path picture = Picture();
  std::filesystem::current_path(picture.parent_path());
  const std::string name = picture.filename().string();
  InstantHost host;
  pc::ResetMachine();
  pc::SetHost(&host);
  for (auto _ : state) ShowPcxPicture(name, 1);
  pc::SetHost(nullptr);
}
BENCHMARK(ViewerWholePath)->Unit(benchmark::kMicrosecond);

void ToolDecoder(benchmark::State& state) {
  const std::filesystem::path picture = Picture();
  for (auto _ : state) {
    std::ifstream in(picture, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> file(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const PcxPicture decoded = DecodePcx(file);
    benchmark::DoNotOptimize(decoded.pixels.data());
  }
}
BENCHMARK(ToolDecoder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

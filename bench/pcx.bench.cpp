// Decoding a picture of the sample issue, file to screen:
//   ViewerWholePath  the viewer's whole showing on virtual time: mode set,
//                    file into video memory block by block, palette, both
//                    fades' DAC writes, back to text mode (the key is ready)
//   ToolDecoder      the authoring tool's decoder: the file read into memory
//                    and decoded to 64,000 pixels and the palette
// Argument: the picture, GFX/<name>.PCX; PCX_BENCH_PICTURE names another file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pcx_file.h"
#include "picture/pcx_viewer.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"

namespace {

std::filesystem::path Picture() {
  const char* named = std::getenv("PCX_BENCH_PICTURE");
  return named != nullptr ? std::filesystem::absolute(named)
                          : std::filesystem::path(SAMPLE_ISSUE_DIR) / "GFX" / "LOGO7.PCX";
}

// Virtual time, and a key whenever one is asked for.
class InstantHost final : public pc::Host {
 public:
  void WaitForKey() override { pc::PushKey({' ', 0x39}); }
  double ClockSeconds() override { return now_; }
  void WaitUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_ = 0;
};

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
    std::ifstream in(picture, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PcxPicture decoded = DecodePcx(file);
    benchmark::DoNotOptimize(decoded.pixels.data());
  }
}
BENCHMARK(ToolDecoder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

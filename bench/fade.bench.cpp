// One palette fade of the picture viewer on the real clock: 16 frames at
// 70.086 Hz are 228 ms. A host whose WaitUntil sleeps shows how long a fade
// lasts and how much CPU time the retrace waits and DAC writes take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "picture/pcx_viewer.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"

namespace {

// READER_BENCH_ONCE=1 (as CI sets it) runs each benchmark once.
int Iterations(int normal) { return std::getenv("READER_BENCH_ONCE") != nullptr ? 1 : normal; }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Real time from its creation; the key comes at once, so the fade-out
// starts as soon as the fade-in has ended.
class RealTimeHost final : public pc::Host {
 public:
  void WaitForKey() override {
    keyAt = ClockSeconds();
    keyCpu = ThreadCpuSeconds();
    pc::PushKey({' ', 0x39});
  }
  double ClockSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void WaitUntil(double seconds) override {
    std::this_thread::sleep_until(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds)));
  }

  double keyAt = 0;
  double keyCpu = 0;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A standard 320 x 200 picture: one run per line, then marker and palette.
void WritePicture(const std::filesystem::path& path) {
  std::string file(128, '\0');
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  file[66] = 0x40;
  file[67] = 0x01;
  for (int line = 0; line < 200; ++line)
    for (int run = 0; run < 8; ++run) file += std::string{static_cast<char>(0xC0 | 40), static_cast<char>(line % 192)};
  file += '\x0C';
  for (int i = 0; i < 768; ++i) file += static_cast<char>(i % 256);
  std::ofstream(path, std::ios::binary) << file;
}

// The fade-out of one showing: from the key to the return in text mode.
void FadeOnTheRealClock(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fade-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WritePicture(folder / "FADE.PCX");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  double wallSeconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    RealTimeHost host;
    pc::ResetMachine();
    pc::SetHost(&host);
    ShowPcxPicture("FADE.PCX", 1);
    const double wall = host.ClockSeconds() - host.keyAt;
    const double cpu = ThreadCpuSeconds() - host.keyCpu;
    pc::SetHost(nullptr);
    state.SetIterationTime(wall);
    wallSeconds += wall;
    cpuSeconds += cpu;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["fade_wall_ms"] = wallSeconds / iterations * 1e3;
  state.counters["fade_cpu_ms"] = cpuSeconds / iterations * 1e3;
  state.counters["frames"] = wallSeconds / iterations * 70.086;
}

BENCHMARK(FadeOnTheRealClock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations(10));

}  // namespace

BENCHMARK_MAIN();

// The window host in a real window: the full reader on an Xvfb server of
// its own at scale 2, read through its frame log (one line per new picture
// shown) and /proc.
//   fade_in_ms    the first level of the fade-in to the full one, and
//   fade_out_ms   the first dimmed frame to black: 15 frames apart each,
//                 214.0 ms at 70.086 Hz, as the window showed them
//   fade_in_paced_ms, fade_out_paced_ms   the same fades by the display
//                 frames each picture was shown in: black to full,
//                 and the key's first retrace to black: 16 frames each,
//                 228.3 ms
//   idle_cpu_pct  CPU of all the reader's threads while it waits 10 s at the
//                 main menu (nothing blinks) and at the start-up question
//                 (the cursor blinks); goal below 1% of a core
//   fade_out_cpu_ms  CPU of all the reader's threads from the key at the
//                 logo to the menu shown: the 16 frames of the fade-out at
//                 1440 x 1080 and the menu
//   key_flood_lag_frames  1,000 Downs at the menu, 1 ms apart: the display
//                 frames from the one the last key came in to the one its
//                 picture was shown in
//   peak_rss_mb   the reader's peak resident memory (VmHWM)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "issue_facts/magazine_title.h"
#include "process_cpu.h"
#include "support/frame_log.h"
#include "support/reader_run.h"
#include "support/window/xvfb_display.h"

namespace {

using testing_support::ChildProcess;
using testing_support::CountFrames;
using testing_support::FrameLine;
using testing_support::FramesOnly;
using testing_support::ReadFrameLog;
using testing_support::XvfbDisplay;

// Polls the frames of the log until `ready` holds, at most 20 s.
bool WaitFor(const std::filesystem::path& log, const std::function<bool(const std::vector<FrameLine>&)>& ready) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    if (ready(FramesOnly(ReadFrameLog(log)))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The keys passed on in the log, and the display frame of the last.
int KeysIn(const std::vector<FrameLine>& lines, unsigned long long& lastFrame) {
  int count = 0;
  for (const FrameLine& line : lines)
    if (line.kind == "key") {
      count += line.keys;
      lastFrame = line.shownFrame;
    }
  return count;
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field; ++index)
    if (index == 14 || index == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double IdleCpuPercent(pid_t pid, double seconds) {
  const double before = CpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return (CpuSeconds(pid) - before) / seconds * 100.0;
}

// 10 s, or 1 s when scripts/bench --once only checks that the row runs.
double IdleSeconds() { return std::getenv("READER_BENCH_ONCE") != nullptr ? 1 : 10; }

void WindowHost(benchmark::State& state) {
  double fadeIn = 0, fadeOut = 0, fadeInDue = 0, fadeOutDue = 0, menuCpu = 0, questionCpu = 0, rss = 0;
  double fadeOutCpu = 0, floodLag = 0;
  for (auto _ : state) {
    // Room for scale 2: the 4:3 area of 1440 x 1080.
    XvfbDisplay display(1600, 1200);
    const std::filesystem::path folder = testing_support::MakeRunFolder("window-bench", true);
    const std::filesystem::path log = folder / "frames.log";
    const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11"};
    {
      ChildProcess reader(
          {READER_BINARY, "--host=window", "--issue=.", "--scale=2", "--frame-log=" + log.string(), "--", "S"},
          environment, folder, folder / "stderr.txt");
      const unsigned long window = display.WaitForWindow(std::string(issue::kMagazineName), 20);
      WaitFor(log, [](const auto& frames) { return CountFrames(frames, "13h") >= 17; });
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const double cpuAtLogo = bench_support::ProcessCpuSeconds(reader.Pid());
      display.SendKeys(window, {"Return"});
      WaitFor(log, [](const auto& frames) { return !frames.empty() && frames.back().mode == "03h"; });
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      fadeOutCpu += (bench_support::ProcessCpuSeconds(reader.Pid()) - cpuAtLogo) * 1e3;
      std::vector<FrameLine> logo;
      for (const FrameLine& frame : FramesOnly(ReadFrameLog(log)))
        if (frame.mode == "13h") logo.push_back(frame);
      if (logo.size() == 33) {
        fadeIn += (logo[16].seconds - logo[1].seconds) * 1e3;
        fadeOut += (logo[32].seconds - logo[17].seconds) * 1e3;
        fadeInDue += static_cast<double>(logo[16].shownFrame - logo[0].shownFrame) / 70.086 * 1e3;
        // The first retrace after the key still shows the full level.
        fadeOutDue += static_cast<double>(logo[32].shownFrame - logo[17].shownFrame + 1) / 70.086 * 1e3;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      menuCpu += IdleCpuPercent(reader.Pid(), IdleSeconds());
      unsigned long long lastKey = 0;
      const int keysBefore = KeysIn(ReadFrameLog(log), lastKey);
      std::string downs = "DISPLAY=" + display.Name() + " xdotool key --delay 1 --window " + std::to_string(window);
      for (int key = 0; key < 1000; ++key) downs += " Down";
      (void)std::system(downs.c_str());
      // Every key in, and the picture still for half a second.
      for (int attempt = 0; attempt < 200 && KeysIn(ReadFrameLog(log), lastKey) < keysBefore + 1000; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const std::vector<FrameLine> afterFlood = ReadFrameLog(log);
      KeysIn(afterFlood, lastKey);
      floodLag += static_cast<double>(FramesOnly(afterFlood).back().shownFrame - lastKey);
      rss += PeakRssMb(reader.Pid());
      display.CloseWindow(window);
      int exitCode = 0;
      reader.Wait(10, exitCode);
    }
    {
      // The text build without settings and arguments asks its question
      // with the cursor blinking.
      ChildProcess reader({READER_TEXT_BINARY, "--host=window", "--issue=.", "--scale=2"}, environment, folder,
                          folder / "stderr.txt");
      const unsigned long window = display.WaitForWindow(std::string(issue::kMagazineName), 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      questionCpu += IdleCpuPercent(reader.Pid(), IdleSeconds());
      display.CloseWindow(window);
      int exitCode = 0;
      reader.Wait(10, exitCode);
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["fade_in_ms"] = fadeIn / n;
  state.counters["fade_out_ms"] = fadeOut / n;
  state.counters["fade_in_paced_ms"] = fadeInDue / n;
  state.counters["fade_out_paced_ms"] = fadeOutDue / n;
  state.counters["menu_idle_cpu_pct"] = menuCpu / n;
  state.counters["question_idle_cpu_pct"] = questionCpu / n;
  state.counters["peak_rss_mb"] = rss / n;
  state.counters["fade_out_cpu_ms"] = fadeOutCpu / n;
  state.counters["key_flood_lag_frames"] = floodLag / n;
}

BENCHMARK(WindowHost)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The picture viewer's fades in a real terminal: the full reader in tmux at
// 120 x 40 in 256 colours, block symbols, the start-up logo. Everything the
// reader writes is read back with the time it reached tmux.
//   fade_in_ms     from the logo's first frame (its first cell colour, at the
//                  black palette the fade starts from) to the last bytes
//                  before the key
//   fade_out_ms    from the key to the text screen's first bytes
//   dismiss_ms     from the key to the last byte of the menu
//   fade_out_cpu_ms  the reader's CPU time from the key to the menu
//   fade_in_cpu_ms   the reader's CPU time from the logo's first frame to the key
//                    (not the start-up, the terminal's set-up or the decoding)
//   fade_out_kb    bytes written from the key to the text screen
//   threads        the most threads the reader had at any time
// One fade lasts 16 frames at 70.086 Hz: 228.3 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "issue_facts/issue_files.h"
#include "process_cpu.h"
#include "support/tmux_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// A picture cell's background in 256 colours: the logo's first frame (the
// terminal's own set-up before it clears the screen too).
constexpr const char* kPictureCell = "\x1b[48;5;";

struct Chunk {
  Clock::time_point at;
  std::string bytes;
};

using bench_support::ProcessCpuSeconds;

// Reads the pane's output from a FIFO as it comes, with the time of each read.
class WireReader {
 public:
  explicit WireReader(const std::filesystem::path& fifo) : thread_([this, fifo] { Run(fifo); }) {}
  // The reader's process: its CPU time is taken when the logo's first frame
  // comes by.
  std::atomic<int> pid{0};
  std::atomic<double> cpuAtLogo{-1};
  ~WireReader() {
    stop_ = true;
    thread_.join();
  }
  std::vector<Chunk> Chunks() {
    std::lock_guard lock(mutex_);
    return chunks_;
  }
  // True once nothing came for `quiet` after at least one chunk since `since`.
  bool QuietSince(Clock::time_point since, std::chrono::milliseconds quiet) {
    std::lock_guard lock(mutex_);
    return !chunks_.empty() && chunks_.back().at > since && Clock::now() - chunks_.back().at > quiet;
  }

 private:
  void Run(const std::filesystem::path& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    char buffer[65536];
    while (!stop_) {
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count > 0) {
        const Clock::time_point at = Clock::now();
        const std::string bytes(buffer, static_cast<std::size_t>(count));
        if (cpuAtLogo < 0 && pid != 0 && bytes.find(kPictureCell) != std::string::npos)
          cpuAtLogo = ProcessCpuSeconds(pid);
        std::lock_guard lock(mutex_);
        chunks_.push_back({at, bytes});
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    close(fd);
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Chunk> chunks_;
  std::thread thread_;
};

int Threads(int pid) {
  int count = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    (void)task;
    ++count;
  }
  return count;
}

double Ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void WaitQuiet(WireReader& wire, Clock::time_point since, int pid, int& threads) {
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  while (!wire.QuietSince(since, std::chrono::milliseconds(400)) && Clock::now() < give_up) {
    threads = std::max(threads, Threads(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void LogoFadesInTmux(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fade-tmux-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(SAMPLE_ISSUE_DIR, folder, std::filesystem::copy_options::recursive);
  double fadeIn = 0, fadeOut = 0, dismiss = 0, outCpu = 0, inCpu = 0, outBytes = 0;
  int threads = 0;
  for (auto _ : state) {
    std::filesystem::remove(folder / issue::kSettingsFile);
    std::filesystem::remove(folder / "pid");  // the last round's reader
    const std::filesystem::path fifo = folder / "wire.fifo";
    std::filesystem::remove(fifo);
    mkfifo(fifo.c_str(), 0600);
    testing_support::TmuxTerminal terminal(folder, 120, 40);
    WireReader wire(fifo);
    terminal.Start("cd " + testing_support::TmuxTerminal::Quote(folder.string()) +
                   "; read go; echo $$ > pid; exec env TERM=xterm-256color " READER_BINARY
                   " --issue=. --colours=256 --pictures=symbols S");
    terminal.PipeOutput(fifo);
    terminal.SendKeys({"Enter"});
    const Clock::time_point started = Clock::now();
    int pid = 0;
    while (pid == 0 && Clock::now() - started < std::chrono::seconds(5)) {
      std::ifstream(folder / "pid") >> pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    wire.pid = pid;
    WaitQuiet(wire, started, pid, threads);
    const double cpuAtKey = ProcessCpuSeconds(pid);
    const Clock::time_point key = Clock::now();
    terminal.SendKeys({"Space"});
    WaitQuiet(wire, key, pid, threads);
    outCpu += ProcessCpuSeconds(pid) - cpuAtKey;
    inCpu += cpuAtKey - std::max(wire.cpuAtLogo.load(), 0.0);
    const std::vector<Chunk> chunks = wire.Chunks();
    Clock::time_point logoStart{}, lastBeforeKey{}, textStart{}, last{};
    for (const Chunk& chunk : chunks) {
      const bool clears = chunk.bytes.find("\x1b[2J") != std::string::npos;
      if (chunk.at < key) {
        if (logoStart == Clock::time_point{} && chunk.bytes.find(kPictureCell) != std::string::npos)
          logoStart = chunk.at;
        lastBeforeKey = chunk.at;
      } else {
        if (clears && textStart == Clock::time_point{}) textStart = chunk.at;
        if (textStart == Clock::time_point{}) outBytes += static_cast<double>(chunk.bytes.size());
        last = chunk.at;
      }
    }
    fadeIn += Ms(lastBeforeKey - logoStart);
    fadeOut += Ms(textStart - key);
    dismiss += Ms(last - key);
    state.SetIterationTime(Ms(last - key) / 1e3);
  }
  std::filesystem::remove_all(folder);
  const auto n = static_cast<double>(state.iterations());
  state.counters["fade_in_ms"] = fadeIn / n;
  state.counters["fade_out_ms"] = fadeOut / n;
  state.counters["dismiss_ms"] = dismiss / n;
  state.counters["fade_out_cpu_ms"] = outCpu / n * 1e3;
  state.counters["fade_in_cpu_ms"] = inCpu / n * 1e3;
  state.counters["fade_out_kb"] = outBytes / n / 1e3;
  state.counters["threads"] = threads;
}

BENCHMARK(LogoFadesInTmux)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// The terminal host's costs:
//   BarMove        bytes sent per move of the menu bar, and the time from the
//                  key to the end of the output it causes (in the process:
//                  the program's step, the diff and the write to /dev/null)
//   BarMoveOverPty the same through a real pseudo-terminal: from writing the
//                  key's bytes to the last byte of the answer
//   IdleAtMenu     CPU time the reader uses while it waits at a menu, per 10 s
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "hosts/common/program_run.h"
#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_screen.h"
#include "platform/keyboard_bios.h"

namespace {

using Clock = std::chrono::steady_clock;

// READER_BENCH_ONCE=1 (as CI sets it) runs each benchmark once and idles for
// 1 s instead of 10, only to show that every benchmark still runs.
bool Once() { return std::getenv("READER_BENCH_ONCE") != nullptr; }
int Iterations(int normal) { return Once() ? 1 : normal; }

std::filesystem::path IssueCopy() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("reader-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(SAMPLE_ISSUE_DIR, copy, std::filesystem::copy_options::recursive);
    return copy;
  }();
  return folder;
}

// Moves the bar down and up `moves` times, drawing each screen as the
// terminal host does, then leaves.
class BarMoveHost final : public pc::Host {
 public:
  BarMoveHost(int moves, hosts::TerminalScreen& screen, int sink) : moves_(moves), screen_(screen), sink_(sink) {}

  void WaitForKey() override {
    const std::string out = screen_.Update({25, 80, 0, 0});
    if (write(sink_, out.data(), out.size()) < 0) pc::EndRun(1);
    if (keys_ == 1) menuScreenBytes = out.size();
    if (keys_ > 1 && keys_ <= moves_ + 1) {
      bytes += out.size();
      seconds += std::chrono::duration<double>(Clock::now() - pressed_).count();
    }
    ++keys_;
    pressed_ = Clock::now();
    if (keys_ == 1) return pc::PushKey({'S', 0x1F});
    if (keys_ > moves_ + 1) pc::EndRun(0);
    pc::PushKey({0, static_cast<std::uint8_t>(keys_ % 2 == 0 ? 80 : 72)});
  }
  double ClockSeconds() override { return 0; }
  void WaitUntil(double) override {}

  std::size_t bytes = 0;
  std::size_t menuScreenBytes = 0;  // the whole screen of the first menu
  double seconds = 0;

 private:
  int moves_;
  hosts::TerminalScreen& screen_;
  int sink_;
  int keys_ = 0;
  Clock::time_point pressed_;
};

void BarMove(benchmark::State& state) {
  std::filesystem::current_path(IssueCopy());
  const int sink = open("/dev/null", O_WRONLY);
  constexpr int kMoves = 200;
  std::size_t bytes = 0;
  std::size_t menuScreenBytes = 0;
  double seconds = 0;
  std::int64_t moves = 0;
  for (auto _ : state) {
    const auto depth = static_cast<render::ColourDepth>(state.range(0));
    hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, depth);
    hosts::TerminalScreen screen(depth, render::BlinkMode::Blink, pictures);
    BarMoveHost host(kMoves, screen, sink);
    hosts::HostOptions options;
    hosts::RunProgram(host, options, {});
    bytes += host.bytes;
    menuScreenBytes = host.menuScreenBytes;
    seconds += host.seconds;
    moves += kMoves;
  }
  close(sink);
  state.counters["bytes_per_move"] = static_cast<double>(bytes) / static_cast<double>(moves);
  state.counters["bytes_menu_screen"] = static_cast<double>(menuScreenBytes);
  state.counters["ms_key_to_output"] = seconds * 1000 / static_cast<double>(moves);
}
// Argument: 0 16 colours, 1 256 colours, 2 true colour.
BENCHMARK(BarMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The reader on a pseudo-terminal of 80 x 25, started with the colour scheme.
struct PtyReader {
  pid_t pid = -1;
  int master = -1;

  PtyReader() {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      execl(READER_BINARY, READER_BINARY, ("--issue=" + IssueCopy().string()).c_str(), "S", nullptr);
      _exit(127);
    }
  }
  ~PtyReader() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(master);
  }

  // Waits for the first menu. The full reader shows its logo first and
  // waits for a key there: once the terminal has gone quiet without the
  // menu, one Space dismisses the logo. False when no menu came.
  bool ReachMenu() {
    Clock::time_point last;
    std::string seen;
    for (int attempt = 0; attempt < 4; ++attempt) {
      seen += Drain(500, last);
      if (seen.find("uorvantine") != std::string::npos) {
        Drain(200, last);  // the rest of the menu's screen
        return true;
      }
      if (write(master, " ", 1) != 1) return false;
    }
    return false;
  }

  // Reads until the terminal has been quiet for `quietMs`; returns the bytes
  // and the moment the last of them came.
  std::string Drain(int quietMs, Clock::time_point& lastByte) {
    std::string got;
    char buffer[65536];
    for (;;) {
      struct pollfd in {
        master, POLLIN, 0
      };
      if (poll(&in, 1, quietMs) <= 0) return got;
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return got;
      lastByte = Clock::now();
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }
};

void BarMoveOverPty(benchmark::State& state) {
  PtyReader reader;
  if (!reader.ReachMenu()) return state.SkipWithError("no menu on the pty");
  Clock::time_point last;
  double seconds = 0;
  std::size_t bytes = 0;
  std::int64_t moves = 0;
  for (auto _ : state) {
    // Down and Up as a terminal sends them in keypad mode (xterm's kcud1, kcuu1).
    const char* key = moves % 2 == 0 ? "\x1bOB" : "\x1bOA";
    const Clock::time_point sent = Clock::now();
    if (write(reader.master, key, 3) != 3) break;
    bytes += reader.Drain(50, last).size();
    seconds += std::chrono::duration<double>(last - sent).count();
    ++moves;
  }
  state.counters["bytes_per_move"] = static_cast<double>(bytes) / static_cast<double>(moves);
  state.counters["ms_key_to_output"] = seconds * 1000 / static_cast<double>(moves);
}
BENCHMARK(BarMoveOverPty)->Iterations(Iterations(100))->Unit(benchmark::kMillisecond);

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stol(field);  // utime, stime
    if (index == 15) break;
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void IdleAtMenu(benchmark::State& state) {
  PtyReader reader;
  if (!reader.ReachMenu()) return state.SkipWithError("no menu on the pty");
  const int idleSeconds = Once() ? 1 : 10;
  double used = 0;
  for (auto _ : state) {
    const double before = CpuSeconds(reader.pid);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));  // the idle time being measured
    used = CpuSeconds(reader.pid) - before;
  }
  state.counters["cpu_seconds_per_10s"] = used * 10 / idleSeconds;
}
BENCHMARK(IdleAtMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

#include "platform/printer_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/bounded_write.h"
#include "platform/printer.h"

extern char** environ;

namespace pc {
namespace {

std::string folder;
int input = -1;  // the write end of the job's standard input
pid_t job = -1;

bool Start(const std::string& command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char shell[] = "/bin/sh", option[] = "-c";
  std::string text = command;
  char* argv[] = {shell, option, text.data(), nullptr};
  const int spawned = posix_spawn(&job, shell, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    job = -1;
    return false;
  }
  // Non-blocking, so that a command that stops reading its input fails the
  // write after the printer's time limit rather than hanging the reader.
  input = ends[1];
  fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
  return true;
}

}  // namespace

void SetPrinterCommandFolder(std::string value) { folder = std::move(value); }

bool PrinterCommandWrite(const std::string& command, std::string_view bytes) {
  if (input < 0 && !Start(command)) return false;
  // A command that stopped reading fails the write (SIGPIPE is ignored).
  return WriteWithin(input, bytes, kPrinterWriteLimitSeconds);
}

void EndPrinterCommandJob(double seconds) {
  if (input >= 0) close(input);
  input = -1;
  if (job < 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (waitpid(job, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  job = -1;  // one still running is left to finish on its own
}

}  // namespace pc

/*
 * Starts a child with its output and error streams on two pipes and returns both texts with its
 * exit code. RunCommand forks, the child swaps in its streams and the program, and the parent
 * drains the pipes to their end before it waits, since a child blocked on a full pipe would never
 * exit. The other two functions put a fixed program before the arguments and take the same path.
 */
#include "support/command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {
namespace {

// Reads both pipes until both are closed, so that neither fills up.
void Drain(int outPipe, int errPipe, std::string& out, std::string& err) {
  pollfd fds[2] = {{outPipe, POLLIN, 0}, {errPipe, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so the closed pipe no longer wakes the loop while
        // the other is still being read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

CommandRun RunCommand(const std::vector<std::string>& words) {
  CommandRun run;
  int outPipe[2], errPipe[2];
  // Close-on-exec removes the original pipe ends from the child's program; the copies made by dup2
  // do not inherit the flag and stay open.
  if (words.empty() || pipe2(outPipe, O_CLOEXEC) != 0) return run;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return run;
  }
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull < 0 || dup2(devNull, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0 ||
        dup2(errPipe[1], STDERR_FILENO) < 0)
      _exit(127);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(127);
  }
  // The parent must give up its write ends before draining, or the pipes would never report their
  // end.
  close(outPipe[1]);
  close(errPipe[1]);
  if (child < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
  }
  Drain(outPipe[0], errPipe[0], run.out, run.err);
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  run.exitCode = waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

CommandRun RunIssueTool(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{ISSUE_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunCommand(words);
}

CommandRun RunPillow(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"/usr/bin/python3", TEST_SOURCE_DIR "/support/pillow_pictures.py"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunCommand(words);
}

}  // namespace testing_support

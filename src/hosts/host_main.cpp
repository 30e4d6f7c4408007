// The reader's process: parses the host options, enters the issue folder and
// runs the program under the chosen host.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "hosts/common/host_options.h"
#include "hosts/common/program_run.h"
#include "hosts/headless/headless_host.h"
#if READER_HOST_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif
#if READER_HOST_WINDOW
#include "hosts/window/window_host.h"
#endif

namespace {

// Paths the user gave are taken relative to where the reader was started,
// before it enters the issue folder.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char* here = getcwd(nullptr, 0);
  std::string absolute = here != nullptr ? std::string(here) + "/" + path : path;
  std::free(here);
  return absolute;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", READER_PROGRAM_NAME, message.c_str());
  return 2;
}

int RunHeadless(hosts::HostOptions& options) {
  std::string script = options.keys.value_or("");
  if (options.keysFile) {
    std::ifstream in(*options.keysFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return Fail("cannot read the key script " + *options.keysFile);
    script = text.str();
  }
  hosts::KeyScript keys = hosts::ParseKeyScript(script);
  if (!keys.error.empty()) return Fail(keys.error);
  if (options.snapDirectory) options.snapDirectory = Absolute(*options.snapDirectory);
  hosts::HeadlessHost host(std::move(keys), options.snapDirectory);
  if (options.snapPng) host.SnapPngs(options.phosphor);
  if (options.frameLog && !host.LogFramesTo(Absolute(*options.frameLog)))
    return Fail("cannot write the frame log " + *options.frameLog);
  return hosts::RunProgram(host, options, [&host] { host.ProgramEnded(); });
}

#if READER_HOST_TERMINAL
int RunTerminal(hosts::HostOptions& options) { return hosts::RunTerminal(options, READER_PROGRAM_NAME); }
#endif
#if READER_HOST_WINDOW
int RunWindow(hosts::HostOptions& options) { return hosts::RunWindow(options, READER_PROGRAM_NAME); }
#endif

// The hosts built into the reader, in the order --help names them.
struct BuiltHost {
  const char* name;
  int (*run)(hosts::HostOptions& options);
};
constexpr BuiltHost kBuiltHosts[] = {
    {"headless", RunHeadless},
#if READER_HOST_TERMINAL
    {"terminal", RunTerminal},
#endif
#if READER_HOST_WINDOW
    {"window", RunWindow},
#endif
};

}  // namespace

// LeakSanitizer (sanitizer builds only) takes its default suppressions from
// this function. The system libraries under the window host's SDL keep some
// allocations until the process ends (D-Bus's connection data, Xlib's and
// XCB's caches); they are not the reader's leaks. Other builds never call it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n"
         "leak:libSDL2-2.0.so\n";
}

int main(int argc, char** argv) {
  std::vector<std::string> hostNames;
  for (const BuiltHost& host : kBuiltHosts) hostNames.emplace_back(host.name);
  int exitCode = 0;
  std::optional<hosts::HostOptions> options =
      hosts::ParseHostOptions(argc, argv, READER_PROGRAM_NAME, hostNames, exitCode);
  if (!options) return exitCode;
  // "|COMMAND" is a command, run in the folder the reader was started from.
  if (options->printerPath.rfind('|', 0) != 0) options->printerPath = Absolute(options->printerPath);
  options->startFolder = Absolute(".");
  if (!hosts::LoadMenuOption(*options)) return 2;
  options->screenshotDirectory = Absolute(".");
  if (options->frameLog) options->frameLog = Absolute(*options->frameLog);
  if (!options->issueDirectory.empty() && chdir(options->issueDirectory.c_str()) != 0)
    return Fail("cannot enter the issue folder " + options->issueDirectory + ": " + std::strerror(errno));
  // The options name one of the built hosts.
  const BuiltHost* host = std::find_if(std::begin(kBuiltHosts), std::end(kBuiltHosts),
                                       [&options](const BuiltHost& built) { return options->host == built.name; });
  return host->run(*options);
}

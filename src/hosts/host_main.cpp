// The reader's process: parses the host options, enters the issue folder and
// runs the program under the chosen host.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "hosts/common/host_options.h"
#include "hosts/common/installed_sample.h"
#include "hosts/common/program_run.h"
#include "hosts/common/user_paths.h"
#include "hosts/common/user_saves.h"
#include "hosts/common/zip_issue.h"
#include "hosts/headless/headless_host.h"
#include "shown_text/shown_text.h"
#if READER_HOST_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif
#if READER_HOST_WINDOW
#include "hosts/window/window_host.h"
#endif

namespace {

// Messages name the user's paths and the issue's texts: they go out
// through the filter that keeps control sequences off the terminal.
int Fail(const std::string& message) {
  shown_text::PrintLine(stderr, std::string(READER_PROGRAM_NAME) + ": " + message);
  return 2;
}

// Every path the user gave is taken relative to where the reader was started,
// before it enters the issue folder.
void ResolveUserPaths(hosts::HostOptions& options) {
  // "|COMMAND" is a command, run in the folder the reader was started from.
  if (options.printerPath.rfind('|', 0) != 0) options.printerPath = hosts::AbsolutePath(options.printerPath);
  for (std::optional<std::string>* path : {&options.keysFile, &options.snapDirectory, &options.frameLog})
    if (*path) **path = hosts::AbsolutePath(**path);
}

int RunHeadless(hosts::HostOptions& options) {
  std::string script = options.keys.value_or("");
  if (script.size() > hosts::kKeyScriptLimitBytes) return Fail("the key script is larger than 1 MiB");
  if (options.keysFile) {
    std::string error;
    std::optional<std::string> text = hosts::ReadKeyScriptFile(*options.keysFile, error);
    if (!text) return Fail(error);
    script = std::move(*text);
  }
  hosts::KeyScript keys = hosts::ParseKeyScript(script);
  script = {};
  if (!keys.error.empty()) return Fail(keys.error);
  hosts::HeadlessHost host(std::move(keys), options.snapDirectory);
  if (options.snapPng) host.SnapPngs(options.phosphor);
  if (options.frameLog && !host.LogFramesTo(*options.frameLog))
    return Fail("cannot write the frame log " + *options.frameLog);
  const int exitCode = hosts::RunProgram(host, options, [&host] { host.ProgramEnded(); });
  // The run's snapshots are its result: one that is missing is a failure.
  return host.SnapshotFailed() ? 2 : exitCode;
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

// Once in the issue folder: the settings and the printout go to the user's
// folders when it holds an issue but takes no files, and always for the
// installed sample (which root could write into). A folder without an
// issue is left as it is (and named on stderr below).
bool SavesElsewhere(const hosts::HostOptions& options) {
  if (options.issueTree) return false;
  if (hosts::IsInstalledSample(".")) return true;
  return hosts::HoldsIssueFiles() && !hosts::FolderTakesFiles(".");
}

int Run(int argc, char** argv) {
  std::vector<std::string> hostNames;
  for (const BuiltHost& host : kBuiltHosts) hostNames.emplace_back(host.name);
  int exitCode = 0;
  std::optional<hosts::HostOptions> options =
      hosts::ParseHostOptions(argc, argv, READER_PROGRAM_NAME, hostNames, exitCode);
  if (!options) return exitCode;
  ResolveUserPaths(*options);
  options->startFolder = hosts::CurrentFolder();
  if (!options->printerPath.empty() && options->printerPath[0] != '|' && hosts::IsTerminal(options->printerPath))
    return Fail("the printer " + options->printerPath +
                " is a terminal; the issue's bytes would reach it as control sequences");
  if (!hosts::LoadMenuOption(*options)) return 2;
  if (!options->issueDirectory.empty() && hosts::IsIssueArchive(options->issueDirectory)) {
    std::string error;
    if (!hosts::OpenZipIssue(*options, error)) return Fail(error);
  }
  // An installed reader started where there is no issue reads the sample
  // issue it brings along.
  std::string notice;
  if (options->issueDirectory.empty() && !hosts::HoldsIssueFiles()) {
    options->issueDirectory = hosts::InstalledSample();
    if (!options->issueDirectory.empty())
      notice = hosts::CurrentFolder() + " holds no issue: reading the sample issue in " + options->issueDirectory;
  }
  if (!options->issueDirectory.empty() && chdir(options->issueDirectory.c_str()) != 0)
    return Fail("cannot enter the issue folder " + options->issueDirectory + ": " + std::strerror(errno));
  if (SavesElsewhere(*options)) {
    const std::string folder = hosts::CurrentFolder();
    std::string saves;
    std::string error;
    // Without them the reader still reads, as in any folder it cannot
    // write into; only the saves fail.
    if (!hosts::SaveInUserFolders(*options, folder, saves, error))
      saves = error + "; nothing can be saved";
    else if (chdir(options->issueDirectory.c_str()) != 0)
      return Fail("cannot enter " + options->issueDirectory + ": " + std::strerror(errno));
    notice = (notice.empty() ? "the issue folder " + folder + " takes no files" : notice) + "; " + saves;
  }
  if (!notice.empty()) shown_text::PrintLine(stderr, std::string(READER_PROGRAM_NAME) + ": " + notice);
  std::vector<std::string> menuProblems;
  const bool menuUsable = hosts::LoadIssueFolderMenu(*options, menuProblems);
  for (const std::string& problem : menuProblems) shown_text::PrintLine(stderr, problem);
  if (!menuUsable) return 2;
  // The program still starts there, as the original would.
  if (options->issueTree ? !hosts::TreeHoldsIssueFiles(*options->issueTree) : !hosts::HoldsIssueFiles())
    shown_text::PrintLine(stderr, std::string(READER_PROGRAM_NAME) + ": " + hosts::CurrentFolder() +
                                      " holds no issue files (no DAT, KALAND or GFX); name the issue folder with "
                                      "--issue=DIR");
  // The options name one of the built hosts.
  const BuiltHost* host = std::find_if(std::begin(kBuiltHosts), std::end(kBuiltHosts),
                                       [&options](const BuiltHost& built) { return options->host == built.name; });
  return host->run(*options);
}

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
// Nor does it list the suppressions it used at the end: standard error
// stays the reader's own.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  // Running out of memory ends the reader with one line, never with an abort.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(READER_PROGRAM_NAME ": out of memory\n", stderr);
    return 2;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}

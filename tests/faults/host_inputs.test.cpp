// What the user hands the headless host, through the real binary: paths
// relative to the folder the reader starts in, key scripts that are too
// large or endless, too little memory, a snapshot that cannot be written,
// Ctrl-Break at the start-up question and a folder with no issue in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr unsigned kSecondsLimit = 120;

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A run with the key script in a file.
ReaderRun RunWithKeysFile(const fs::path& folder, const std::string& file, RunSetup setup) {
  setup.ownPaths = true;
  return RunReader(
      READER_BINARY, folder, "",
      {"--issue=" + folder.string(), "--snap-dir=" + (folder / "snap").string(), "--keys-file=" + file, "--", "S"},
      setup);
}

// Limits on the address space do not mix with the sanitizers' shadow memory
// or with valgrind.
bool MemoryLimitsApply(std::string& whyNot) {
#if defined(READER_SANITIZED)
  whyNot = "a sanitizer build";
  return false;
#else
  if (!TestWrapper().empty()) {
    whyNot = "the reader runs under READER_TEST_WRAPPER";
    return false;
  }
  return true;
#endif
}

TEST(UserPaths, RelativePathsAreTakenFromTheStartingFolder) {
  const fs::path folder = MakeRunFolder("relative", false);
  CopySampleIssue(folder / "issue");
  fs::create_directory(folder / "snaps");
  WriteText(folder / "keys.txt", "Space Enter 'P' @printed Esc @back Esc");
  const fs::path elsewhere = MakeRunFolder("relative-elsewhere", false);  // where the test runs
  fs::current_path(elsewhere);
  RunSetup setup;
  setup.workingFolder = folder;
  setup.ownPaths = true;
  setup.secondsLimit = kSecondsLimit;
  const ReaderRun run = RunReader(READER_BINARY, folder, "",
                                  {"--issue=issue", "--snap-dir=snaps", "--keys-file=keys.txt",
                                   "--frame-log=frames.log", "--printer=printout.prn", "S"},
                                  setup);
  fs::current_path(folder);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_TRUE(fs::is_regular_file(folder / "snaps" / "printed.txt"));
  EXPECT_TRUE(fs::is_regular_file(folder / "snaps" / "exit.txt"));
  EXPECT_NE(ReadWholeFile(folder / "frames.log").find("retrace"), std::string::npos) << "the logo's fades";
  EXPECT_GT(fs::file_size(folder / "printout.prn"), 100u);
  for (const char* name : {"snaps", "keys.txt", "frames.log", "printout.prn", "LPT1.PRN"})
    EXPECT_FALSE(fs::exists(folder / "issue" / name)) << name << " in the issue folder";
  EXPECT_TRUE(fs::is_empty(elsewhere / "snap"));
}

TEST(KeyScripts, PastTheLimitIsAnErrorBeforeTheStart) {
  std::string whyNot;
  const bool limited = MemoryLimitsApply(whyNot);
  const fs::path folder = MakeRunFolder("large-script", true);
  const std::string script = "Space @menu Esc";
  WriteText(folder / "large.keys", std::string((1 << 20) - script.size(), ' ') + script + " ");
  WriteText(folder / "limit.keys", std::string((1 << 20) - script.size(), ' ') + script);
  for (const std::string& file : {std::string("/dev/zero"), (folder / "large.keys").string()}) {
    RunSetup setup;
    setup.secondsLimit = 60;
    // /dev/zero is endless: read whole, it would take all memory there is.
    if (limited) setup.addressSpaceBytes = 512ull << 20;
    const ReaderRun run = RunWithKeysFile(folder, file, setup);
    EXPECT_EQ(run.exitCode, 2) << file << ": " << run.standardError;
    EXPECT_EQ(Lines(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("larger than 1 MiB"), std::string::npos) << run.standardError;
    EXPECT_FALSE(fs::exists(run.snapDirectory / "menu.txt")) << "the program never started";
  }
  const ReaderRun atTheLimit = RunWithKeysFile(folder, (folder / "limit.keys").string(), {});
  EXPECT_EQ(atTheLimit.exitCode, 0) << atTheLimit.standardError;
  EXPECT_TRUE(fs::exists(atTheLimit.snapDirectory / "menu.txt"));
  // Under the sanitizers /dev/zero runs without a limit by design (every
  // check above ran); under a wrapper the developer chose, the test says so.
#if !defined(READER_SANITIZED)
  if (!limited) GTEST_SKIP() << "/dev/zero ran without a memory limit: " << whyNot;
#endif
}

// Too little memory for the largest key script: one line and exit code 2,
// never an abort. The limits run from too little to enough. Not in a
// sanitizer build, whose shadow memory takes no address-space limit.
#if !defined(READER_SANITIZED)
TEST(KeyScripts, RunningOutOfMemoryIsOneLineAndExitCode2) {
  std::string whyNot;
  if (!MemoryLimitsApply(whyNot)) GTEST_SKIP() << whyNot;
  const fs::path folder = MakeRunFolder("out-of-memory", true);
  WriteText(folder / "typing.keys", "'" + std::string((1 << 20) - 2, 'a') + "'");
  int outOfMemory = 0;
  int ran = 0;
  for (std::uint64_t megabytes = 16; megabytes <= 256; megabytes += 16) {
    RunSetup setup;
    setup.secondsLimit = 60;
    setup.addressSpaceBytes = megabytes << 20;
    const ReaderRun run = RunWithKeysFile(folder, (folder / "typing.keys").string(), setup);
    // Too little for the dynamic loader to map the libraries: the reader's
    // own code never ran.
    if (run.exitCode == 127 && run.standardError.find("error while loading shared libraries") != std::string::npos)
      continue;
    if (run.exitCode == 2) {
      ++outOfMemory;
      EXPECT_EQ(run.standardError, "reader: out of memory\n") << megabytes << " MiB";
    } else {
      ++ran;
      EXPECT_EQ(run.exitCode, 3) << megabytes << " MiB: " << run.standardError;
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit was small enough";
  EXPECT_GT(ran, 0) << "no limit was large enough";
}
#endif

TEST(Snapshots, OneThatCannotBeWrittenIsExitCode2) {
  const fs::path folder = MakeRunFolder("snapshot-fails", true);
  fs::create_directory(folder / "snap" / "menu.txt");  // in the way of the file
  const ReaderRun run = RunReader(READER_BINARY, folder, "Space @menu Esc", {"S"});
  EXPECT_EQ(run.exitCode, 2) << run.standardError;
  EXPECT_NE(run.standardError.find("cannot write snapshot menu"), std::string::npos) << run.standardError;
  EXPECT_TRUE(fs::exists(run.snapDirectory / "exit.txt")) << "the run went on to its end";
}

TEST(Snapshots, CtrlBreakAtTheStartUpQuestionTakesTheExitSnapshot) {
  const fs::path folder = MakeRunFolder("ctrl-break", true);
  const ReaderRun run = RunReader(READER_BINARY, folder, "@question CtrlBreak");
  EXPECT_EQ(run.exitCode, 255) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  ASSERT_TRUE(fs::exists(run.snapDirectory / "exit.txt"));
  EXPECT_EQ(run.Text("exit"), run.Text("question")) << "ended where it stood";
}

TEST(IssueFolder, OneWithNoIssueFilesIsNamedInOneLine) {
  const fs::path empty = MakeRunFolder("no-issue", false);
  const ReaderRun run = RunReader(READER_BINARY, empty, "@menu Esc", {"S"});
  EXPECT_EQ(run.exitCode, 0) << "it still starts, as the original would";
  EXPECT_EQ(Lines(run.standardError), 1) << run.standardError;
  EXPECT_NE(run.standardError.find(fs::canonical(empty).string()), std::string::npos) << run.standardError;
  EXPECT_NE(run.standardError.find("--issue"), std::string::npos) << run.standardError;
  EXPECT_TRUE(fs::exists(run.snapDirectory / "menu.txt"));

  const fs::path issue = MakeRunFolder("with-issue", true);
  const ReaderRun intact = RunReader(READER_BINARY, issue, "Space @menu Esc", {"S"});
  EXPECT_EQ(intact.exitCode, 0);
  EXPECT_EQ(intact.standardError, "");
}

}  // namespace

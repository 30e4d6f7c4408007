// A device or a named pipe in the place of an issue file is refused before
// it is opened: its type is looked at first, so a device's driver never sees
// an open. inotify reports every open of the node (IN_OPEN); looking at it
// through O_PATH or fstatat is no open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "support/missing.h"
#include "support/reader_run.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Watches one node for opens.
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& node) : queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (queue_ >= 0) watch_ = inotify_add_watch(queue_, node.c_str(), IN_OPEN);
  }
  ~OpenWatch() {
    if (queue_ >= 0) close(queue_);
  }
  bool Watching() const { return watch_ >= 0; }
  // The opens since the last call.
  int Opens() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(queue_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_OPEN) != 0) ++opens;
        at += sizeof(inotify_event) + event->len;
      }
    return opens;
  }

 private:
  int queue_;
  int watch_ = -1;
};

struct Node {
  const char* name;  // also the test's name
  mode_t mode;
  dev_t device;
};

void PrintTo(const Node& node, std::ostream* out) { *out << node.name; }

// A named pipe for everyone; a character device (/dev/null's numbers) needs
// root, which CI has.
const Node kNodes[] = {{"NamedPipe", S_IFIFO | 0644, 0}, {"CharacterDevice", S_IFCHR | 0644, makedev(1, 3)}};

// A run folder with the sample issue, one of whose files is the node, watched
// for opens.
class DevicesUnopened : public testing::TestWithParam<Node> {
 protected:
  // Puts the node at RELATIVE in a fresh run folder and starts watching it.
  // False when the test cannot go on: the node cannot be made (skipped, or
  // failed where every test must run) or not watched (failed).
  [[nodiscard]] bool PlaceNode(const std::string& runName, const fs::path& relative) {
    const Node& node = GetParam();
    folder_ = MakeRunFolder(runName, true);
    file_ = folder_ / relative;
    fs::remove(file_);
    if (mknod(file_.c_str(), node.mode, node.device) != 0) {
      Missing(std::string("root: making the ") + node.name + " node needs it");
      return false;
    }
    watch_.emplace(file_);
    EXPECT_TRUE(watch_->Watching()) << file_;
    return watch_->Watching();
  }
  int Opens() { return watch_->Opens(); }
  const fs::path& Folder() const { return folder_; }

 private:
  void Missing(const std::string& what) { SKIP_MISSING(what); }

  fs::path folder_;
  fs::path file_;
  std::optional<OpenWatch> watch_;
};

TEST_P(DevicesUnopened, TheReaderNeverOpensThem) {
  if (!PlaceNode("device-reader", "DAT/BEVEZET.DAT")) return;
  const ReaderRun run = RunReader(READER_TEXT_BINARY, Folder(), "@menu Enter @article Esc", {"--", "S"});
  EXPECT_EQ(run.exitCode, 3) << run.standardError;
  EXPECT_EQ(Opens(), 0);
  // The article shows as a missing one: an empty page.
  EXPECT_EQ(run.Row("article", 2).find_first_not_of(" "), std::string::npos) << run.Text("article");
}

TEST_P(DevicesUnopened, TheToolsNeverOpenThem) {
  if (!PlaceNode("device-tool", "DAT/BEVEZET.DAT")) return;
  const ToolResult grep = RunIssueTool({"grep", "a", Folder().string()});
  EXPECT_EQ(grep.exitCode, 2);
  EXPECT_NE(grep.err.find("DAT\\BEVEZET.DAT is not a regular file"), std::string::npos) << grep.err;
  const ToolResult exported = RunIssueTool({"export", Folder().string(), (Folder() / "site").string(), "--text"});
  EXPECT_EQ(exported.exitCode, 2);
  EXPECT_EQ(Opens(), 0);
}

// The issue folder's own menu file is an issue file like the others.
TEST_P(DevicesUnopened, NorAsTheIssuesMenuFile) {
  if (!PlaceNode("device-menu", "MENU.TXT")) return;
  const ReaderRun run = RunReader(READER_TEXT_BINARY, Folder(), "@menu Esc", {"--", "S"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.standardError.find("MENU.TXT: the menu file is not a regular file"), std::string::npos)
      << run.standardError;
  const ToolResult grep = RunIssueTool({"grep", "a", Folder().string()});
  EXPECT_EQ(grep.exitCode, 2);
  EXPECT_EQ(Opens(), 0);
}

std::string NodeName(const ::testing::TestParamInfo<Node>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryKind, DevicesUnopened, ::testing::ValuesIn(kNodes), NodeName);

}  // namespace

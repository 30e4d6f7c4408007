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
  const char* name;
  mode_t mode;
  dev_t device;
};

// A named pipe for everyone; a character device (/dev/null's numbers) needs
// root, which CI has.
const Node kNodes[] = {{"named pipe", S_IFIFO | 0644, 0}, {"character device", S_IFCHR | 0644, makedev(1, 3)}};

bool MakeNode(const Node& node, const fs::path& at) {
  fs::remove(at);
  return mknod(at.c_str(), node.mode, node.device) == 0;
}

void SkipUnlessMade(bool made, const Node& node) {
  if (made) return;
  SKIP_MISSING(std::string("root: making a ") + node.name + " needs it");
}

TEST(DevicesUnopened, TheReaderNeverOpensThem) {
  for (const Node& node : kNodes) {
    SCOPED_TRACE(node.name);
    const fs::path folder = MakeRunFolder("device-reader", true);
    const fs::path file = folder / "DAT" / "BEVEZET.DAT";
    const bool made = MakeNode(node, file);
    if (!made) {
      SkipUnlessMade(made, node);
      continue;
    }
    OpenWatch watch(file);
    ASSERT_TRUE(watch.Watching());
    const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Enter @article Esc", {"--", "S"});
    EXPECT_EQ(run.exitCode, 3) << run.standardError;
    EXPECT_EQ(watch.Opens(), 0);
    // The article shows as a missing one: an empty page.
    EXPECT_EQ(run.Row("article", 2).find_first_not_of(" "), std::string::npos) << run.Text("article");
  }
}

TEST(DevicesUnopened, TheToolsNeverOpenThem) {
  for (const Node& node : kNodes) {
    SCOPED_TRACE(node.name);
    const fs::path folder = MakeRunFolder("device-tool", true);
    const fs::path file = folder / "DAT" / "BEVEZET.DAT";
    const bool made = MakeNode(node, file);
    if (!made) {
      SkipUnlessMade(made, node);
      continue;
    }
    OpenWatch watch(file);
    ASSERT_TRUE(watch.Watching());
    const ToolResult grep = RunIssueTool({"grep", "a", folder.string()});
    EXPECT_EQ(grep.exitCode, 2);
    EXPECT_NE(grep.err.find("DAT\\BEVEZET.DAT is not a regular file"), std::string::npos) << grep.err;
    const ToolResult exported = RunIssueTool({"export", folder.string(), (folder / "site").string(), "--text"});
    EXPECT_EQ(exported.exitCode, 2);
    EXPECT_EQ(watch.Opens(), 0);
  }
}

}  // namespace

namespace {

// The issue folder's own menu file is an issue file like the others.
TEST(DevicesUnopened, NorAsTheIssuesMenuFile) {
  for (const Node& node : kNodes) {
    SCOPED_TRACE(node.name);
    const fs::path folder = MakeRunFolder("device-menu", true);
    const fs::path file = folder / "MENU.TXT";
    const bool made = MakeNode(node, file);
    if (!made) {
      SkipUnlessMade(made, node);
      continue;
    }
    OpenWatch watch(file);
    ASSERT_TRUE(watch.Watching());
    const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--", "S"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find("MENU.TXT: the menu file is not a regular file"), std::string::npos)
        << run.standardError;
    const ToolResult grep = RunIssueTool({"grep", "a", folder.string()});
    EXPECT_EQ(grep.exitCode, 2);
    EXPECT_EQ(watch.Opens(), 0);
  }
}

}  // namespace

// Texts of a hostile menu file on their way to stderr: the reader's and the
// tools' messages quote the file, and none of its bytes may reach the
// terminal as a control. A C1 control (U+009D starts an OSC: a title holding
// one put text into kitty's clipboard) shows as an escape; in the C locale
// nothing but printable ASCII goes out. The messages are bounded too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/reader_run.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// OSC 52 (set the clipboard) and OSC 2 (set the window title), each opened
// by its C1 form and by ESC, in titles; then a letter CWI-2 lacks whose UTF-8
// bytes hold 9Bh, a CSI in an 8-bit set.
const std::string kHostileMenu =
    "1 1 2 - \xC2\x9D"
    "52;c;ZWNobyBwd25lZA==\xC2\x9C\n"
    "1 2 2 - \x1B]2;pwned\x07\n"
    "1 3 2 - \xC2\x9B"
    "2J\n"
    "1 4 2 - \xC4\x9B\n";

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every line of `text` a message shown as the locale allows: in UTF-8 no C0
// or C1 control and no byte that is not UTF-8; in the C locale printable
// ASCII only.
void ExpectNoControls(const std::string& text, bool utf8) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') continue;
    ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << i << " of:\n" << text;
    if (!utf8) {
      ASSERT_LT(byte, 0x80) << "byte " << i << " of:\n" << text;
    } else if (byte == 0xC2 && i + 1 < text.size()) {
      ASSERT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0) << "a C1 control at byte " << i << " of:\n" << text;
    }
  }
}

class HostileMenuText : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeRunFolder("hostile-menu", true);
    menu_ = folder_ / "evil.menu";
    WriteText(menu_, kHostileMenu);
  }
  fs::path folder_;
  fs::path menu_;
};

TEST_F(HostileMenuText, ReaderMessagesShowControlsAsEscapes) {
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "C.UTF-8" : "C");
    RunSetup setup({"env", utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"});
    const ReaderRun run =
        RunReader(READER_BINARY, folder_, "@menu Esc", {"--menu=" + menu_.string(), "--", "S"}, setup);
    EXPECT_EQ(run.exitCode, 2);
    ExpectNoControls(run.standardError, utf8);
    EXPECT_NE(run.standardError.find(":1: '\\x9d' (U+009D) in the title"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find(":3: '\\x9b' (U+009B) in the title"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find(utf8 ? ":4: '\xC4\x9B' (U+011B)" : ":4: '\\u011b' (U+011B)"), std::string::npos)
        << run.standardError;
  }
}

TEST_F(HostileMenuText, ToolMessagesShowControlsAsEscapes) {
  const std::string issue = folder_.string();
  const std::string menu = "--menu=" + menu_.string();
  // check writes the problems on standard output and exits 1.
  const std::vector<std::vector<std::string>> commands = {
      {"grep", "x", issue, menu},
      {"export", issue, (folder_ / "site").string(), menu},
      {"check", menu_.string()},
  };
  for (const bool utf8 : {true, false}) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command[0] + (utf8 ? " in C.UTF-8" : " in C"));
      const ToolResult run = RunIssueTool(command, {"env", utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"});
      const bool check = command[0] == "check";
      EXPECT_EQ(run.exitCode, check ? 1 : 2);
      ExpectNoControls(run.err, utf8);
      ExpectNoControls(run.out, utf8);
      const std::string& messages = check ? run.out : run.err;
      EXPECT_NE(messages.find(":1: '\\x9d' (U+009D) in the title"), std::string::npos) << messages;
    }
  }
}

// A megabyte of bad lines gives a screenful of messages, not half a million.
TEST_F(HostileMenuText, MessagesAreBounded) {
  std::string lines;
  while (lines.size() + 2 <= (1u << 20)) lines += "x\n";
  WriteText(menu_, lines);
  const std::size_t problems = lines.size() / 2 + 1;  // each line, and the main menu without rows
  const ReaderRun run = RunReader(READER_BINARY, folder_, "@menu Esc", {"--menu=" + menu_.string(), "--", "S"});
  EXPECT_EQ(run.exitCode, 2);
  std::size_t count = 0;
  for (const char c : run.standardError) count += c == '\n' ? 1 : 0;
  EXPECT_EQ(count, 31u);
  EXPECT_NE(
      run.standardError.find(menu_.string() + ": \u2026 and " + std::to_string(problems - 30) + " more problems\n"),
      std::string::npos)
      << run.standardError.substr(run.standardError.size() > 300 ? run.standardError.size() - 300 : 0);
}

}  // namespace

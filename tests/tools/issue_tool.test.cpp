// issue-tool pack, unpack and check, run as the program they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/command_run.h"
#include "support/iconv_cwi2.h"
#include "support/reader_run.h"

namespace {

using testing_support::ReadWholeFile;
namespace fs = std::filesystem;

const fs::path kIssueSources = fs::path(TEST_SOURCE_DIR) / ".." / "issue";

using ToolRun = testing_support::CommandRun;

// Gives each test a scratch folder of its own, named by process id and test name, so tests running
// at the same time in separate processes do not share files.
class IssueToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("issue-tool-test-" + std::to_string(getpid())) / info->name();
    // Must come before the create: a run that died before TearDown may have left files here, and a
    // later process can get the same id.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static ToolRun Run(const std::vector<std::string>& arguments) { return testing_support::RunIssueTool(arguments); }
  // Binary mode keeps CR, LF and Ctrl-Z as given. The stream is a temporary, closed at the end of
  // its statement, so the bytes are on disk before the path goes to the tool. An existing file of
  // that name is replaced, which lets the loops below reuse one name.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
  }

  fs::path folder;
};

// The independent reference: the C library's CWI-2 converter.
std::string Utf8ToCwi2(const std::string& text) {
  // A failed conversion yields this text instead of an exception, so the comparison with the
  // tool's output fails and shows it.
  return testing_support::IconvUtf8ToCwi2(text).value_or("not convertible");
}

// Each line reversed and XOR 6, then CR LF.
std::string ReferencePack(const std::string& utf8) {
  // Converting first makes each character one byte, so the reversal below cannot tear a UTF-8
  // sequence apart. For "ab\n": b (0x62) becomes d (0x64), a (0x61) becomes g (0x67), giving
  // "dg\r\n". A last line without LF gets CR LF too.
  std::istringstream lines(Utf8ToCwi2(utf8));
  std::string packed;
  for (std::string line; std::getline(lines, line);) {
    for (auto c = line.rbegin(); c != line.rend(); ++c) packed += static_cast<char>(*c ^ 6);
    packed += "\r\n";
  }
  return packed;
}

// The order is whatever the directory iterator gives, so callers must not depend on it. A missing
// folder throws.
std::vector<fs::path> SampleTexts() {
  std::vector<fs::path> texts;
  for (const char* sub : {"DAT", "KALAND"})
    for (const auto& entry : fs::directory_iterator(kIssueSources / sub))
      if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  return texts;
}

// Two comparisons per text: the packed bytes against ReferencePack, which catches an error that
// pack and unpack share, and the unpacked text against the source. The second holds only for
// sources that end in LF, since unpack ends its last line with one.
TEST_F(IssueToolTest, EverySampleTextPacksAsTheReferenceAndUnpacksExactly) {
  const std::vector<fs::path> texts = SampleTexts();
  ASSERT_FALSE(texts.empty());
  for (const fs::path& text : texts) {
    const std::string source = ReadWholeFile(text);
    // Both names are reused for every text, so the exit codes of pack and unpack are asserted:
    // going on after a failure would compare the previous text's output.
    const fs::path packed = folder / "packed", unpacked = folder / "unpacked";
    const ToolRun check = Run({"check", text.string()});
    EXPECT_EQ(check.exitCode, 0) << text << "\n" << check.out;
    ASSERT_EQ(Run({"pack", text.string(), packed.string()}).exitCode, 0) << text;
    EXPECT_EQ(ReadWholeFile(packed), ReferencePack(source)) << text;
    ASSERT_EQ(Run({"unpack", packed.string(), unpacked.string()}).exitCode, 0) << text;
    EXPECT_EQ(ReadWholeFile(unpacked), source) << text;
  }
}

// Columns count characters from 1, not bytes: in "ár: 5€" the euro sign is the 6th character but
// starts at byte 7. The last case follows from the XOR: codes 12, 11 and 28 become 10, 13 and 26,
// which the reader takes for line feed, line end and end of file. It also shows that checking goes
// on after the first problem in a line.
TEST_F(IssueToolTest, CheckListsEveryProblemWithLineAndColumn) {
  const struct {
    std::string text;
    std::vector<std::string> messages;  // after "FILE:"
  } cases[] = {
      {"jó sor\n" + std::string(81, 'x') + "\n", {"2:81: line is 81 characters long; at most 80 fit"}},
      {"a\tb\n", {"1:2: tab: no CWI-2 text code (use spaces)"}},
      {"ab\r\n", {"1:3: carriage return: no CWI-2 text code (use LF line ends)"}},
      {"x\x1B[0m\n", {"1:2: control character U+001B: no CWI-2 text code"}},
      {"ár: 5€\n", {"1:6: '€' (U+20AC) has no CWI-2 code"}},
      {"ok\nbad \xC3(\n", {"2:5: invalid UTF-8 byte 0xC3"}},
      {"♀♂∟\n",
       {"1:1: '♀' (U+2640) would be stored as 10 (line feed)",
        "1:2: '♂' (U+2642) would be stored as 13 (carriage return, a line end)",
        "1:3: '∟' (U+221F) would be stored as 26 (Ctrl-Z, the end of the file)"}},
  };
  for (const auto& c : cases) {
    const fs::path file = Write("bad.txt", c.text);
    std::string expected;
    for (const std::string& message : c.messages) expected += file.string() + ":" + message + "\n";
    // Without --strict the tab and CR LF cases would be converted with a notice and pass.
    const ToolRun check = Run({"check", "--strict", file.string()});
    EXPECT_EQ(check.exitCode, 1) << c.text;
    EXPECT_EQ(check.out, expected) << c.text;
    // pack refuses the same text with the same messages and writes nothing.
    const fs::path output = folder / "out.DAT";
    fs::remove(output);
    const ToolRun pack = Run({"pack", "--strict", file.string(), output.string()});
    EXPECT_EQ(pack.exitCode, 1) << c.text;
    // Only the start is compared, so pack may add a closing message of its own after the shared
    // ones.
    EXPECT_EQ(pack.err.substr(0, expected.size()), expected) << c.text;
    EXPECT_FALSE(fs::exists(output)) << c.text;
  }
}

// Complements the test above, where no output existed: a refusal must come before the old file is
// opened for writing or removed.
TEST_F(IssueToolTest, RefusedPackLeavesAnEarlierOutputAlone) {
  const fs::path output = Write("old.DAT", "earlier");
  const fs::path bad = Write("bad.txt", "tab\there\n");
  EXPECT_EQ(Run({"pack", "--strict", bad.string(), output.string()}).exitCode, 1);
  EXPECT_EQ(ReadWholeFile(output), "earlier");
}

// Python's expandtabs, counting characters as the reader's columns do.
std::string ExpandTabs(const std::string& text) {
  // With -c, argv[0] is "-c" and the text is argv[1]. Python counts code points, so "ő\t" becomes
  // ő and 7 spaces, where counting bytes would give 6. A tab already at a multiple of 8 adds 8
  // more.
  return testing_support::RunCommand({"python3", "-c", "import sys; sys.stdout.write(sys.argv[1].expandtabs(8))", text})
      .out;
}

// Text as editors leave it: a byte order mark, CR LF line ends, tabs. pack
// converts each with one notice and packs what the plain text packs to;
// check gives the same notices and finds nothing; --strict refuses them.
TEST_F(IssueToolTest, PackTakesTextAsPeopleHaveIt) {
  const std::string kBom = "\xEF\xBB\xBF";
  const std::string kBomNotice = "a UTF-8 byte order mark at the start, left out";
  const std::string kCrLfNotice = "CR LF line ends, read as LF";
  const std::string kTabNotice = "tabs, expanded to the next multiple of 8 columns";
  const struct {
    std::string text;
    std::string plain;  // empty: ExpandTabs(text)
    // Compared as one string, so the order matters: byte order mark, line ends, tabs. Each kind
    // appears once, however often it occurs in the text.
    std::vector<std::string> notices;
  } cases[] = {
      {kBom + "Első sor\n", "Első sor\n", {kBomNotice}},
      {"egy\r\nkettő\r\n", "egy\nkettő\n", {kCrLfNotice}},
      {"a\tb\n", "", {kTabNotice}},
      {"ő\tű\t\tx\n12345678\ty\n\t\n", "", {kTabNotice}},
      {kBom + "név:\tÉva\r\nkor:\t33\r\n", "név:    Éva\nkor:    33\n", {kBomNotice, kCrLfNotice, kTabNotice}},
  };
  for (const auto& c : cases) {
    const std::string plain = c.plain.empty() ? ExpandTabs(c.text) : c.plain;
    const fs::path file = Write("people.txt", c.text);
    const fs::path output = folder / "people.DAT";
    fs::remove(output);
    std::string notices;
    for (const std::string& notice : c.notices) notices += file.string() + ": notice: " + notice + "\n";
    const ToolRun pack = Run({"pack", file.string(), output.string()});
    EXPECT_EQ(pack.exitCode, 0) << c.text << pack.err;
    // The notices go to standard error from pack but to standard output from check, whose report
    // they are.
    EXPECT_EQ(pack.err, notices) << c.text;
    EXPECT_EQ(ReadWholeFile(output), ReferencePack(plain)) << c.text;
    const ToolRun check = Run({"check", file.string()});
    EXPECT_EQ(check.exitCode, 0) << c.text;
    EXPECT_EQ(check.out, notices) << c.text;
    EXPECT_EQ(Run({"check", "--strict", file.string()}).exitCode, 1) << c.text;
    // The successful pack above left this file; without the removal the last expectation would
    // find it.
    fs::remove(output);
    EXPECT_EQ(Run({"pack", "--strict", file.string(), output.string()}).exitCode, 1) << c.text;
    EXPECT_FALSE(fs::exists(output)) << c.text;
  }
}

// The commands as a script meets them: a version, and a slip in the
// command's name named as such with the list of commands.
TEST_F(IssueToolTest, VersionAndUnknownCommands) {
  const ToolRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind with position 0 tests for a prefix, so the version number itself is not fixed here.
  EXPECT_EQ(version.out.rfind("issue-tool ", 0), 0u) << version.out;
  const ToolRun frob = Run({"frob", "x"});
  EXPECT_EQ(frob.exitCode, 2);
  // The expected text stops after check, so commands listed later can change without breaking
  // this.
  EXPECT_EQ(frob.err.rfind("issue-tool: unknown command 'frob'; the commands are cga, cga-png, check, ", 0), 0u)
      << frob.err;
  EXPECT_EQ(frob.out, "");
}

// Expected texts follow the stored form backwards: a line ends at CR, an LF right after it belongs
// to that line end, and each line comes out reversed and XORed with 6. An empty file still gives
// one empty line.
TEST_F(IssueToolTest, UnpackReadsByTheReadersLineRules) {
  std::string long300;
  for (int i = 0; i < 300; ++i) long300 += static_cast<char>('A' + i % 26);
  std::string shown;  // characters 255 down to 176, XOR 6
  // Of 300 stored characters only the first 255 count; read from the back, the first 80 of those
  // are shown. Index 254 holds U, which XOR 6 turns into S, so the line starts with S and ends
  // with index 175.
  for (int i = 254; i >= 175; --i) shown += static_cast<char>(long300[static_cast<std::size_t>(i)] ^ 6);
  const struct {
    const char* label;
    std::string file;
    std::string text;
  } cases[] = {
      {"empty file", "", "\n"},
      {"CR LF", "gdc\r\n", "eba\n"},  // read backwards: c^6 = e, d^6 = b, g^6 = a
      {"CR alone, last line without end", "g\rd", "a\nb\n"},
      {"two line ends", "g\r\n\r\n", "a\n\n"},
      {"lone LF is a character", "g\ng\r\n", "a♀a\n"},  // 10 ^ 6 = 12
      {"Ctrl-Z ends the file", "g\r\nd\r\n\x1Ag\r\n", "a\nb\n"},
      {"300 stored characters", long300 + "\r\n", shown + "\n"},
  };
  for (const auto& c : cases) {
    const fs::path file = Write("in.DAT", c.file);
    const ToolRun unpack = Run({"unpack", file.string()});
    EXPECT_EQ(unpack.exitCode, 0) << c.label;
    EXPECT_EQ(unpack.out, c.text) << c.label;
  }
}

// Exit code 2 means the command could not be carried out, here for a missing argument or an
// unreadable file; 1, as in the tests above, means the text itself was refused.
TEST_F(IssueToolTest, HelpAndUsageErrors) {
  const ToolRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command : {"pack", "unpack", "check"}) EXPECT_NE(help.out.find(command), std::string::npos);
  EXPECT_EQ(Run({"pack", "only-input"}).exitCode, 2);
  const ToolRun missing = Run({"check", (folder / "missing.txt").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace

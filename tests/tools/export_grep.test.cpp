// issue-tool export and grep on the sample issue, on a broken copy of it,
// and on a new issue made from scratch with the tools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/file_faults.h"
#include "support/reader_run.h"
#include "support/tool_run.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kSample = SAMPLE_ISSUE_DIR;
const std::string kSampleMenu = (kSample / "MENU.TXT").string();

// Emptied on entry and not removed at the end, so the files of a failed test can still be looked
// at until the same name is asked for again. Two tests sharing a name in one process would wipe
// each other's files.
fs::path Folder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("export-grep-" + std::to_string(getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The last line end adds no empty line: "a\n\n" gives "a" and "", and an empty text gives no
  // lines at all. The counts of hits and warnings below rest on that.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ExportText, EveryTextEqualsUnpackAndTheContentsListThemUnderTheirTitles) {
  const fs::path out = Folder("text");
  // The sample issue's own menu file, found in the folder, has the illustrated article.
  const ToolResult run = RunIssueTool({"export", kSample.string(), out.string(), "--text"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  int texts = 0;
  for (const char* folder : {"DAT", "KALAND"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kSample / folder)) {
      const std::string name = entry.path().filename().string();
      if (name == "KEPES.K2") continue;
      SCOPED_TRACE(name);
      const std::string page = std::string(folder) + "/" + (name == "AD&D.DAT" ? "AD_D.DAT" : name) + ".txt";
      EXPECT_EQ(ReadWholeFile(out / page), RunIssueTool({"unpack", entry.path().string()}).out);
      ++texts;
    }
  }
  EXPECT_EQ(texts, 23);
  const std::vector<std::string> contents = Lines(ReadWholeFile(out / "CONTENTS.txt"));
  ASSERT_GE(contents.size(), 10u);
  EXPECT_EQ(contents[0], "Quorvantine VII.");
  EXPECT_EQ(contents[2], "Bevezető  DAT/BEVEZET.DAT.txt");
  EXPECT_EQ(contents[4], "Novellák");
  EXPECT_EQ(contents[5], "  Szabó Ervin: A híd  DAT/NOV1.DAT.txt");
  EXPECT_EQ(contents.back(), "  Képes cikk: Ködkő vára és környéke  DAT/KEPES.K1.txt");
}

TEST(Grep, FindsWordsWithAndWithoutAccentsAndExitsAsGrepDoes) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string firstLine;  // of the output
    std::size_t hits;
  };
  const std::string issue = kSample.string();
  const Case cases[] = {
      {{"grep", "orszem", issue},
       0,
       "Novellák › Tóth Enikő: Az utolsó őrszem a toronyban: DAT\\NOV2.DAT:1: Tóth Enikő: Az utolsó ⟦őrszem⟧ a "
       "toronyban",
       2},
      {{"grep", "ŐRSZEM", issue}, 0, "", 2},
      {{"grep", "orszem", issue, "--exact"}, 1, "", 0},
      {{"grep", "őrszem", issue, "--exact"}, 0, "", 2},
      // The illustrated article is in the issue's own menu file, not in the built-in table.
      {{"grep", "tollrajza", issue, "--menu=builtin"}, 1, "", 0},
      {{"grep", "TOLLRAJZA", issue}, 0, "", 0},
      {{"grep", "TOLLRAJZA", issue, "--menu=" + kSampleMenu}, 0, "", 0},
      {{"grep", "lorinc", issue, "--color=always"}, 0, "", 0},
      {{"grep", "x", (kSample / "missing").string()}, 2, "", 0},
      {{"grep", "x", issue, "--menu=/nonexistent/menu"}, 2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
    const ToolResult run = RunIssueTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    if (!c.firstLine.empty()) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], c.firstLine);
    }
    if (c.hits != 0) {
      EXPECT_EQ(lines.size(), c.hits) << run.out;
    }
    if (c.exitCode == 0) {
      EXPECT_FALSE(lines.empty());
    }
  }
  // Colour only when asked for or on a terminal: grep's colours around the hit.
  const ToolResult coloured = RunIssueTool({"grep", "Lőrinc", issue, "--color=always", "--exact"});
  EXPECT_NE(coloured.out.find("\x1b[01;31mLőrinc\x1b[m"), std::string::npos) << coloured.out;
  EXPECT_EQ(RunIssueTool({"grep", "lőrinc", issue}).out.find('\x1b'), std::string::npos);
}

// A broken copy of the sample issue: each kind of fault in the place of one
// text, each reported once by name; everything else is still exported and
// searched, and the exit code is 2.
TEST(BrokenIssue, ExportAndGrepWarnPerFileGoOnAndExitWithTwo) {
  const fs::path folder = Folder("broken");
  const fs::path issue = folder / "issue";
  // A copy, since the faults below remove and replace files.
  fs::copy(kSample, issue, fs::copy_options::recursive);
  // Root may read files whatever their mode, so the tool has to run as somebody else for the
  // unreadable file to count.
  const OtherUser user = UnprivilegedUser();
  struct Broken {
    const char* dosPath;
    const char* message;
  } broken[] = {
      {"DAT\\CREDITS.DAT", "DAT\\CREDITS.DAT is missing"},
      {"DAT\\NOV1.DAT", "DAT\\NOV1.DAT is a folder, not a file"},
      {"DAT\\CARDS.DAT", "DAT\\CARDS.DAT is not a regular file"},
      {"DAT\\KONYV.DAT", "DAT\\KONYV.DAT is a symbolic link, which is not followed"},
      {"KALAND\\UNDEAD.KAL", "KALAND\\UNDEAD.KAL cannot be read: Permission denied"},
  };
  BreakFile(issue / "DAT/CREDITS.DAT", FileFault::Missing);
  BreakFile(issue / "DAT/NOV1.DAT", FileFault::Folder);
  BreakFile(issue / "DAT/CARDS.DAT", FileFault::NamedPipe);
  // A link cannot be created over an existing file, so the file goes first. The target's "root:"
  // line is what the later checks look for to tell whether the link was followed.
  fs::remove(issue / "DAT/KONYV.DAT");
  fs::create_symlink("/etc/passwd", issue / "DAT/KONYV.DAT");
  BreakFile(issue / "KALAND/UNDEAD.KAL", FileFault::Unreadable);
  // Without such a user the fifth fault is left out and four warnings are expected instead of
  // five.
  const bool unreadableApplies = user.available;
  if (!unreadableApplies) GTEST_LOG_(INFO) << "unreadable file not checked: " << user.whyNot;
  GiveTo(user, folder);
  // Inside the folder given to the other user, because the tool writes there under that user's
  // name.
  const fs::path out = folder / "site";
  // Both forms go to the same place; their pages differ in the ending, .html or .txt.
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "export --text" : "export");
    std::vector<std::string> arguments = {"export", issue.string(), out.string()};
    if (text) arguments.push_back("--text");
    const ToolResult run = RunIssueTool(arguments, user.commandPrefix);
    EXPECT_EQ(run.exitCode, 2);
    for (const Broken& b : broken) {
      if (!unreadableApplies && std::string(b.dosPath) == "KALAND\\UNDEAD.KAL") continue;
      // The line end belongs to the searched text, so nothing may follow the message.
      EXPECT_NE(run.err.find("issue-tool export: " + std::string(b.message) + "\n"), std::string::npos)
          << b.message << "\n"
          << run.err;
    }
    // With each message found above, the exact count shows that none comes twice and that no
    // intact file is complained about.
    EXPECT_EQ(Lines(run.err).size(), unreadableApplies ? 5u : 4u) << run.err;
    EXPECT_EQ(ReadWholeFile(out / (text ? "DAT/BEVEZET.DAT.txt" : "DAT/BEVEZET.DAT.html")).empty(), false);
    EXPECT_EQ(ReadWholeFile(out / (text ? "DAT/KONYV.DAT.txt" : "DAT/KONYV.DAT.html")).find("root:"),
              std::string::npos);
  }
  // A query this common has hits in the intact texts, yet the exit code must be 2 and not grep's
  // usual 0.
  const ToolResult grep = RunIssueTool({"grep", "a", issue.string()}, user.commandPrefix);
  EXPECT_EQ(grep.exitCode, 2);
  EXPECT_EQ(Lines(grep.err).size(), unreadableApplies ? 5u : 4u) << grep.err;
  EXPECT_NE(grep.err.find("issue-tool grep: DAT\\NOV1.DAT is a folder, not a file\n"), std::string::npos);
  EXPECT_NE(grep.out.find("DAT\\BEVEZET.DAT:1:"), std::string::npos);
  EXPECT_EQ(grep.out.find("root:"), std::string::npos);
}

// The recipe for a new issue in docs/authoring.md: texts packed, a picture
// made, a menu file of its own; the reader opens it through that menu, grep
// and export find its texts.
TEST(NewIssue, MadeFromScratchWithTheToolsOpensInTheReaderWithItsOwnMenu) {
  const fs::path folder = Folder("new-issue");
  const fs::path issue = folder / "issue";
  fs::create_directories(issue / "DAT");
  std::ofstream(folder / "elso.txt") << "Az őrök éjjel\nKét sor.\n";
  std::ofstream(folder / "kepes.txt") << "Képes cikk\n";
  std::ofstream(folder / "menu.txt") << "# Új szám\n"
                                        "1 1 1 DAT\\ELSO.DAT Első cikk\n"
                                        "1 2 8 2 Képek\n"
                                        "1 3 2 - Kilépés\n"
                                        "2 10 7 DAT\\KEP.K Képes cikk\n"
                                        "2 11 8 1 Vissza\n";
  ASSERT_EQ(RunIssueTool({"pack", (folder / "elso.txt").string(), (issue / "DAT/ELSO.DAT").string()}).exitCode, 0);
  ASSERT_EQ(RunIssueTool({"pack", (folder / "kepes.txt").string(), (issue / "DAT/KEP.K1").string()}).exitCode, 0);
  const fs::path picture = fs::path(TEST_SOURCE_DIR) / ".." / "issue" / "DAT" / "KEPES.png";
  ASSERT_EQ(RunIssueTool({"cga", picture.string(), (issue / "DAT/KEP.K2").string()}).exitCode, 0);
  const std::string menu = "--menu=" + (folder / "menu.txt").string();

  for (const char* binary : {READER_BINARY, READER_TEXT_BINARY}) {
    SCOPED_TRACE(binary);
    fs::create_directories(folder / "snap");
    const ReaderRun run =
        RunReader(binary, folder, "@menu Enter @article Esc Down Enter Enter @text Space @picture Space Esc Esc Esc",
                  {menu, "--", "S"}, RunSetup{{}, issue, 0});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NE(run.Text("menu").find("Első cikk"), std::string::npos);
    EXPECT_NE(run.Text("menu").find("Kilépés"), std::string::npos);
    EXPECT_EQ(run.Row("article", 2).rfind("Az őrök éjjel", 0), 0u);
    EXPECT_EQ(run.Row("text", 2).rfind("Képes cikk", 0), 0u);
    EXPECT_NE(run.State("picture").find("\"mode\": 6"), std::string::npos);
  }
  const ToolResult grep = RunIssueTool({"grep", "ORO", issue.string(), menu, "--color=never"});
  EXPECT_EQ(grep.exitCode, 0) << grep.err;
  EXPECT_EQ(grep.out, "Első cikk: DAT\\ELSO.DAT:1: Az őrök éjjel\n");
  const ToolResult exported = RunIssueTool({"export", issue.string(), (folder / "site").string(), menu});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(ReadWholeFile(folder / "site/index.html").find("<a href=\"DAT/KEP.K1.html\">Képes cikk</a>"),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(folder / "site/DAT/KEP.K1.html").find("src=\"../DAT/KEP.K2.png\""), std::string::npos);
}

}  // namespace

namespace {

// The sample issue copied with its names in small letters, as an issue
// unpacked on another system may come.
void CopyInSmallLetters(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    std::string relative = fs::relative(entry.path(), from).string();
    for (char& c : relative) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_directory())
      fs::create_directories(to / relative);
    else
      fs::copy_file(entry.path(), to / relative);
  }
}

// grep -n's lines, PATH:LINE:TEXT, from another folder than the issues' and
// over two of them: each path is the file on the disk as seen from where the
// tool ran, and its line LINE (unpacked) is TEXT; no marks in the text.
TEST(GrepFormat, LinesOpenInAnEditorAtTheirLine) {
  const fs::path work = Folder("grep-format");
  fs::copy(kSample, work / "upper", fs::copy_options::recursive);
  CopyInSmallLetters(kSample, work / "lower");
  const fs::path start = fs::current_path();
  fs::current_path(work);
  std::map<std::string, std::vector<std::string>> unpackedFiles;
  for (const char* colour : {"--color=never", "--color=auto"}) {
    SCOPED_TRACE(colour);
    const ToolResult run = RunIssueTool({"grep", "a", "upper", "./lower/", "--format=grep", colour});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::size_t upper = 0, lower = 0;
    for (const std::string& line : Lines(run.out)) {
      const std::size_t first = line.find(':');
      const std::size_t second = line.find(':', first + 1);
      ASSERT_NE(second, std::string::npos) << line;
      const std::string path = line.substr(0, first);
      const std::size_t number = std::stoul(line.substr(first + 1, second - first - 1));
      ASSERT_TRUE(fs::is_regular_file(path)) << line;
      upper += path.rfind("upper/", 0) == 0 ? 1 : 0;
      lower += path.rfind("./lower/", 0) == 0 ? 1 : 0;
      if (unpackedFiles.count(path) == 0) unpackedFiles[path] = Lines(RunIssueTool({"unpack", path}).out);
      const std::vector<std::string>& unpacked = unpackedFiles[path];
      ASSERT_LE(number, unpacked.size()) << line;
      EXPECT_EQ(line.substr(second + 1), unpacked[number - 1]) << line;
    }
    EXPECT_GT(upper, 100u);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(run.out.find("\u27E6"), std::string::npos);
  }
  // In colour, grep's: the path magenta, the separators cyan, the number
  // green, the hit bold red.
  const ToolResult coloured = RunIssueTool({"grep", "Lőrinc", "upper", "--exact", "--format=grep", "--color=always"});
  EXPECT_EQ(coloured.exitCode, 0);
  EXPECT_EQ(coloured.out.rfind("\x1b[35mupper/DAT/", 0), 0u) << coloured.out;
  EXPECT_NE(coloured.out.find("\x1b[m\x1b[36m:\x1b[m\x1b[32m"), std::string::npos) << coloured.out;
  EXPECT_NE(coloured.out.find("\x1b[01;31mLőrinc\x1b[m"), std::string::npos) << coloured.out;
  fs::current_path(start);
}

// Several issue folders in the menu's format: each hit names its folder.
TEST(GrepFormat, EachHitNamesItsIssueFolder) {
  const ToolResult one = RunIssueTool({"grep", "orszem", kSample.string()});
  const ToolResult two = RunIssueTool({"grep", "orszem", kSample.string(), kSample.string()});
  ASSERT_EQ(one.exitCode, 0);
  ASSERT_EQ(two.exitCode, 0);
  std::string expected;
  for (int i = 0; i < 2; ++i)
    for (const std::string& line : Lines(one.out)) expected += kSample.string() + ": " + line + "\n";
  EXPECT_EQ(two.out, expected);
  const ToolResult missing = RunIssueTool({"grep", "orszem", kSample.string(), "/nonexistent"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(Lines(missing.out).size(), Lines(one.out).size());
}

// An issue folder's own menu file: found in any case; with faults, or not a
// regular file, export and grep name it and exit with 2; without one, the
// built-in table. Two folders searched at once each go by their own.
TEST(FolderMenuFile, ExportAndGrepReadEachFoldersOwnAndNameItsFaults) {
  const fs::path folder = Folder("folder-menu");
  const fs::path issue = folder / "issue";
  fs::create_directories(issue / "DAT");
  std::ofstream(folder / "a.txt") << "Az őrszem szava\n";
  ASSERT_EQ(RunIssueTool({"pack", (folder / "a.txt").string(), (issue / "DAT/A.DAT").string()}).exitCode, 0);
  struct Case {
    const char* label;
    std::string menu;  // written as menu.txt; empty: none; "link": a link to the sample's
    int exitCode;
    std::string err;  // after "issue-tool grep: "; for the built-in table its first line
  };
  const std::string shown = (issue / "menu.txt").string();
  const Case cases[] = {
      {"own", "title Saját szám\n1 1 1 DAT\\A.DAT Saját cikk\n1 2 2 - Ende\n", 0, ""},
      {"faults", "title Saját szám, de túl hosszú\n1 1 2 - Ende\n1 2 8 9 Sehova\n", 2,
       shown + ":1: the issue's title is 25 characters long; at most 16 fit in the title bar\n" +
           "issue-tool grep: " + shown + ":3: menu 9 has no rows\n"},
      {"link", "link", 2, shown + " is a symbolic link, which is not followed\n"},
      // The built-in table's texts are not in this issue.
      {"none", "", 2, "DAT\\BEVEZET.DAT is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(issue / "menu.txt");
    if (c.menu == "link")
      fs::create_symlink(kSampleMenu, issue / "menu.txt");
    else if (!c.menu.empty())
      std::ofstream(issue / "menu.txt") << c.menu;
    const ToolResult grep = RunIssueTool({"grep", "orszem", issue.string(), "--color=never"});
    EXPECT_EQ(grep.exitCode, c.exitCode) << grep.err;
    const std::string err = c.err.empty() ? "" : "issue-tool grep: " + c.err;
    if (c.menu.empty())
      EXPECT_EQ(grep.err.rfind(err, 0), 0u) << grep.err;
    else
      EXPECT_EQ(grep.err, err);
    const ToolResult exported =
        RunIssueTool({"export", issue.string(), (folder / (std::string("site-") + c.label)).string(), "--text"});
    EXPECT_EQ(exported.exitCode, c.exitCode) << exported.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(grep.out, "Saját cikk: DAT\\A.DAT:1: Az őrszem szava\n");
      EXPECT_EQ(Lines(ReadWholeFile(folder / "site-own" / "CONTENTS.txt")).at(0), "Saját szám");
    }
  }
  // The sample issue's own menu and this one's, side by side.
  std::ofstream(issue / "menu.txt") << "1 1 1 DAT\\A.DAT Saját cikk\n";
  const ToolResult both = RunIssueTool({"grep", "tollrajza", kSample.string(), issue.string(), "--color=never"});
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_NE(both.out.find(kSample.string() + ": Egyéb › Képes cikk"), std::string::npos) << both.out;
  const ToolResult builtin =
      RunIssueTool({"grep", "orszem", kSample.string(), issue.string(), "--menu=builtin", "--color=never"});
  EXPECT_EQ(builtin.out.find(issue.string() + ":"), std::string::npos) << "the built-in table has no DAT\\A.DAT";
}

}  // namespace

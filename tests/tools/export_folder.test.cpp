// issue-tool export's output folder: the site's own names never clash with
// an issue's files (in any case), and a folder is written only when it is
// new, empty or an earlier export's, whose stale files a new export removes
// without following a link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/reader_run.h"
#include "support/tool_run.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("export-folder-" + std::to_string(getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Every file under `top` (links as files, not followed), relative, with /.
std::set<std::string> Files(const fs::path& top) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top))
    if (!entry.is_directory() || entry.is_symlink()) files.insert(fs::relative(entry.path(), top).generic_string());
  return files;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// An issue of texts at the top of the folder, named like the site's files.
struct NamedIssue {
  fs::path issue;
  std::string menu;
};

NamedIssue IssueOfNames(const fs::path& folder, const std::vector<std::string>& names) {
  NamedIssue made{folder / "issue", "--menu=" + (folder / "menu.txt").string()};
  fs::create_directories(made.issue);
  std::ofstream menu(folder / "menu.txt");
  int row = 1;
  for (const std::string& name : names) {
    const fs::path source = folder / (std::to_string(row) + ".txt");
    std::ofstream(source) << "Ez a(z) " << name << " cikk szövege.\n";
    EXPECT_EQ(RunIssueTool({"pack", source.string(), (made.issue / name).string()}).exitCode, 0);
    menu << "1 " << row << " 1 " << name << " Cikk " << row << "\n";
    ++row;
  }
  return made;
}

// Issue files named like the site's own: each article keeps its page (or
// text file), the site keeps its index and contents, and no two names of
// the site differ only in case.
TEST(ExportNames, TheIssuesFilesNeverTakeTheSitesNames) {
  const std::vector<std::string> names = {"INDEX",   "Contents", "CONTENTS.TXT",   "STYLE.CSS",
                                          "site.js", "VGA",      "search-index.js"};
  const fs::path folder = Folder("names");
  const NamedIssue made = IssueOfNames(folder, names);
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "--text" : "html");
    const fs::path out = folder / (text ? "text" : "site");
    std::vector<std::string> arguments = {"export", made.issue.string(), out.string(), made.menu};
    if (text) arguments.push_back("--text");
    const ToolResult run = RunIssueTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> seen;
    for (const std::string& file : Files(out))
      EXPECT_TRUE(seen.insert(Upper(file)).second) << file << " differs from another name only in case";
    const std::string site = ReadWholeFile(out / (text ? "CONTENTS.txt" : "index.html"));
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string title = "Cikk " + std::to_string(i + 1);
      EXPECT_NE(site.find(title), std::string::npos) << title << " is missing from the contents";
    }
    // Every article's text is in a file of its own, once (the HTML pages'
    // text is in colour spans, their search lines hold it plain).
    std::size_t found = 0;
    for (const std::string& file : Files(out)) {
      if (file.find(text ? ".txt" : ".js") == std::string::npos) continue;
      const std::string bytes = ReadWholeFile(out / file);
      for (const std::string& name : names)
        if (bytes.find("Ez a(z) " + name + " cikk") != std::string::npos) ++found;
    }
    EXPECT_EQ(found, names.size());
    if (!text) {
      EXPECT_NE(site.find("<h1>"), std::string::npos);
      EXPECT_NE(ReadWholeFile(out / "style.css").find("@font-face"), std::string::npos);
    }
  }
}

struct FolderCase {
  const char* name;
  const char* before;  // what the folder holds before: "", "stranger", "manifest ../x", ...
  bool force;
  int exitCode;
};

// What happens to a folder that already holds things.
TEST(ExportFolder, RefusesAForeignFolderAndReplacesItsOwnExport) {
  const fs::path sample = SAMPLE_ISSUE_DIR;
  const FolderCase cases[] = {
      {"new folder", "none", false, 0},
      {"empty folder", "", false, 0},
      {"someone's file", "stranger", false, 2},
      {"someone's file, forced", "stranger", true, 0},
      {"a manifest that leads out", "bad manifest", false, 2},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = Folder("refuse");
    const fs::path out = folder / "site";
    if (std::string(c.before) != "none") fs::create_directories(out);
    if (std::string(c.before) == "stranger") std::ofstream(out / "notes.txt") << "mine\n";
    if (std::string(c.before) == "bad manifest")
      std::ofstream(out / ".issue-tool-export") << "issue-tool export: the files this folder's export wrote\n../x\n";
    std::vector<std::string> arguments = {"export", sample.string(), out.string()};
    if (c.force) arguments.push_back("--force");
    const ToolResult run = RunIssueTool(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode == 2) {
      EXPECT_NE(run.err.find("is not empty and holds no earlier export"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out / "index.html"));
    } else {
      EXPECT_TRUE(fs::exists(out / "index.html"));
    }
    if (std::string(c.before) == "stranger") {
      EXPECT_TRUE(fs::exists(out / "notes.txt"));
    }
  }
}

// The web font's licence lies beside it: the GPL version 2, as Debian's
// own copy has it, after a notice that names the fonts it is drawn from.
TEST(ExportFolder, TheWebFontsLicenceLiesBesideIt) {
  const fs::path out = Folder("licence") / "site";
  ASSERT_EQ(RunIssueTool({"export", SAMPLE_ISSUE_DIR, out.string()}).exitCode, 0);
  ASSERT_TRUE(fs::exists(out / "vga.woff2"));
  const std::string licence = ReadWholeFile(out / "vga-font-license.txt");
  const std::string gpl2 = ReadWholeFile("/usr/share/common-licenses/GPL-2");
  ASSERT_FALSE(gpl2.empty()) << "the GPL version 2 text of base-files";
  ASSERT_GT(licence.size(), gpl2.size());
  EXPECT_EQ(licence.substr(licence.size() - gpl2.size()), gpl2);
  const std::string notice = licence.substr(0, licence.size() - gpl2.size());
  for (const char* name : {"vga.woff2", "console-data", "default8x16", "console-setup-linux", "Lat2-VGA16",
                           "General Public License, version 2"})
    EXPECT_NE(notice.find(name), std::string::npos) << name;
  // Written by the export like its other files, so a later one removes it.
  EXPECT_NE(ReadWholeFile(out / ".issue-tool-export").find("vga-font-license.txt\n"), std::string::npos);
}

// A second export with another menu: the pages only the first one made go,
// and nothing is removed through a link.
TEST(ExportFolder, AReexportRemovesWhatItNoLongerMakesButNeverThroughALink) {
  const fs::path sample = SAMPLE_ISSUE_DIR;
  const fs::path folder = Folder("again");
  const fs::path out = folder / "site";
  // First through the sample's own menu file, which has the illustrated
  // article; then through the built-in table, which has not.
  ASSERT_EQ(RunIssueTool({"export", sample.string(), out.string()}).exitCode, 0);
  ASSERT_TRUE(fs::exists(out / "DAT/KEPES.K1.html"));
  std::ofstream(out / "DAT/reader-notes.txt") << "mine\n";
  // The gallery's folder replaced by a link to a folder outside with a
  // file of a name the earlier export wrote.
  fs::create_directories(folder / "elsewhere");
  std::ofstream(folder / "elsewhere/ERDO.PCX.html") << "not the export's\n";
  fs::rename(out / "GFX", folder / "old-gfx");
  fs::create_directory_symlink(folder / "elsewhere", out / "GFX");

  const ToolResult run = RunIssueTool({"export", sample.string(), out.string(), "--text", "--menu=builtin"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(out / "CONTENTS.txt"));
  EXPECT_FALSE(fs::exists(out / "DAT/KEPES.K1.txt")) << "not in the built-in table";
  EXPECT_FALSE(fs::exists(out / "index.html"));
  EXPECT_FALSE(fs::exists(out / "DAT/KEPES.K1.html"));
  EXPECT_FALSE(fs::exists(out / "KALAND/KALAND.KAL.html"));
  EXPECT_TRUE(fs::exists(out / "KALAND/KALAND.KAL.txt"));
  EXPECT_TRUE(fs::exists(out / "DAT/reader-notes.txt"));
  EXPECT_EQ(ReadWholeFile(folder / "elsewhere/ERDO.PCX.html"), "not the export's\n");
  const std::string manifest = ReadWholeFile(out / ".issue-tool-export");
  EXPECT_NE(manifest.find("CONTENTS.txt\n"), std::string::npos);
  EXPECT_EQ(manifest.find("index.html"), std::string::npos);
}

}  // namespace

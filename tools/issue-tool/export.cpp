// issue-tool export ISSUE OUT [--menu=FILE] [--text] [--force]: the whole
// issue as a static HTML site that works offline from the file system and
// from any static web server (an index with the menu tree, a page per text
// in the colours of the colour table, the pictures as PNG, a search across
// the issue), or with --text as plain UTF-8 files and a contents file.
// issue-tool export --shelf OUT ISSUE...: several issues as one site, each
// with its own menu file, searched together.
//
// OUT must be empty, new, or an earlier export's (it keeps a manifest of
// its files): an export replaces the earlier one's files and removes those
// it no longer makes; a folder holding anything else is refused without
// --force.
#include <cstdio>

#include "colours/settings.h"
#include "command.h"
#include "export_html.h"
#include "export_manifest.h"
#include "export_shelf.h"
#include "export_text.h"
#include "issue_facts/magazine_title.h"
#include "messages.h"

namespace {

using namespace export_site;

struct ExportOptions {
  std::vector<std::string> issues;
  std::string output;
  std::string menu;
  bool text = false;
  bool force = false;
  bool shelf = false;
};

int Fail(const std::string& message) {
  PrintMessage(stderr, "issue-tool export: %s\n", message.c_str());
  return 2;
}

// The files of the earlier export in OUT (none for an empty folder), or
// nothing when OUT holds other things and --force was not given.
std::optional<std::set<std::string>> Earlier(const OutputFolder& out, const ExportOptions& options) {
  if (out.Empty()) return std::set<std::string>{};
  if (std::optional<std::set<std::string>> files = EarlierExport(out)) return files;
  if (options.force) return std::set<std::string>{};
  return std::nullopt;
}

// Removes what the earlier export made and this one did not, then writes
// the manifest. After a failed run nothing is removed, so the manifest
// names both exports' files. Then the folders go to the disk. False when
// the manifest cannot be written or the folders synced.
bool Finish(const OutputFolder& out, std::set<std::string> files, bool failed, const std::set<std::string>& earlier) {
  for (const std::string& file : earlier) {
    if (files.count(file) != 0) continue;
    if (failed)
      files.insert(file);
    else
      out.Remove(file);
  }
  std::string error;
  if (out.Write(kManifest, Manifest(files), error) && out.Sync(error)) return true;
  Fail(error);
  return false;
}

// The output folder, checked: new, empty, an earlier export's, or forced.
struct CheckedOutput {
  OutputFolder out;
  std::set<std::string> earlier;
};

std::optional<CheckedOutput> OpenOutput(const ExportOptions& options) {
  std::string error;
  std::optional<OutputFolder> out = OutputFolder::Open(options.output, error);
  if (!out) {
    Fail(error);
    return std::nullopt;
  }
  std::optional<std::set<std::string>> earlier = Earlier(*out, options);
  if (!earlier) {
    Fail(options.output + " is not empty and holds no earlier export (no " + kManifest +
         " in it): name an empty or new folder, or give --force to write into it all the same");
    return std::nullopt;
  }
  return CheckedOutput{std::move(*out), std::move(*earlier)};
}

int RunExport(const ExportOptions& options) {
  std::string error;
  const std::optional<IssueFolder> issue = IssueFolder::Open(options.issues[0], error);
  if (!issue) return Fail(error);
  const std::optional<pc::LoadedMenu> menu = CommandMenu(options.menu, *issue, options.issues[0], "export");
  if (!menu) return 2;
  const std::optional<CheckedOutput> output = OpenOutput(options);
  if (!output) return 2;
  Settings.MonoMode = 0;
  BuildDefaultScheme();  // the colour scheme, as the reader starts without settings
  ExportRun run(*issue, output->out, IssueTitle(*menu));
  const std::vector<TreeRow> tree = WalkMenuTree(*menu);
  if (options.text) {
    ExportText(run, tree);
  } else {
    WriteSiteFiles(run);
    ExportHtml(run, tree, Settings.ColourTable);
  }
  const bool finished = Finish(output->out, run.written, run.failed, output->earlier);
  return run.failed || !finished ? 2 : 0;
}

// Every issue with its own menu file (or the built-in table), on one site.
int RunShelf(const ExportOptions& options) {
  if (options.text || !options.menu.empty()) return Fail("--shelf takes neither --text nor --menu");
  std::vector<IssueFolder> folders;
  std::vector<pc::LoadedMenu> menus;
  folders.reserve(options.issues.size());
  menus.reserve(options.issues.size());
  std::string error;
  for (const std::string& path : options.issues) {
    std::optional<IssueFolder> issue = IssueFolder::Open(path, error);
    if (!issue) return Fail(error);
    folders.push_back(std::move(*issue));
    std::optional<pc::LoadedMenu> menu = CommandMenu("", folders.back(), path, "export");
    if (!menu) return 2;
    menus.push_back(std::move(*menu));
  }
  const std::optional<CheckedOutput> output = OpenOutput(options);
  if (!output) return 2;
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  std::vector<ShelfIssue> issues;
  for (std::size_t i = 0; i < folders.size(); ++i) issues.push_back({&folders[i], &menus[i], options.issues[i]});
  std::set<std::string> written;
  const bool done = ExportShelf(output->out, issues, Settings.ColourTable, written);
  const bool finished = Finish(output->out, written, !done, output->earlier);
  return done && finished ? 0 : 2;
}

int Export(const Invocation& invocation) {
  ExportOptions options;
  options.menu = invocation.Value("--menu");
  options.text = invocation.Has("--text");
  options.force = invocation.Has("--force");
  options.shelf = invocation.Has("--shelf");
  const std::vector<std::string>& words = invocation.operands;
  if (options.shelf) {
    options.output = words[0];
    options.issues.assign(words.begin() + 1, words.end());
    return RunShelf(options);
  }
  if (words.size() != 2) return Fail("give one issue folder and the output folder (or --shelf OUT ISSUE...)");
  options.issues = {words[0]};
  options.output = words[1];
  return RunExport(options);
}

const Command exportCommand{
    "export",
    "The whole issue as a static HTML site (or plain text with --text)",
    {{"ISSUE", "The issue folder (with --shelf: the folder to write the site into)"},
     {"OUT",
      "The folder to write the site into: new, empty, or an earlier export's (which it replaces); with --shelf: "
      "the issue folders",
      Operand::Kind::OneOrMore}},
    Export,
    {{"--menu", "A menu file in place of the issue's MENU.TXT; builtin: the built-in menu table", "", "FILE"},
     {"--text", "Plain UTF-8 files, one per text, and CONTENTS.txt, instead of HTML"},
     {"--force", "Write into a folder that holds other files too (they are left as they are)"},
     {"--shelf", "Several issues as one site: issue-tool export --shelf OUT ISSUE..., each with its own MENU.TXT"}},
    "Exit codes: 0 done, 2 trouble (a file that could not be read or written, a folder that is not the export's)."};

}  // namespace

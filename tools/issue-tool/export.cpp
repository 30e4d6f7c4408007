// issue-tool export ISSUE OUT [--menu=FILE] [--text] [--force]: the whole
// issue as a static HTML site that works offline from the file system and
// from any static web server (an index with the menu tree, a page per text
// in the colours of the colour table, the pictures as PNG, a search across
// the issue), or with --text as plain UTF-8 files and a contents file.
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
#include "export_text.h"
#include "issue_facts/magazine_title.h"
#include "messages.h"

namespace {

using namespace export_site;

struct ExportOptions {
  std::string issue;
  std::string output;
  std::string menu;
  bool text = false;
  bool force = false;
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
// names both exports' files.
void Finish(ExportRun& run, const std::set<std::string>& earlier) {
  std::set<std::string> files = run.written;
  for (const std::string& file : earlier) {
    if (files.count(file) != 0) continue;
    if (run.failed)
      files.insert(file);
    else
      run.out.Remove(file);
  }
  std::string error;
  if (!run.out.Write(kManifest, Manifest(files), error)) run.Warn(error);
}

int RunExport(const ExportOptions& options) {
  std::string error;
  const std::optional<IssueFolder> issue = IssueFolder::Open(options.issue, error);
  if (!issue) return Fail(error);
  const std::optional<pc::LoadedMenu> menu = CommandMenu(options.menu, *issue, options.issue, "export");
  if (!menu) return 2;
  const std::optional<OutputFolder> out = OutputFolder::Open(options.output, error);
  if (!out) return Fail(error);
  const std::optional<std::set<std::string>> earlier = Earlier(*out, options);
  if (!earlier)
    return Fail(options.output + " is not empty and holds no earlier export (no " + kManifest +
                " in it): name an empty or new folder, or give --force to write into it all the same");
  Settings.MonoMode = 0;
  BuildDefaultScheme();  // the colour scheme, as the reader starts without settings
  ExportRun run{*issue, *out, IssueTitle(*menu), false, {}, ReservedNames(), {}};
  const std::vector<TreeRow> tree = WalkMenuTree(*menu);
  if (options.text) {
    ExportText(run, tree);
  } else {
    WriteSiteFiles(run);
    ExportHtml(run, tree, Settings.ColourTable, "");
  }
  Finish(run, *earlier);
  return run.failed ? 2 : 0;
}

int Export(const Invocation& invocation) {
  return RunExport({invocation.operands[0], invocation.operands[1], invocation.Value("--menu"),
                    invocation.Has("--text"), invocation.Has("--force")});
}

const Command exportCommand{
    "export",
    "The whole issue as a static HTML site (or plain text with --text)",
    {{"ISSUE", "The issue folder"},
     {"OUT", "The folder to write the site into: new, empty, or an earlier export's (which it replaces)"}},
    Export,
    {{"--menu", "A menu file in place of the issue's MENU.TXT; builtin: the built-in menu table", "", "FILE"},
     {"--text", "Plain UTF-8 files, one per text, and CONTENTS.txt, instead of HTML"},
     {"--force", "Write into a folder that holds other files too (they are left as they are)"}},
    "Exit codes: 0 done, 2 trouble (a file that could not be read or written, a folder that is not the export's)."};

}  // namespace

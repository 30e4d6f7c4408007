/*
 * Writes each text of the menu tree once as UTF-8 and lists them all in an indented contents file.
 * One recursive walk does both: it writes the texts as it meets them and returns the contents'
 * lines, which are written last.
 */
#include "export_text.h"

#include "export_navigation.h"

namespace export_site {
namespace {

std::string PlainText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Utf8Of(line) + "\n";
  return text;
}

// The contents file's lines from tree[index] on, for the rows of depth
// `depth`: texts with their files, menus only when they hold a text.
std::string TextContents(ExportRun& run, const std::vector<TreeRow>& tree, std::size_t& index, int depth) {
  std::string lines;
  while (index < tree.size() && tree[index].depth >= depth) {
    const TreeRow& entry = tree[index++];
    const pc::LoadedMenuRow& row = *entry.row;
    const std::string indent(static_cast<std::size_t>(entry.depth) * 2, ' ');
    if (!issue::OpensText(row.action)) {
      if (index < tree.size() && tree[index].depth > entry.depth) {
        const std::string inner = TextContents(run, tree, index, entry.depth + 1);
        if (!inner.empty()) lines += indent + entry.path.back() + "\n" + inner;
      }
      continue;
    }
    const std::string textPath = issue::TextFileOf(row.action, row.parameter);
    // Has to come before OutputName, which enters this key itself. A later row for the same text
    // is listed with the same file but doesn't write it again.
    const bool first = run.nameOf.find(Upper(textPath) + ".txt") == run.nameOf.end();
    const std::string name = run.OutputName(textPath, ".txt");
    lines += indent + entry.path.back() + "  " + name + "\n";
    if (!first) continue;
    const std::optional<std::string> bytes = run.Read(textPath);
    // A text that can't be read leaves an empty file, so the name in the contents still exists;
    // Read has already reported it.
    run.Write(name, bytes ? PlainText(TextLines(*bytes)) : std::string());
  }
  return lines;
}

}  // namespace

void ExportText(ExportRun& run, const std::vector<TreeRow>& tree) {
  std::size_t index = 0;
  const std::string contents = TextContents(run, tree, index, 0);
  run.Write(kContentsFile, run.magazine + "\n\n" + contents);
}

}  // namespace export_site

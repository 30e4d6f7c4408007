// issue-tool pack IN OUT: a UTF-8 text to an article file.
#include <cstdio>
#include <memory>

#include "article_format.h"
#include "command.h"
#include "tool_files.h"

namespace {

struct PackOptions {
  std::string input;
  std::string output;
};

int Pack(const PackOptions& options) {
  std::string error;
  const std::optional<std::string> text = ReadBinaryFile(options.input, error);
  if (!text) {
    std::fprintf(stderr, "issue-tool pack: %s\n", error.c_str());
    return 2;
  }
  const article_format::PackResult packed = article_format::PackText(*text);
  for (const article_format::Problem& problem : packed.problems)
    std::fprintf(stderr, "%s\n", article_format::FormatProblem(options.input, problem).c_str());
  if (!packed.problems.empty()) {
    std::fprintf(stderr, "issue-tool pack: %s not written\n", options.output.c_str());
    return 1;
  }
  if (!WriteBinaryFile(options.output, packed.bytes, error)) {
    std::fprintf(stderr, "issue-tool pack: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

void AddPackOptions(CLI::App& command, int& exitCode) {
  auto options = std::make_shared<PackOptions>();
  command.add_option("input", options->input, "UTF-8 text, one article line per line (at most 80 characters)")
      ->required();
  command.add_option("output", options->output, "The article file to write")->required();
  command.callback([options, &exitCode] { exitCode = Pack(*options); });
}

const Command pack{"pack", "UTF-8 text to an article file (CWI-2, lines reversed and scrambled, CR LF)",
                   AddPackOptions};

}  // namespace

// issue-tool unpack IN [OUT]: an article file to UTF-8 text, one line per
// line, as the reader reads it.
#include <cstdio>
#include <memory>

#include "article_format.h"
#include "command.h"
#include "tool_files.h"

namespace {

struct UnpackOptions {
  std::string input;
  std::string output;
};

int Unpack(const UnpackOptions& options) {
  std::string error;
  const std::optional<std::string> bytes = ReadBinaryFile(options.input, error);
  if (!bytes) {
    std::fprintf(stderr, "issue-tool unpack: %s\n", error.c_str());
    return 2;
  }
  const std::string text = article_format::UnpackArticle(*bytes);
  if (options.output.empty() || options.output == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "issue-tool unpack: cannot write the standard output\n");
      return 2;
    }
    return 0;
  }
  if (!WriteBinaryFile(options.output, text, error)) {
    std::fprintf(stderr, "issue-tool unpack: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

void AddUnpackOptions(CLI::App& command, int& exitCode) {
  auto options = std::make_shared<UnpackOptions>();
  command.add_option("input", options->input, "The article file to read")->required();
  command.add_option("output", options->output, "The UTF-8 text to write (default: standard output)");
  command.callback([options, &exitCode] { exitCode = Unpack(*options); });
}

const Command unpack{"unpack", "Article file to UTF-8 text, as the reader shows it", AddUnpackOptions};

}  // namespace

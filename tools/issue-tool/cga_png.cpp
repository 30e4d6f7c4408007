// cga-png IN OUT.png: the two-colour picture file of an illustrated article
// as a 640 x 500 PNG, lit pixels white and dark ones black, as the picture
// page shows them. The page reads the first 40,000 bytes; a shorter file
// leaves the rest dark, as the picture buffer is at start.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cga_file.h"
#include "command.h"
#include "messages.h"
#include "png_io/png_io.h"
#include "tool_files.h"

namespace {

int Convert(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::string error;
  const std::optional<std::string> read = ReadBinaryFile(input, error);
  if (!read) {
    PrintMessage(stderr, "issue-tool cga-png: %s\n", error.c_str());
    return 1;
  }
  const std::string& file = *read;
  if (file.size() < static_cast<std::size_t>(kPictureBytes))
    PrintMessage(stderr, "issue-tool cga-png: %s has %zu bytes, not 40000: the rest shows dark\n", input.c_str(),
                 file.size());
  if (file.size() > static_cast<std::size_t>(kPictureBytes))
    PrintMessage(stderr, "issue-tool cga-png: %s has %zu bytes: those after 40000 are never read\n", input.c_str(),
                 file.size());
  const std::vector<std::uint8_t> pixels = CgaPixels(file);
  if (!pngio::WriteFile(output, {kCgaWidth, kCgaLines, pngio::Layout::Grey, pixels, {}}, pngio::Creation::Replace,
                        error)) {
    PrintMessage(stderr, "issue-tool cga-png: cannot write %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

const Command cgaPng{"cga-png",
                     "the picture file of an illustrated article as a PNG",
                     {{"IN", "the picture file of an illustrated article, e.g. DAT/KEPES.K2"},
                      {"OUT.png", "the picture as a 640 x 500 black-and-white PNG"}},
                     Convert};

}  // namespace

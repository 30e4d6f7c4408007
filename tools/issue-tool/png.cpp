// issue-tool png IN.PCX OUT.png: a picture of the reader as an indexed PNG,
// decoded by the reader's own reading rules, with the file's palette: what
// the reader shows at full level, so that an editor sees the same picture.
#include <cstdio>
#include <fstream>

#include "command.h"
#include "messages.h"
#include "pcx_file.h"
#include "png_io/png_io.h"

namespace {

// Larger files are no pictures of the reader; they are refused rather than read.
constexpr std::streamoff kLongestFile = 64 << 20;

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() > kLongestFile) return false;
  // In one read: a character at a time costs more than the decoding.
  bytes.resize(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

int MakePng(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::vector<std::uint8_t> file;
  if (!ReadBytes(input, file)) {
    PrintMessage(stderr, "issue-tool png: cannot read %s\n", input.c_str());
    return 1;
  }
  const PcxPicture picture = DecodePcx(file);
  if (!picture.hasPalette)
    PrintMessage(stderr, "issue-tool png: %s has no palette: the reader shows it black\n", input.c_str());
  std::string error;
  const pngio::Image image{kScreenWidth, kScreenLines, pngio::Layout::Indexed, picture.pixels, picture.palette};
  if (!pngio::WriteFile(output, image, pngio::Creation::Replace, error)) {
    PrintMessage(stderr, "issue-tool png: cannot write %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

const Command pngCommand{"png",
                         "PCX picture to an indexed PNG, as the reader shows it",
                         {{"IN", "The PCX picture", Operand::Kind::Required, true}, {"OUT", "The PNG file to write"}},
                         MakePng};

}  // namespace

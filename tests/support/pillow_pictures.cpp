/*
 * Exchanges pictures with Pillow by running a helper command. Reading goes through Dump, which
 * splits the command's standard output into a four-byte size header, pixels and palette; writing
 * goes through Write, which hands the pixels over in a temporary file. A failure is both added to
 * the running test and returned, so the caller can stop.
 */
#include "support/pillow_pictures.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/command_run.h"

namespace testing_support {
namespace {

// The dump's header, then `pixelBytes` a pixel and `paletteBytes`.
std::optional<PillowPicture> Dump(const std::string& command, const std::filesystem::path& file, int pixelBytes,
                                  std::size_t paletteBytes) {
  const CommandRun run = RunPillow({command, file.string()});
  if (run.exitCode != 0) {
    ADD_FAILURE() << "Pillow cannot read " << file << ": " << run.err;
    return std::nullopt;
  }
  const std::string& bytes = run.out;
  PillowPicture picture;
  if (bytes.size() >= 4) {
    // Both sizes are 16-bit, low byte first: bytes 40 01 give 64 + 256 = 320. The casts keep bytes
    // from 0x80 up from turning negative.
    picture.width = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
    picture.height = static_cast<std::uint8_t>(bytes[2]) | static_cast<std::uint8_t>(bytes[3]) << 8;
  }
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height * pixelBytes;
  // A 320 by 200 indexed picture must give 4 + 64000 + 768 = 64772 bytes. Output shorter than the
  // header leaves the size at 0 by 0 and fails here too, before substr could start past its end.
  if (bytes.size() != 4 + pixels + paletteBytes) {
    ADD_FAILURE() << "Pillow's dump of " << file << " has " << bytes.size() << " bytes, not "
                  << 4 + pixels + paletteBytes;
    return std::nullopt;
  }
  picture.pixels = bytes.substr(4, pixels);
  picture.palette = bytes.substr(4 + pixels);
  return picture;
}

// Writes `raw` beside `out` for the helper, runs it, and removes it again.
bool Write(const std::vector<std::string>& arguments, const std::string& raw, const std::filesystem::path& out) {
  const std::filesystem::path rawFile = out.string() + ".raw";
  // The stream is a temporary, closed at the end of this statement, so the helper finds the
  // complete file.
  std::ofstream(rawFile, std::ios::binary) << raw;
  std::vector<std::string> words = arguments;
  words.push_back(rawFile.string());
  words.push_back(out.string());
  const CommandRun run = RunPillow(words);
  std::filesystem::remove(rawFile);
  if (run.exitCode != 0) ADD_FAILURE() << "Pillow cannot write " << out << ": " << run.err;
  return run.exitCode == 0;
}

}  // namespace

std::optional<PillowPicture> PillowIndexed(const std::filesystem::path& file) { return Dump("dump", file, 1, 768); }

std::optional<PillowPicture> PillowRgb(const std::filesystem::path& file) { return Dump("dump-rgb", file, 3, 0); }

bool PillowWritePcx(int width, int height, const std::string& indices, const std::string& palette,
                    const std::filesystem::path& out) {
  return Write({"write-pcx", std::to_string(width), std::to_string(height)}, indices + palette, out);
}

bool PillowWritePng(int width, int height, const std::string& rgba, const std::filesystem::path& out) {
  return Write({"write-png", std::to_string(width), std::to_string(height)}, rgba, out);
}

}  // namespace testing_support

// cga-png IN OUT.png: the two-colour picture file of an illustrated article
// as a 640 x 500 PNG, lit pixels white and dark ones black, as the picture
// page shows them. The page reads the first 40,000 bytes; a shorter file
// leaves the rest dark, as the picture buffer is at start.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "command.h"
#include "messages.h"
#include "tool_files.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 500;
constexpr std::size_t kLineBytes = kWidth / 8;
constexpr std::size_t kPictureBytes = kLineBytes * kHeight;

std::vector<std::uint8_t> Pixels(const std::string& file) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
  const std::size_t bytes = std::min(file.size(), kPictureBytes);
  for (std::size_t i = 0; i < bytes * 8; ++i)
    if (static_cast<std::uint8_t>(file[i / 8]) & (0x80 >> (i % 8))) pixels[i] = 255;
  return pixels;
}

// Writes beside `path` and renames over it, so that a failed write never
// leaves a half-written file in its place.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& pixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_GRAY;
  const std::string temporary = path + ".part";
  if (!png_image_write_to_file(&image, temporary.c_str(), 0, pixels.data(), 0, nullptr)) {
    error = image.message;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code failure;
  std::filesystem::rename(temporary, path, failure);
  if (failure) {
    std::filesystem::remove(temporary, failure);
    error = failure.message();
    return false;
  }
  return true;
}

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
  if (file.size() < kPictureBytes)
    PrintMessage(stderr, "issue-tool cga-png: %s has %zu bytes, not 40000: the rest shows dark\n", input.c_str(),
                 file.size());
  if (file.size() > kPictureBytes)
    PrintMessage(stderr, "issue-tool cga-png: %s has %zu bytes: those after 40000 are never read\n", input.c_str(),
                 file.size());
  if (!WritePng(output, Pixels(file), error)) {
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

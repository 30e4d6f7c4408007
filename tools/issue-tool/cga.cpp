// cga IN.png OUT: any picture as the 40,000-byte two-colour picture file of
// an illustrated article. The picture is stretched to 640 x 500 by area
// averaging and dithered to lit and dark pixels with Floyd-Steinberg error
// diffusion, both in linear light, so that the dots average to the tone of
// the original. Transparent parts count as dark, the screen's background.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cga_file.h"
#include "command.h"
#include "messages.h"
#include "picture_conversion.h"
#include "png_io/png_io.h"
#include "tool_files.h"

namespace {

constexpr int kWidth = kCgaWidth;
constexpr int kHeight = kCgaLines;
constexpr int kLineBytes = kPictureLineBytes;

struct Luminance {
  int width = 0;
  int height = 0;
  std::vector<float> values;  // linear light, 0 (dark) to 1 (lit), row after row
  float At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The linear light of an 8-bit sRGB value, by the sRGB transfer curve.
float LinearLight(int srgb) {
  const double value = srgb / 255.0;
  return static_cast<float>(value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
}

bool DecodeLuminance(std::string_view png, Luminance& picture, std::string& error) {
  // 8-bit sRGB grey and alpha; libpng turns colours into grey in linear light.
  pngio::Picture image;
  if (!pngio::Decode(png, pngio::Layout::GreyAlpha, image, error)) return false;
  const std::vector<std::uint8_t>& samples = image.pixels;
  float linear[256];
  for (int value = 0; value < 256; ++value) linear[value] = LinearLight(value);
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.values.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // Composited on black: the alpha scales the light.
  for (std::size_t i = 0; i < picture.values.size(); ++i)
    picture.values[i] = linear[samples[2 * i]] * (samples[2 * i + 1] / 255.0f);
  return true;
}

// The input pixels under each output pixel along one axis, with the share
// of the output pixel that each covers.
struct Tap {
  int index;
  float weight;
};

std::vector<std::vector<Tap>> AreaTaps(int inputSize, int outputSize) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outputSize));
  const double scale = static_cast<double>(inputSize) / outputSize;
  for (int out = 0; out < outputSize; ++out) {
    const double start = out * scale;
    const double end = (out + 1) * scale;
    for (int in = static_cast<int>(std::floor(start)); in < inputSize && in < end; ++in) {
      const double covered = std::min<double>(end, in + 1) - std::max<double>(start, in);
      if (covered > 0) taps[static_cast<std::size_t>(out)].push_back({in, static_cast<float>(covered / scale)});
    }
  }
  return taps;
}

// Area averaging, one axis after the other.
Luminance Resize(const Luminance& input, int width, int height) {
  const auto columns = AreaTaps(input.width, width);
  const auto rows = AreaTaps(input.height, height);
  Luminance across{width, input.height, std::vector<float>(static_cast<std::size_t>(width) * input.height)};
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (const Tap& tap : columns[static_cast<std::size_t>(x)]) sum += tap.weight * input.At(tap.index, y);
      across.values[static_cast<std::size_t>(y) * width + x] = sum;
    }
  Luminance output{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (const Tap& tap : rows[static_cast<std::size_t>(y)]) sum += tap.weight * across.At(x, tap.index);
      output.values[static_cast<std::size_t>(y) * width + x] = sum;
    }
  return output;
}

// Floyd-Steinberg error diffusion, serpentine (every other line runs right
// to left), into the picture file's layout: 80 bytes a line, the most
// significant bit the leftmost pixel, a set bit lit.
std::string DitherToPictureFile(Luminance picture) {
  std::string file(static_cast<std::size_t>(kLineBytes) * kHeight, '\0');
  auto spread = [&](int x, int y, float error) {
    if (x >= 0 && x < kWidth && y < kHeight) picture.values[static_cast<std::size_t>(y) * kWidth + x] += error;
  };
  for (int y = 0; y < kHeight; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    for (int i = 0; i < kWidth; ++i) {
      const int x = leftToRight ? i : kWidth - 1 - i;
      const float value = picture.At(x, y);
      const bool lit = value >= 0.5f;
      const float error = value - (lit ? 1.0f : 0.0f);
      if (lit) file[static_cast<std::size_t>(y) * kLineBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
      spread(x + step, y, error * 7 / 16);
      spread(x - step, y + 1, error * 3 / 16);
      spread(x, y + 1, error * 5 / 16);
      spread(x + step, y + 1, error * 1 / 16);
    }
  }
  return file;
}

int Convert(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::string error;
  const std::optional<std::string> png = ReadBinaryFile(input, error);
  std::optional<std::string> file;
  if (png) file = CgaOfPng(*png, error);
  if (!file) {
    PrintMessage(stderr, "issue-tool cga: cannot read %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  if (!WriteBinaryFile(output, *file, error)) {
    PrintMessage(stderr, "issue-tool cga: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

const Command cga{"cga",
                  "PNG picture to the two-colour picture file of an illustrated article",
                  {{"IN.png", "the picture: any PNG, stretched to 640 x 500"},
                   {"OUT", "the 40,000-byte picture file, e.g. DAT/KEPES.K2"}},
                  Convert,
                  {},
                  "The picture is stretched to 640 x 500 by area averaging and dithered to two colours "
                  "(Floyd-Steinberg, in linear light). The page shows it 200 lines at a time on CGA's "
                  "640 x 200, whose pixels are 2.4 times as tall as wide; lines 450 to 499 are never shown."};

}  // namespace

std::optional<std::string> CgaOfPng(std::string_view png, std::string& error) {
  Luminance picture;
  if (!DecodeLuminance(png, picture, error)) return std::nullopt;
  return DitherToPictureFile(Resize(picture, kWidth, kHeight));
}

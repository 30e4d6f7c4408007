// issue-tool pcx IN.png OUT.PCX [--fit|--crop]: an ordinary picture as a
// picture of the reader. It is scaled to 320 x 200 (fitted whole with black
// borders, or filling the screen with the overhang cropped), laid on black
// where it is transparent, and quantised to 256 colours by libimagequant
// at the DAC's 6 bits per component.
#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "command.h"
#include "messages.h"
#include "pcx_file.h"
#include "picture_conversion.h"
#include "png_io/png_io.h"
#include "tool_files.h"

namespace {

// Converts a PNG to the screen-sized PCX picture. PcxOfPng does the work in memory: it decodes to
// RGBA, Scale resamples that to an opaque screen by calling AverageArea for each pixel the picture
// touches, Quantise reduces the screen to palette indices, and EncodePcx makes the bytes. MakePcx
// puts file reading, writing and messages around it. A Rect is measured in source pixels and may
// have fractional edges or reach outside the picture.
struct Rect {
  double x, y, width, height;
};

// The mean colour of the source area `from`, weighted by how much of each
// pixel it covers, with transparent parts taken as black.
void AverageArea(const pngio::Picture& image, const Rect& from, std::uint8_t* rgba) {
  double sum[3] = {0, 0, 0};
  double weight = 0;
  // At the picture's edge an area can start at a negative coordinate, and converting a negative
  // double to an unsigned integer is undefined, hence the clamp before the cast.
  const auto firstRow = static_cast<std::uint32_t>(std::max(0.0, std::floor(from.y)));
  const auto firstColumn = static_cast<std::uint32_t>(std::max(0.0, std::floor(from.x)));
  for (std::uint32_t y = firstRow; y < image.height && y < from.y + from.height; ++y) {
    // The share of this row inside the area: for y from 1.6 to 3.2, rows 1, 2 and 3 weigh 0.4, 1
    // and 0.2.
    const double rowWeight = std::min<double>(y + 1, from.y + from.height) - std::max<double>(y, from.y);
    for (std::uint32_t x = firstColumn; x < image.width && x < from.x + from.width; ++x) {
      const double w = rowWeight * (std::min<double>(x + 1, from.x + from.width) - std::max<double>(x, from.x));
      const std::uint8_t* pixel = &image.pixels[(std::size_t{y} * image.width + x) * 4];
      // Alpha scales the colour but not the weight, so white at alpha 128 averages to 128 grey.
      for (int c = 0; c < 3; ++c) sum[c] += w * pixel[c] * pixel[3] / 255.0;
      weight += w;
    }
  }
  // Only the part inside the picture was weighed, so a border does not darken the picture's edge
  // pixels.
  for (int c = 0; c < 3; ++c)
    rgba[c] = static_cast<std::uint8_t>(weight > 0 ? std::lround(std::clamp(sum[c] / weight, 0.0, 255.0)) : 0);
  rgba[3] = 255;
}

// The 320 x 200 screen: `crop` fills it and cuts what overhangs, else the
// whole picture fits in it, centred on black.
std::vector<std::uint8_t> Scale(const pngio::Picture& image, bool crop) {
  const double scaleX = double{kScreenWidth} / image.width;
  const double scaleY = double{kScreenLines} / image.height;
  // For 640 x 480 the scales are 0.5 and 0.4167: cropping takes 0.5 and gets 320 x 240, fitting
  // takes 0.4167 and gets 266.7 x 200.
  const double scale = crop ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
  const double shownWidth = image.width * scale;
  const double shownHeight = image.height * scale;
  // Negative when the picture overhangs: the cropped 640 x 480 has top = -20, losing 20 screen
  // lines above and below.
  const double left = (kScreenWidth - shownWidth) / 2;
  const double top = (kScreenLines - shownHeight) / 2;
  std::vector<std::uint8_t> screen(std::size_t{kScreenWidth} * kScreenLines * 4, 0);
  for (std::uint32_t y = 0; y < kScreenLines; ++y) {
    for (std::uint32_t x = 0; x < kScreenWidth; ++x) {
      std::uint8_t* out = &screen[(std::size_t{y} * kScreenWidth + x) * 4];
      // Set before the skip below, so that border pixels are opaque black.
      out[3] = 255;
      const Rect area{(x - left) / scale, (y - top) / scale, 1 / scale, 1 / scale};
      if (area.x + area.width <= 0 || area.y + area.height <= 0 || area.x >= image.width || area.y >= image.height)
        continue;
      AverageArea(image, area, out);
    }
  }
  return screen;
}

bool Quantise(std::vector<std::uint8_t>& screen, PcxPicture& picture, std::string& error) {
  liq_attr* attributes = liq_attr_create();
  liq_set_max_colors(attributes, 256);
  liq_set_min_posterization(attributes, 2);  // the DAC keeps 6 of the 8 bits
  // The image refers to the pixels of `screen` without copying them, so the vector must stay alive
  // and unresized until liq_image_destroy. Gamma 0 selects the library's default.
  liq_image* image = liq_image_create_rgba(attributes, screen.data(), kScreenWidth, kScreenLines, 0);
  liq_result* result = nullptr;
  // `result` stays null when quantising fails, which the cleanup relies on.
  bool done = image != nullptr && liq_image_quantize(image, attributes, &result) == LIQ_OK;
  if (done) {
    liq_set_dithering_level(result, 1.0f);
    done = liq_write_remapped_image(result, image, picture.pixels.data(), picture.pixels.size()) == LIQ_OK;
  }
  if (done) {
    // Read after remapping, which can still adjust the palette. It belongs to `result`, so the
    // entries are copied out before that is destroyed.
    const liq_palette* palette = liq_get_palette(result);
    // With fewer than 256 colours the remaining entries keep the zeros PcxPicture starts with.
    for (unsigned entry = 0; entry < palette->count && entry < 256; ++entry) {
      picture.palette[entry * 3] = palette->entries[entry].r;
      picture.palette[entry * 3 + 1] = palette->entries[entry].g;
      picture.palette[entry * 3 + 2] = palette->entries[entry].b;
    }
    picture.hasPalette = true;
  } else {
    error = "the colours could not be quantised";
  }
  if (result != nullptr) liq_result_destroy(result);
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attributes);
  return done;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that shows up only then still reaches the state
  // tested below.
  out.close();
  return static_cast<bool>(out);
}

int MakePcx(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::string error;
  const std::optional<std::string> png = ReadBinaryFile(input, error);
  if (!png) {
    PrintMessage(stderr, "issue-tool pcx: %s\n", error.c_str());
    return 1;
  }
  // Only --crop is looked up; --fit names what happens without it.
  const std::optional<std::vector<std::uint8_t>> pcx = PcxOfPng(*png, invocation.Has("--crop"), error);
  if (!pcx) {
    PrintMessage(stderr, "issue-tool pcx: cannot read %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  if (!WriteBytes(output, *pcx)) {
    PrintMessage(stderr, "issue-tool pcx: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

const Command pcxCommand{
    "pcx",
    "PNG picture to a 320 x 200 PCX picture with 256 colours",
    {{"IN", "The picture, a PNG file", Operand::Kind::Required, true}, {"OUT", "The PCX file to write"}},
    MakePcx,
    {{"--fit", "Scale the whole picture into 320 x 200, with black borders (default)", ""},
     {"--crop", "Scale the picture to fill 320 x 200 and cut what overhangs", "--fit"}}};

}  // namespace

// `error` comes from whichever step failed, decoding or quantising.
std::optional<std::vector<std::uint8_t>> PcxOfPng(std::string_view png, bool crop, std::string& error) {
  pngio::Picture image;
  if (!pngio::Decode(png, pngio::Layout::Rgba, image, error)) return std::nullopt;
  std::vector<std::uint8_t> screen = Scale(image, crop);
  PcxPicture picture;
  if (!Quantise(screen, picture, error)) return std::nullopt;
  return EncodePcx(picture);
}

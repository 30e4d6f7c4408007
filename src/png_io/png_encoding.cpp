// Encoding with libpng's full interface, which the simplified one lacks the
// compression settings of; decoding with the simplified one, which converts
// any PNG into the layout asked for.
#include <png.h>
#include <zlib.h>

#include <csetjmp>

#include "png_io/png_io.h"

namespace pngio {
namespace {

// libpng reports an error by calling this, which must not return.
[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // Lands at the setjmp in WriteRows, which then returns false; the message is already in Encode's
  // error string.
  png_longjmp(png, 1);
}

// Warnings are dropped, so the error string stays empty when an encoding succeeds.
void Ignore(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed instead of a null pointer, for which libpng would use its own flush and take the string
// for a FILE.
void NoFlush(png_structp) {}

int ColourType(Layout layout) {
  switch (layout) {
    case Layout::Grey:
      return PNG_COLOR_TYPE_GRAY;
    case Layout::GreyAlpha:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case Layout::Rgb:
      return PNG_COLOR_TYPE_RGB;
    case Layout::Rgba:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    case Layout::Indexed:
      return PNG_COLOR_TYPE_PALETTE;
  }
  return PNG_COLOR_TYPE_RGB_ALPHA;
}

png_uint_32 SimplifiedFormat(Layout layout) {
  switch (layout) {
    case Layout::Grey:
      return PNG_FORMAT_GRAY;
    case Layout::GreyAlpha:
      return PNG_FORMAT_GA;
    case Layout::Rgb:
      return PNG_FORMAT_RGB;
    // Indexed never gets this far, as FinishRead turns it away first.
    case Layout::Rgba:
    case Layout::Indexed:
      break;
  }
  return PNG_FORMAT_RGBA;
}

std::string SizeProblem(const Image& image) {
  // Widened before multiplying, so the product is not cut to 32 bits: 320x200 in Rgb needs 192000
  // bytes. Surplus pixel bytes are accepted and ignored.
  const std::size_t needed = std::size_t{image.width} * image.height * BytesPerPixel(image.layout);
  if (image.width == 0 || image.height == 0) return "a PNG picture needs at least one pixel";
  if (image.pixels.size() < needed)
    return "the picture has " + std::to_string(image.pixels.size()) + " bytes of pixels, not " + std::to_string(needed);
  if (image.layout == Layout::Indexed &&
      (image.palette.empty() || image.palette.size() % 3 != 0 || image.palette.size() > 3 * 256))
    return "an indexed picture needs 1 to 256 RGB palette entries";
  return {};
}

// The rows written between setjmp and libpng's return; nothing with a
// destructor lives in this frame after setjmp.
bool WriteRows(png_structp png, png_infop info, const Image& image, Compression compression, png_bytepp rows,
               png_colorp palette, std::string& out) {
  // Returns 0 at first and nonzero when Fail jumps back. The rows, palette and output belong to
  // Encode, so their destructors still run normally after a jump.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, 8, ColourType(image.layout), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.layout == Layout::Indexed) png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size() / 3));
  if (compression == Compression::Quick) png_set_compression_level(png, 2);
  if (compression == Compression::Runs) {
    png_set_filter(png, 0, PNG_FILTER_NONE);
    // Only the strategy changes here; the compression level stays at the default.
    png_set_compression_strategy(png, Z_RLE);
  }
  if (compression == Compression::Fast) {
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
  }
  // Stores the pointers without copying pixels, so the rows must outlive the next call, which
  // writes header, palette, rows and end in one go. Every setting has to come before it.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::size_t BytesPerPixel(Layout layout) {
  switch (layout) {
    case Layout::Grey:
    case Layout::Indexed:
      return 1;
    case Layout::GreyAlpha:
      return 2;
    case Layout::Rgb:
      return 3;
    case Layout::Rgba:
      return 4;
  }
  return 4;
}

std::optional<std::string> Encode(const Image& image, std::string& error, Compression compression) {
  error = SizeProblem(image);
  if (!error.empty()) return std::nullopt;
  std::vector<png_bytep> rows(image.height);
  const std::size_t stride = std::size_t{image.width} * BytesPerPixel(image.layout);
  // Rows are packed: at 320 pixels of Rgb the stride is 960, and row 2 starts at byte 1920.
  for (std::size_t row = 0; row < rows.size(); ++row)
    rows[row] = const_cast<png_bytep>(image.pixels.data() + row * stride);  // libpng only reads them
  std::vector<png_color> palette(image.palette.size() / 3);
  for (std::size_t entry = 0; entry < palette.size(); ++entry)
    palette[entry] = {image.palette[entry * 3], image.palette[entry * 3 + 1], image.palette[entry * 3 + 2]};
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Fail, Ignore);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    // Also reached with a null `png`, which libpng accepts here. The error text is set afterwards,
    // replacing whatever Fail may have left.
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory for libpng";
    return std::nullopt;
  }
  const bool written = WriteRows(png, info, image, compression, rows.data(), palette.data(), out);
  png_destroy_write_struct(&png, &info);
  // After a failure `out` may hold the first part of a file, so it is discarded.
  if (!written) return std::nullopt;
  return out;
}

namespace {

// The reading once libpng has the header; frees what begin allocated.
bool FinishRead(png_image& png, Layout layout, Picture& picture, std::string& error) {
  // Refused only after the header was read, so libpng's reading state has to be freed here.
  if (layout == Layout::Indexed) {
    error = "PNG pictures are read as grey or colour samples, not as palette indices";
    png_image_free(&png);
    return false;
  }
  png.format = SimplifiedFormat(layout);
  picture.width = png.width;
  picture.height = png.height;
  picture.layout = layout;
  // PNG_IMAGE_SIZE depends on the format set above: 2x2 pixels take 16 bytes as Rgba, 4 as Grey.
  // The zeros matter too: with no background given, libpng blends transparent pixels onto what the
  // buffer holds, here black, when the layout has no alpha.
  picture.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  // A stride of 0 means rows without padding. On failure `picture` already has its new size and
  // perhaps some rows, so callers must go by the result.
  if (png_image_finish_read(&png, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

bool Decode(std::string_view bytes, Layout layout, Picture& picture, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Reads only the header; libpng keeps pointing into `bytes`, which must stay alive until
  // FinishRead returns.
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    error = png.message;
    return false;
  }
  return FinishRead(png, layout, picture, error);
}

bool ReadFile(const std::string& path, Layout layout, Picture& picture, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // On success the file stays open until FinishRead completes the reading or frees the image.
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  return FinishRead(png, layout, picture, error);
}

}  // namespace pngio

#include "hosts/terminal/terminal_pictures_png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <vector>

namespace hosts {
namespace {

// Kitty takes the payload in chunks of at most 4096 base64 bytes.
constexpr std::size_t kKittyChunk = 4096;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

std::string Move(const PicturePlace& place) {
  return "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H";
}

}  // namespace

std::string EncodePng(const render::IndexedFrame& frame) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 256> palette{};
  for (std::size_t entry = 0; entry < 256; ++entry)
    palette[entry] = {frame.palette[entry].red, frame.palette[entry].green, frame.palette[entry].blue};
  png_set_PLTE(png, info, palette.data(), 256);
  // Palette pictures of the PC compress well without filters, and fast.
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  for (int row = 0; row < frame.height; ++row)
    rows[static_cast<std::size_t>(row)] =
        const_cast<png_bytep>(frame.indices.data() + static_cast<std::ptrdiff_t>(row) * frame.width);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[value >> 18];
    out += kDigits[(value >> 12) & 63];
    out += kDigits[(value >> 6) & 63];
    out += kDigits[value & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned value =
        static_cast<unsigned char>(bytes[i]) << 16 | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    out += kDigits[value >> 18];
    out += kDigits[(value >> 12) & 63];
    out += two ? kDigits[(value >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KittyImage(const std::string& png, const PicturePlace& place, int id, int previousId) {
  const std::string payload = Base64(png);
  // The new image is put before the last is deleted: a terminal that drops
  // an image before the next is shown (as kitty does for the same id) would
  // show nothing in between. C=1 leaves the cursor where it is, q=2 asks
  // for no reply.
  std::string out = Move(place);
  for (std::size_t start = 0; start < payload.size() || start == 0; start += kKittyChunk) {
    const bool more = start + kKittyChunk < payload.size();
    out += "\x1b_G";
    if (start == 0)
      out += "a=T,f=100,t=d,i=" + std::to_string(id) + ",p=1,q=2,C=1,c=" + std::to_string(place.columns) +
             ",r=" + std::to_string(place.rows) + ",";
    out += more ? "m=1;" : "m=0;";
    out += payload.substr(start, kKittyChunk);
    out += "\x1b\\";
    if (payload.empty()) break;
  }
  if (previousId != 0 && previousId != id) out += "\x1b_Ga=d,d=I,i=" + std::to_string(previousId) + ",q=2\x1b\\";
  return out;
}

std::string TmuxPassthrough(const std::string& bytes) {
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t start = bytes.find("\x1b_G", at);
    const std::size_t end = start == std::string::npos ? std::string::npos : bytes.find("\x1b\\", start);
    if (end == std::string::npos) {
      out.append(bytes, at, std::string::npos);
      break;
    }
    out.append(bytes, at, start - at);
    out += "\x1bPtmux;";
    for (std::size_t i = start; i < end + 2; ++i) {
      if (bytes[i] == '\x1b') out += '\x1b';
      out += bytes[i];
    }
    out += "\x1b\\";
    at = end + 2;
  }
  return out;
}

std::string KittyClear() { return "\x1b_Ga=d,q=2\x1b\\"; }

std::string ItermImage(const std::string& png, const PicturePlace& place) {
  return Move(place) + "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(place.columns) + ";height=" + std::to_string(place.rows) +
         ";preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace hosts

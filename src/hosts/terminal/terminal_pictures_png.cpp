/*
 * Turns a palette frame into a PNG and wraps it in the escape sequences by which a terminal shows
 * or deletes images. EncodePng yields the bytes that KittyImage and ItermImage take; both start
 * with a cursor move to the place's top-left cell and carry the bytes through Base64.
 * TmuxPassthrough runs last, on finished output. No state is kept between calls, so the image ids
 * come from the caller.
 */
#include "hosts/terminal/terminal_pictures_png.h"

#include <array>

#include "png_io/png_io.h"

namespace hosts {
namespace {

// Kitty takes the payload in chunks of at most 4096 base64 bytes.
constexpr std::size_t kKittyChunk = 4096;

// Places count cells from 0 and the terminal from 1: top 0, left 5 gives "1;6H".
std::string Move(const PicturePlace& place) {
  return "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H";
}

}  // namespace

// Palette pictures of the PC compress well without filters, and fast.
std::string EncodePng(const render::IndexedFrame& frame) {
  std::array<std::uint8_t, 3 * 256> palette{};
  for (std::size_t entry = 0; entry < 256; ++entry) {
    palette[entry * 3] = frame.palette[entry].red;
    palette[entry * 3 + 1] = frame.palette[entry].green;
    palette[entry * 3 + 2] = frame.palette[entry].blue;
  }
  const pngio::Image image{static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height),
                           pngio::Layout::Indexed, frame.indices, palette};
  std::string error;
  // A failed encoding comes back as an empty string, and its message is dropped.
  return pngio::Encode(image, error, pngio::Compression::Fast).value_or(std::string());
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
  // One or two bytes are left, padded with '=' to four digits: the single byte "M" (77) gives
  // digits 19 and 16, so "TQ==".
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
  // `start == 0` lets an empty payload through once, so a command is still sent. A payload of 5000
  // goes out as 4096 with m=1, then 904 with m=0; one of exactly 4096 is a single chunk with m=0.
  for (std::size_t start = 0; start < payload.size() || start == 0; start += kKittyChunk) {
    const bool more = start + kKittyChunk < payload.size();
    out += "\x1b_G";
    // The image's keys go with the first chunk alone; later chunks carry just `m` and their data.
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
    // A command without its end is copied unwrapped, with all that follows it.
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
  // `size` counts the PNG's bytes before base64, and width and height without a unit are cells.
  return Move(place) + "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(place.columns) + ";height=" + std::to_string(place.rows) +
         ";preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace hosts

#include "hosts/terminal/terminal_charset.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "code_page/cwi2.h"

namespace hosts {
namespace {

// Row r holds the stand-ins of codes r*16 .. r*16+15, laid out as the code
// page chart: what a terminal shows for a glyph it has no other way to draw.
constexpr const char* kAsciiChart[16] = {
    /* 0x */ " oo++++o#o#oodd*",
    /* 1x */ "><|!PS_|^v><L-^v",
    /* 2x */ " !\"#$%&'()*+,-./",
    /* 3x */ "0123456789:;<=>?",
    /* 4x */ "@ABCDEFGHIJKLMNO",
    /* 5x */ "PQRSTUVWXYZ[\\]^_",
    /* 6x */ "`abcdefghijklmno",
    /* 7x */ "pqrstuvwxyz{|}~^",
    /* 8x */ "CueaaaaceeeiiIAA",
    /* 9x */ "EaAooOuUUOUcLYPf",
    /* Ax */ "aiounNaO?--42!<>",
    /* Bx */ ".:#|++++++|+++++",
    /* Cx */ "++++-++++++++=++",
    /* Dx */ "+++++++++++#####",
    /* Ex */ "aBGpSsmtFTOd8oeU",
    /* Fx */ "=+><()/~o..vn2# ",
};

// The VT100 line drawing characters (acsc's names) that stand for the box,
// shade and block glyphs and a few signs; a blank where there is none.
//   ` diamond  a checker board  f degree  g plus/minus  j k l m corners
//   n cross  q horizontal  t u v w tees  x vertical  y z less/greater-equal
//   { pi  } pound  ~ bullet  + , - . arrows right, left, up, down  0 block
constexpr const char* kLineDrawingChart[16] = {
    /* 0x */ "    `  ~        ",
    /* 1x */ "+,      -.+,  -.",
    /* 2x */ "                ",
    /* 3x */ "                ",
    /* 4x */ "                ",
    /* 5x */ "                ",
    /* 6x */ "                ",
    /* 7x */ "                ",
    /* 8x */ "                ",
    /* 9x */ "            }   ",
    /* Ax */ "                ",
    /* Bx */ "aaaxuuukkuxkjjjk",
    /* Cx */ "mvwtqnttmlvwtqnv",
    /* Dx */ "vwwmmllnnjl0    ",
    /* Ex */ "   {            ",
    /* Fx */ " gzy    f~~     ",
};

// What an 8-bit terminal may be sent as a character: printable ASCII and
// the upper half without its C1 controls (80h-9Fh would act as controls).
bool PrintableByte(unsigned char byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

// `utf8` in `codeset`, when it is there exactly: converted without loss and
// back to the same characters, and no control byte among the bytes.
std::optional<std::string> Convert(iconv_t to, iconv_t back, std::string_view utf8) {
  auto run = [](iconv_t cd, std::string_view in) -> std::optional<std::string> {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string input(in);
    char* inPointer = input.data();
    std::size_t inLeft = input.size();
    std::string output(16 + input.size() * 4, '\0');
    char* outPointer = output.data();
    std::size_t outLeft = output.size();
    if (iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
      return std::nullopt;
    if (iconv(cd, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
  };
  if (to == reinterpret_cast<iconv_t>(-1) || back == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const std::optional<std::string> bytes = run(to, utf8);
  if (!bytes || bytes->empty()) return std::nullopt;
  for (const char c : *bytes)
    if (!PrintableByte(static_cast<unsigned char>(c))) return std::nullopt;
  const std::optional<std::string> again = run(back, *bytes);
  if (!again || *again != utf8) return std::nullopt;
  return bytes;
}

// The terminal's characters for the line drawing names, from acsc's pairs.
std::array<char, 128> LineDrawingMap(std::string_view acsc) {
  std::array<char, 128> map{};
  for (std::size_t pair = 0; pair + 1 < acsc.size(); pair += 2) {
    const auto name = static_cast<unsigned char>(acsc[pair]);
    const auto shown = static_cast<unsigned char>(acsc[pair + 1]);
    if (name < 128 && PrintableByte(shown) && shown != ' ') map[name] = static_cast<char>(shown);
  }
  return map;
}

}  // namespace

bool IsUtf8Codeset(std::string_view codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

char AsciiStandIn(std::uint8_t code) { return kAsciiChart[code / 16][code % 16]; }

char LineDrawingStandIn(std::uint8_t code) {
  const char name = kLineDrawingChart[code / 16][code % 16];
  return name == ' ' ? '\0' : name;
}

TerminalCharset::TerminalCharset(std::string_view codeset, std::string_view acsc)
    : utf8_(IsUtf8Codeset(codeset)), codeset_(codeset) {
  if (utf8_) {
    for (int code = 0; code < 256; ++code)
      glyphs_[code].bytes = std::string(cwi2::GlyphUtf8(static_cast<std::uint8_t>(code)));
    return;
  }
  to_ = iconv_open(codeset_.c_str(), "UTF-8");
  back_ = iconv_open("UTF-8", codeset_.c_str());
  const std::array<char, 128> lineDrawing = LineDrawingMap(acsc);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    TerminalGlyph& glyph = glyphs_[code];
    if (const std::optional<std::string> bytes = Convert(to_, back_, cwi2::GlyphUtf8(c))) {
      glyph.bytes = *bytes;
    } else if (const char name = LineDrawingStandIn(c);
               name != '\0' && lineDrawing[static_cast<unsigned char>(name)] != '\0') {
      glyph.bytes = std::string(1, lineDrawing[static_cast<unsigned char>(name)]);
      glyph.alternate = true;
    } else {
      glyph.bytes = std::string(1, AsciiStandIn(c));
    }
  }
}

TerminalCharset::~TerminalCharset() {
  if (to_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_);
  if (back_ != reinterpret_cast<iconv_t>(-1)) iconv_close(back_);
}

std::optional<char32_t> TerminalCharset::CharacterOfByte(unsigned char byte) const {
  if (utf8_ || back_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  iconv(back_, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(byte);
  char* inPointer = &in;
  std::size_t inLeft = 1;
  std::array<char, 8> out{};
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  if (iconv(back_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
    return std::nullopt;
  const std::string_view utf8(out.data(), out.size() - outLeft);
  std::size_t position = 0;
  if (utf8.empty()) return std::nullopt;
  return cwi2::NextUtf8(utf8, position);
}

std::string TerminalCharset::Text(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  std::string out;
  for (std::size_t position = 0; position < utf8.size();) {
    const std::size_t start = position;
    const char32_t unicode = cwi2::NextUtf8(utf8, position);
    if (const std::optional<std::string> bytes = Convert(to_, back_, utf8.substr(start, position - start))) {
      out += *bytes;
    } else if (unicode == U'×') {
      out += 'x';
    } else if (const std::optional<std::uint8_t> code = cwi2::CodeOf(unicode)) {
      out += AsciiStandIn(*code);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace hosts

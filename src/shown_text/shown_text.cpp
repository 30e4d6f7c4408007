#include "shown_text/shown_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "code_page/cwi2.h"

namespace shown_text {
namespace {

bool IsUtf8(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return folded == "UTF8";
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Marks that change the order or the visibility of the text around them.
bool IsInvisibleMark(char32_t c) {
  return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
         c == 0xFEFF;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// A byte that an 8-bit terminal takes for a control.
bool IsControlByte(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte < 0xA0); }

// One open conversion from UTF-8 to a character set.
class Conversion {
 public:
  explicit Conversion(std::string_view codeset) : handle_(iconv_open(std::string(codeset).c_str(), "UTF-8")) {}
  ~Conversion() {
    if (Open()) iconv_close(handle_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  bool Open() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The character in the set, or "" when the set lacks it or would show it
  // as a control.
  std::string Convert(std::string_view utf8) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char output[16];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = output;
    std::size_t outLeft = sizeof output;
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return {};
    const std::string converted(output, static_cast<std::size_t>(out - output));
    for (const char byte : converted)
      if (IsControlByte(static_cast<unsigned char>(byte))) return {};
    return converted;
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::string Shown(std::string_view text, std::string_view codeset) {
  const bool utf8 = IsUtf8(codeset);
  Conversion conversion(utf8 ? "UTF-8" : codeset);
  // Stand-ins for what the set lacks ("..." for the ellipsis), where the C
  // library has one; its "?" for the rest is no use.
  Conversion standIn(utf8 ? "UTF-8" : std::string(codeset) + "//TRANSLIT");
  std::string out;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const char32_t c = cwi2::NextUtf8(text, position);
    const std::string_view source = text.substr(start, position - start);
    std::string reencoded;
    cwi2::AppendUtf8(reencoded, c);
    const bool invalid = reencoded != source || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF;
    if (invalid) {
      position = start + 1;
      AppendEscape(out, "\\x%02x", static_cast<unsigned char>(text[start]));
    } else if (IsControl(c)) {
      AppendEscape(out, "\\x%02x", static_cast<unsigned>(c));
    } else if (IsInvisibleMark(c)) {
      AppendEscape(out, "\\u%04x", static_cast<unsigned>(c));
    } else if (c < 0x80 || utf8) {
      out += source;
    } else {
      std::string converted = conversion.Open() ? conversion.Convert(source) : std::string();
      if (converted.empty() && standIn.Open()) converted = standIn.Convert(source);
      if (!converted.empty() && converted.find('?') == std::string::npos)
        out += converted;
      else
        AppendEscape(out, c > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(c));
    }
  }
  return out;
}

std::string LocaleCodeset() {
#ifdef __EMSCRIPTEN__
  return "UTF-8";  // the browser's console and node's streams take UTF-8
#else
  const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (environment == static_cast<locale_t>(0)) return "ANSI_X3.4-1968";  // an unknown locale is C's
  std::string codeset = nl_langinfo_l(CODESET, environment);
  freelocale(environment);
  return codeset;
#endif
}

std::string Shown(std::string_view text) {
  static const std::string codeset = LocaleCodeset();
  return Shown(text, codeset);
}

void PrintLine(std::FILE* stream, std::string_view line) {
  const std::string shown = Shown(line) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stream);
}

}  // namespace shown_text

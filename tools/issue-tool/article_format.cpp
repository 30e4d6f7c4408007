/*
 * Converts article text between UTF-8 and the stored, scrambled CWI-2 form. PackText splits the
 * text at LF, encodes each line while collecting its problems, then scrambles it; CheckText is the
 * same run with only the problems kept, so the two cannot disagree. UnpackArticle goes the other
 * way, through StoredLines and UnscrambleLine. TidyText is a separate step to run before packing,
 * since tabs and carriage returns count as problems there.
 */
#include "article_format.h"

#include <cstdio>
#include <optional>

#include "article/scramble_key.h"
#include "code_page/cwi2.h"

namespace article_format {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;
constexpr std::size_t kReadWidth = 255;

// The views point into `utf8`, which must outlive them. A final LF opens no further line: "a\n" is
// one line, "a\n\nb" three, and empty text none.
std::vector<std::string_view> SourceLines(std::string_view utf8) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    lines.push_back(utf8.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string CodePoint(char32_t unicode) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unicode));
  return text;
}

std::string Quoted(char32_t unicode) {
  std::string out = "'";
  cwi2::AppendUtf8(out, unicode);
  return out + "' (" + CodePoint(unicode) + ")";
}

// Expects one of the three refused codes; whatever is neither 10 nor 13 is named as 26.
const char* EndingName(std::uint8_t stored) {
  if (stored == kLineFeed) return "10 (line feed)";
  if (stored == kCarriageReturn) return "13 (carriage return, a line end)";
  return "26 (Ctrl-Z, the end of the file)";
}

// The problem of one decoded character, if any; its code otherwise.
std::optional<std::uint8_t> CodeOrProblem(char32_t unicode, std::string_view source, std::string& problem) {
  std::string reencoded;
  cwi2::AppendUtf8(reencoded, unicode);
  // Valid UTF-8 encodes back to the very bytes it came from, so a difference means a bad sequence.
  // This comes first because the later checks trust `unicode` to be what the text says.
  if (reencoded != source) {
    char text[64];
    std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02X", static_cast<unsigned char>(source[0]));
    problem = text;
    return std::nullopt;
  }
  if (unicode == U'\t') {
    problem = "tab: no CWI-2 text code (use spaces)";
    return std::nullopt;
  }
  if (unicode == U'\r') {
    problem = "carriage return: no CWI-2 text code (use LF line ends)";
    return std::nullopt;
  }
  if (unicode < 0x20 || unicode == 0x7F) {
    problem = "control character " + CodePoint(unicode) + ": no CWI-2 text code";
    return std::nullopt;
  }
  const std::optional<std::uint8_t> code = cwi2::CodeOf(unicode);
  if (!code) {
    problem = Quoted(unicode) + " has no CWI-2 code";
    return std::nullopt;
  }
  // The check is on the scrambled value, since that is what StoredLines searches for line and file
  // ends; an ordinary letter can turn into one of these codes.
  const auto stored = static_cast<std::uint8_t>(*code ^ ScrambleKey);
  if (stored == kLineFeed || stored == kCarriageReturn || stored == kCtrlZ) {
    problem = Quoted(unicode) + " would be stored as " + EndingName(stored);
    return std::nullopt;
  }
  return code;
}

// The CWI-2 bytes of one source line; its problems go to `problems`.
std::string EncodeLine(std::string_view line, std::size_t lineNumber, std::vector<Problem>& problems) {
  std::string plain;
  std::size_t column = 0;
  for (std::size_t position = 0; position < line.size();) {
    // NextUtf8 moves `position` past the character, so start to position are its source bytes.
    // Columns count characters: a two-byte letter is one column. A bad character is skipped and
    // the loop goes on, so one pass reports all problems of the line.
    const std::size_t start = position;
    const char32_t unicode = cwi2::NextUtf8(line, position);
    ++column;
    std::string problem;
    const std::optional<std::uint8_t> code = CodeOrProblem(unicode, line.substr(start, position - start), problem);
    if (code)
      plain += static_cast<char>(*code);
    else
      problems.push_back({lineNumber, column, problem});
  }
  if (column > kLineWidth)
    problems.push_back(
        {lineNumber, kLineWidth + 1, "line is " + std::to_string(column) + " characters long; at most 80 fit"});
  return plain;
}

}  // namespace

std::vector<Problem> CheckText(std::string_view utf8) { return PackText(utf8).problems; }

TidiedText TidyText(std::string_view utf8) {
  constexpr std::size_t kTabStop = 8;
  TidiedText tidied;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") {
    utf8.remove_prefix(3);
    tidied.notices.push_back("a UTF-8 byte order mark at the start, left out");
  }
  bool crLf = false;
  bool tabs = false;
  std::size_t column = 0;  // characters since the line's start
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Only the CR is dropped here; the LF is copied in the next round. A CR without LF stays in
    // the text, for PackText to report.
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      crLf = true;
      continue;
    }
    if (c == '\t') {
      tabs = true;
      // At column 3 this gives 5 blanks, at column 8 a full 8, so a tab is never less than one
      // blank.
      const std::size_t blanks = kTabStop - column % kTabStop;
      tidied.text.append(blanks, ' ');
      column += blanks;
      continue;
    }
    tidied.text += c;
    if (c == '\n')
      column = 0;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++column;
  }
  if (crLf) tidied.notices.push_back("CR LF line ends, read as LF");
  if (tabs) tidied.notices.push_back("tabs, expanded to the next multiple of 8 columns");
  return tidied;
}

PackResult PackText(std::string_view utf8) {
  PackResult result;
  const std::vector<std::string_view> lines = SourceLines(utf8);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    result.bytes += ScrambleLine(EncodeLine(lines[i], i + 1, result.problems));
    result.bytes += "\r\n";
  }
  if (!result.problems.empty()) result.bytes.clear();
  return result;
}

std::string UnpackArticle(std::string_view bytes) {
  std::string utf8;
  for (const std::string& stored : StoredLines(bytes)) {
    for (const char c : UnscrambleLine(stored)) utf8 += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
    utf8 += '\n';
  }
  return utf8;
}

std::string ScrambleLine(std::string_view plain) {
  std::string stored(plain.rbegin(), plain.rend());
  // XOR with the same key undoes itself, which is why UnscrambleLine can use the identical step.
  for (char& c : stored) c = static_cast<char>(c ^ ScrambleKey);
  return stored;
}

std::vector<std::string> StoredLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t position = 0;
  auto atEnd = [&] { return position >= bytes.size() || bytes[position] == kCtrlZ; };
  // The test comes after the body, so an empty file still gives one empty line, while a closing CR
  // LF adds none: "A\r\nB\r\n" is two lines.
  do {
    std::string line;
    while (!atEnd()) {
      const char c = bytes[position++];
      if (c == kCarriageReturn) {
        if (position < bytes.size() && bytes[position] == kLineFeed) ++position;
        break;
      }
      // Characters past the limit are still consumed up to the CR, so they do not spill into the
      // next line.
      if (line.size() < kReadWidth) line += c;
    }
    lines.push_back(std::move(line));
  } while (!atEnd());
  return lines;
}

std::string UnscrambleLine(std::string_view stored) {
  std::string plain;
  // The line's start is stored last, so of 100 stored bytes the first 20 are dropped.
  for (auto c = stored.rbegin(); c != stored.rend() && plain.size() < kLineWidth; ++c)
    plain += static_cast<char>(*c ^ ScrambleKey);
  return plain;
}

std::string FormatProblem(std::string_view file, const Problem& problem) {
  return std::string(file) + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
         problem.message;
}

}  // namespace article_format

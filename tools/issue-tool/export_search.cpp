#include "export_search.h"

#include <map>
#include <set>

#include "code_page/cwi2.h"
#include "text_folding.h"

namespace export_site {
namespace {

std::string Utf8(char32_t unicode) {
  std::string out;
  cwi2::AppendUtf8(out, unicode);
  return out;
}

// A JavaScript string literal of UTF-8 text.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// The menus from the main menu down to the page, under the title
// on a shelf (the menus' steps are the trail's links into an index).
std::string PathOf(const ExportRun& run, const SitePage& page) {
  std::string path = run.above.empty() ? "" : run.magazine + " \u203A ";
  for (const TrailStep& step : page.trail)
    if (step.href.find('#') != std::string::npos) path += step.title + " \u203A ";
  return path + page.title;
}

}  // namespace

std::string FoldingTable() {
  std::string table = "{";
  for (char32_t unicode = 1; unicode < 0x10000; ++unicode) {
    if (unicode >= 0xD800 && unicode < 0xE000) continue;
    const char32_t folded = text_folding::Fold(unicode);
    if (folded == unicode) continue;
    if (table.size() > 1) table += ",";
    table += Quoted(Utf8(unicode)) + ":" + Quoted(Utf8(folded));
  }
  return table + "}";
}

std::size_t WriteSearch(ExportRun& run, const std::vector<SitePage>& pages, const std::string& indexName) {
  // The folded characters of every text, numbered in order of appearance.
  std::map<char32_t, std::size_t> alphabet;
  std::u32string alphabetText;
  auto number = [&](std::uint8_t code) {
    const char32_t folded = text_folding::FoldCode(code);
    const auto [at, added] = alphabet.emplace(folded, alphabet.size());
    if (added) alphabetText += folded;
    return at->second;
  };
  for (const SitePage& page : pages)
    for (const std::string& line : page.lines)
      for (const char c : line) number(static_cast<std::uint8_t>(c));
  const std::size_t size = alphabet.size();
  std::string entries;
  // The pages' lines in scripts of about kChunkBytes each: few enough that
  // a search that needs them all loads them at once, and small enough that
  // one that needs a few pages loads little.
  constexpr std::size_t kChunkBytes = 32 * 1024;
  std::string chunk;
  std::string chunkName;
  int chunks = 0;
  auto closeChunk = [&] {
    if (!chunk.empty()) run.Write(chunkName, chunk);
    chunk.clear();
  };
  for (const SitePage& page : pages) {
    if (page.textPath.empty()) continue;
    // Bit k: the folded character k occurs. Then a table of 2^shift bits
    // for the pairs a b that occur within a line, each pair's bit found by
    // a multiplicative hash of a * size + b: four bits to a pair it holds,
    // so that about one pair in five it does not hold passes as present.
    std::set<std::uint32_t> pairs;
    for (const std::string& line : page.lines)
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        pairs.insert(static_cast<std::uint32_t>(number(static_cast<std::uint8_t>(line[i])) * size +
                                                number(static_cast<std::uint8_t>(line[i + 1]))));
    int shift = 6;
    while ((std::size_t{1} << shift) < 4 * pairs.size()) ++shift;
    std::vector<std::uint8_t> bits((size + (std::size_t{1} << shift) + 7) / 8, 0);
    auto set = [&bits](std::size_t bit) { bits[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8)); };
    for (const std::uint32_t pair : pairs) set(size + ((pair * 0x9E3779B1u) >> (32 - shift)));
    std::string lines;
    for (const std::string& line : page.lines) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        set(number(static_cast<std::uint8_t>(line[i])));
      }
      std::string utf8;
      for (const char c : line) utf8 += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
      lines += (lines.empty() ? "" : "\n") + utf8;
    }
    if (chunk.empty()) chunkName = run.OutputName("SEARCH-" + std::to_string(++chunks), ".js");
    // A page's lines as one string, a line feed after each but the last:
    // one literal to parse and one text to fold and search.
    chunk += "issueSearch.lines(" + Quoted(page.file) + ",\n" + Quoted(lines) + ");\n";
    entries += (entries.empty() ? "" : ",\n") + std::string("{url:") + Quoted(page.file) +
               ",lines:" + Quoted(chunkName) + ",path:" + Quoted(PathOf(run, page)) +
               ",shift:" + std::to_string(shift) + ",bits:\"" + Base64(bits) + "\"}";
    if (chunk.size() >= kChunkBytes) closeChunk();
  }
  closeChunk();
  std::string alphabetUtf8;
  for (const char32_t c : alphabetText) alphabetUtf8 += Utf8(c);
  const std::string index = "issueSearch.index({base:\"\",file:" + Quoted(indexName) +
                            ",title:" + Quoted(run.magazine) + ",\nfolding:" + FoldingTable() +
                            ",\nalphabet:" + Quoted(alphabetUtf8) + ",\npages:[\n" + entries + "]});\n";
  run.Write(indexName, index);
  return index.size();
}

}  // namespace export_site

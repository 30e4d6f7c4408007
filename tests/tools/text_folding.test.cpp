// The search folding of every CWI-2 code against an independent reference:
// Python's Unicode data (the first character of the canonical decomposition,
// in small letters).
#include "text_folding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "code_page/cwi2.h"

namespace {

// Writes the glyph of each code on its own line, lets Python fold the lines, and compares line by
// line, so the line's position is what ties an answer to its code.
TEST(TextFolding, EveryCodeFoldsAsUnicodeDecompositionSays) {
  const std::filesystem::path glyphs =
      std::filesystem::temp_directory_path() / ("fold-glyphs-" + std::to_string(getpid()));
  {
    // The block around the stream closes it, so the whole file is written before Python reads it.
    std::ofstream out(glyphs);
    for (int code = 0; code < 256; ++code) {
      std::string glyph;
      cwi2::AppendUtf8(glyph, cwi2::Glyph(static_cast<std::uint8_t>(code)));
      out << glyph << "\n";
    }
  }
  // Cutting only the last character drops the line end but keeps a glyph that is itself a space.
  // NFD splits Á into A and a combining accent; the first character in small letters is a.
  const std::string command =
      "python3 -c \"import sys, unicodedata\n"
      "for line in open(sys.argv[1], encoding='utf-8'):\n"
      "    glyph = line[:-1]\n"
      "    print(unicodedata.normalize('NFD', glyph)[0].lower())\" " +
      glyphs.string();
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  // A script that failed part way is caught here, before its output is compared.
  ASSERT_EQ(pclose(pipe), 0);
  std::filesystem::remove(glyphs);
  std::size_t position = 0;
  for (int code = 0; code < 256; ++code) {
    const std::size_t end = output.find('\n', position);
    ASSERT_NE(end, std::string::npos);
    // With false, Prepare decodes the text without folding it, so the reference stays Python's
    // own.
    const std::u32string expected = text_folding::Prepare(output.substr(position, end - position), false);
    position = end + 1;
    ASSERT_EQ(expected.size(), 1u) << code;
    // The lookup by code and the one by character must both agree with Python.
    EXPECT_EQ(text_folding::FoldCode(static_cast<std::uint8_t>(code)), expected[0]) << "code " << code;
    EXPECT_EQ(text_folding::Fold(cwi2::Glyph(static_cast<std::uint8_t>(code))), expected[0]) << "code " << code;
  }
}

// With true, capitals and accents both go while the space stays; with false the text comes back as
// it was.
TEST(TextFolding, PatternsFoldTheSameWay) {
  EXPECT_EQ(text_folding::Prepare("ŐRÖK Ágnes", true), U"orok agnes");
  EXPECT_EQ(text_folding::Prepare("ŐRÖK", false), U"ŐRÖK");
}

}  // namespace

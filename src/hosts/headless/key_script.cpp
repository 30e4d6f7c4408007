/*
 * Turns the key script into a list of steps in one pass from left to right, stopping at the first
 * error. ParseKeyScript gives quoted text to TypeText and other tokens to ParseToken, and both
 * append to the same list. Steps parsed before an error stay in it, so a caller must check the
 * error first.
 */
#include "hosts/headless/key_script.h"

#include <charconv>

#include "code_page/cwi2.h"
#include "hosts/common/bios_keys.h"

namespace hosts {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The name becomes part of a file name: a slash is refused, and so is a leading dot, which rules
// out "..".
bool ValidSnapshotName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool ParseByte(std::string_view digits, std::uint8_t& value) {
  unsigned parsed = 0;
  // The digits must fill the whole text: "12x" stops before its end, an empty text is an error,
  // and 256 parses but is over the limit. On failure `value` is untouched.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (error != std::errc{} || end != digits.data() + digits.size() || parsed > 255) return false;
  value = static_cast<std::uint8_t>(parsed);
  return true;
}

// Appends the keys that type `text`; false names the first character
// without a CWI-2 code.
bool TypeText(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const char32_t unicode = cwi2::NextUtf8(text, position);
    const std::optional<std::uint8_t> code = cwi2::CodeOf(unicode);
    // Quoted text cannot type control codes; code:N can.
    if (!code || *code < 32) {
      error = "character without a key in '" + std::string(text.substr(start, position - start)) + "'";
      return false;
    }
    steps.emplace_back(pc::KeyStroke{*code, 0});
  }
  return true;
}

bool ParseToken(std::string_view token, std::vector<ScriptStep>& steps, std::string& error) {
  if (const auto key = KeyByName(token)) {
    steps.emplace_back(*key);
    return true;
  }
  std::uint8_t value = 0;
  // A number out of range, as in code:300, matches no form and ends as an unknown token.
  if (token.starts_with("code:") && ParseByte(token.substr(5), value)) {
    steps.emplace_back(pc::KeyStroke{value, 0});
    return true;
  }
  if (token.starts_with("ext:") && ParseByte(token.substr(4), value)) {
    steps.emplace_back(pc::KeyStroke{0, value});
    return true;
  }
  if (token.starts_with("@") && ValidSnapshotName(token.substr(1))) {
    steps.emplace_back(SnapshotStep{std::string(token.substr(1))});
    return true;
  }
  error = "unknown key script token: " + std::string(token);
  return false;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view script) {
  KeyScript result;
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsSpace(script[i])) {
      ++i;
      continue;
    }
    // A quote opens text only where a token starts; in the middle of a token it is an ordinary
    // character. Text has no escape for the quote itself, and '' types nothing.
    if (script[i] == '\'') {
      const std::size_t close = script.find('\'', i + 1);
      if (close == std::string_view::npos) {
        result.error = "unclosed ' in the key script";
        return result;
      }
      if (!TypeText(script.substr(i + 1, close - i - 1), result.steps, result.error)) return result;
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && !IsSpace(script[end])) ++end;
    if (!ParseToken(script.substr(i, end - i), result.steps, result.error)) return result;
    i = end;
  }
  return result;
}

}  // namespace hosts

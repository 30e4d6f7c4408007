#include "hosts/common/bios_keys.h"

#include <array>

#include "code_page/cwi2.h"

namespace hosts {
namespace {

constexpr pc::KeyStroke Extended(std::uint8_t scan) { return {0, scan}; }

// clang-format off
//                                       name          character, scan code
constexpr std::array<NamedKey, 29> kKeys = {{
    {"Enter", {13, 0x1C}},         {"Esc", {27, 0x01}},           {"Space", {32, 0x39}},
    {"Tab", {9, 0x0F}},                {"Backspace", {8, 0x0E}},          {"Up", Extended(pc::kScanUp)},
    {"Down", Extended(pc::kScanDown)}, {"Left", Extended(pc::kScanLeft)}, {"Right", Extended(pc::kScanRight)},
    {"Home", Extended(pc::kScanHome)}, {"End", Extended(pc::kScanEnd)},   {"PgUp", Extended(pc::kScanPgUp)},
    {"PgDn", Extended(pc::kScanPgDn)}, {"Ins", Extended(pc::kScanIns)},   {"Del", Extended(pc::kScanDel)},
    {"F1", Extended(pc::kScanF1)},     {"F2", Extended(pc::kScanF2)},     {"F3", Extended(pc::kScanF3)},
    {"F4", Extended(pc::kScanF4)},     {"F5", Extended(pc::kScanF5)},     {"F6", Extended(pc::kScanF6)},
    {"F7", Extended(pc::kScanF7)},     {"F8", Extended(pc::kScanF8)},     {"F9", Extended(pc::kScanF9)},
    {"F10", Extended(pc::kScanF10)},   {"F11", Extended(pc::kScanF11)},   {"F12", Extended(pc::kScanF12)},
    {"ShiftTab", Extended(pc::kScanShiftTab)},
    // With the break check off the BIOS hands Ctrl-Break over as the pair (0, 0).
    {"CtrlBreak", {0, 0}},
}};

// Scan codes of the keys that type ASCII 32-127, unshifted or shifted, on
// the US keyboard: row r holds the codes of characters r*16+32 .. r*16+47.
constexpr std::uint8_t kAsciiScanCodes[6][16] = {
    /* 2x  !"#$%&'()*+,-./ */ {0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35},
    /* 3x 0123456789:;<=>? */ {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35},
    /* 4x @ABCDEFGHIJKLMNO */ {0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18},
    /* 5x PQRSTUVWXYZ[\]^_ */ {0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C},
    /* 6x `abcdefghijklmno */ {0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18},
    /* 7x pqrstuvwxyz{|}~  */ {0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E},
};
// clang-format on

// The scan code of the key that types ASCII character 32-127.
std::uint8_t AsciiScanCode(std::uint8_t code) { return kAsciiScanCodes[(code - 32) / 16][code % 16]; }

}  // namespace

pc::KeyStroke KeyOfCharacter(std::uint8_t code) {
  switch (code) {
    case 0:  // Ctrl-2 (Ctrl-@): character 0 with its key's scan code, never Ctrl-Break's pair (0, 0)
      return {0, 0x03};
    case 8:
      return {8, 0x0E};
    case 9:
      return {9, 0x0F};
    case 13:
      return {13, 0x1C};
    case 27:
      return {27, 0x01};
    default:
      break;
  }
  if (code >= 1 && code <= 26)
    return {code, AsciiScanCode(static_cast<std::uint8_t>('@' + code))};  // Ctrl with the letter
  if (code >= 32 && code < 128) return {code, AsciiScanCode(code)};
  return {code, 0};
}

std::optional<pc::KeyStroke> KeyOfTypedCharacter(char32_t character) {
  if (character < 128) return KeyOfCharacter(static_cast<std::uint8_t>(character));
  const std::optional<std::uint8_t> code = cwi2::CodeOf(character);
  if (code && *code >= 128) return pc::KeyStroke{*code, 0};
  return std::nullopt;
}

std::optional<pc::KeyStroke> KeyByName(std::string_view name) {
  for (const NamedKey& key : kKeys)
    if (key.name == name) return key.key;
  return std::nullopt;
}

}  // namespace hosts

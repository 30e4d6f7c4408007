#include "hosts/common/bios_keys.h"

#include <array>

namespace hosts {
namespace {

constexpr pc::KeyStroke Extended(std::uint8_t scan) { return {0, scan}; }

//                                       name          character, scan code
constexpr std::array<NamedKey, 28> kKeys = {{
    {"Enter", {13, 0x1C}},         {"Esc", {27, 0x01}},           {"Space", {32, 0x39}},
    {"Tab", {9, 0x0F}},            {"Backspace", {8, 0x0E}},      {"Up", Extended(kScanUp)},
    {"Down", Extended(kScanDown)}, {"Left", Extended(kScanLeft)}, {"Right", Extended(kScanRight)},
    {"Home", Extended(kScanHome)}, {"End", Extended(kScanEnd)},   {"PgUp", Extended(kScanPgUp)},
    {"PgDn", Extended(kScanPgDn)}, {"Ins", Extended(kScanIns)},   {"Del", Extended(kScanDel)},
    {"F1", Extended(59)},          {"F2", Extended(60)},          {"F3", Extended(61)},
    {"F4", Extended(62)},          {"F5", Extended(63)},          {"F6", Extended(64)},
    {"F7", Extended(65)},          {"F8", Extended(66)},          {"F9", Extended(67)},
    {"F10", Extended(68)},         {"F11", Extended(kScanF11)},   {"F12", Extended(kScanF12)},
    // With the break check off the BIOS hands Ctrl-Break over as the pair (0, 0).
    {"CtrlBreak", {0, 0}},
}};

}  // namespace

std::optional<pc::KeyStroke> KeyByName(std::string_view name) {
  for (const NamedKey& key : kKeys)
    if (key.name == name) return key.key;
  return std::nullopt;
}

}  // namespace hosts

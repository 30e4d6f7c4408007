// The key codes the program's key loops look at. A key read from the
// keyboard BIOS is one code; an extended key is ExtendedKey followed by its
// scan code.
#pragma once

#include <cstdint>

#include "platform/keyboard_bios.h"

inline constexpr std::uint8_t ExtendedKey = 0;
inline constexpr std::uint8_t EnterKey = 13;
inline constexpr std::uint8_t EscKey = 27;
inline constexpr std::uint8_t SpaceKey = 32;
inline constexpr std::uint8_t PlusKey = 43;
inline constexpr std::uint8_t MinusKey = 45;
// Set by a key loop after it has handled an extended key, so that the scan
// code is never taken for an ending key (Down is 80, the code of "P").
inline constexpr std::uint8_t KeyHandled = 254;

// Scan codes of the extended keys, as they follow ExtendedKey.
inline constexpr std::uint8_t HomeScan = pc::kScanHome;
inline constexpr std::uint8_t UpScan = pc::kScanUp;
inline constexpr std::uint8_t PgUpScan = pc::kScanPgUp;
inline constexpr std::uint8_t LeftScan = pc::kScanLeft;
inline constexpr std::uint8_t RightScan = pc::kScanRight;
inline constexpr std::uint8_t EndScan = pc::kScanEnd;
inline constexpr std::uint8_t DownScan = pc::kScanDown;
inline constexpr std::uint8_t PgDnScan = pc::kScanPgDn;

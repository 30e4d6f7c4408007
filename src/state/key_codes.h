// The key codes the program's key loops look at. A key read from the
// keyboard BIOS is one code; an extended key is ExtendedKey followed by its
// scan code.
#pragma once

#include <cstdint>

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
inline constexpr std::uint8_t HomeScan = 71;
inline constexpr std::uint8_t UpScan = 72;
inline constexpr std::uint8_t PgUpScan = 73;
inline constexpr std::uint8_t LeftScan = 75;
inline constexpr std::uint8_t RightScan = 77;
inline constexpr std::uint8_t EndScan = 79;
inline constexpr std::uint8_t DownScan = 80;
inline constexpr std::uint8_t PgDnScan = 81;

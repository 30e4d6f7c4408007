// The PC's video memory from A000:0000 to BFFF:FFFF as one plain byte array:
// the VGA mode 13h frame at A000h, monochrome text at B000h, colour text and
// the CGA graphics banks at B800h/BA00h. Addresses outside it read FFh and
// ignore writes, as open bus does.
#pragma once

#include <cstdint>

namespace pc {

constexpr std::uint32_t kVideoMemoryBase = 0xA0000;
constexpr std::uint32_t kVideoMemorySize = 0x20000;

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void FillBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t value, std::uint32_t count);
void CopyToVideo(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::uint32_t count);

// For hosts: the bytes from a linear address (A0000h..BFFFFh), and a counter
// that grows with every write, so a host can tell whether anything changed.
const std::uint8_t* VideoMemoryAt(std::uint32_t linearAddress);
std::uint64_t VideoMemoryWrites();

void ResetVideoMemory();

}  // namespace pc

#include "platform/video_memory.h"

#include <array>
#include <cstring>

namespace pc {
namespace {

std::array<std::uint8_t, kVideoMemorySize> memory{};
std::uint64_t writes = 0;

std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) { return (std::uint32_t{segment} << 4) + offset; }

bool Inside(std::uint32_t linear) { return linear >= kVideoMemoryBase && linear < kVideoMemoryBase + kVideoMemorySize; }

}  // namespace

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  const std::uint32_t linear = Linear(segment, offset);
  return Inside(linear) ? memory[linear - kVideoMemoryBase] : 0xFF;
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t linear = Linear(segment, offset);
  if (!Inside(linear)) return;
  memory[linear - kVideoMemoryBase] = value;
  ++writes;
}

void FillBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
  const std::uint32_t start = Linear(segment, offset);
  for (std::uint32_t linear = start; linear < start + count; ++linear)
    if (Inside(linear)) memory[linear - kVideoMemoryBase] = value;
  ++writes;
}

void CopyToVideo(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::uint32_t count) {
  const std::uint32_t start = Linear(segment, offset);
  for (std::uint32_t i = 0; i < count; ++i)
    if (Inside(start + i)) memory[start + i - kVideoMemoryBase] = bytes[i];
  ++writes;
}

const std::uint8_t* VideoMemoryAt(std::uint32_t linearAddress) {
  return memory.data() + (linearAddress - kVideoMemoryBase);
}

std::uint64_t VideoMemoryWrites() { return writes; }

void ResetVideoMemory() {
  memory.fill(0);
  ++writes;
}

}  // namespace pc

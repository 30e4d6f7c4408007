#include "platform/video_memory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pc {
namespace {

std::array<std::uint8_t, kVideoMemorySize> memory{};
std::uint64_t writes = 0;
// The memory is all zero while `writes` equals this: as the program starts
// (a clear would only fault in its 128 KiB to write zeros over zeros), and
// after a clear until the next write.
std::uint64_t writesWhileZero = 0;

// A fill with zeros not yet made: the bytes [zeroFrom, zeroTo) of `memory`
// read as zeros. A mode set clears the frame this way, and the picture
// copied in line after line from its start then takes the place of the
// zeros it covers, so that they are never written. Anything else that
// touches the range makes the fill first.
std::uint32_t zeroFrom = 0;
std::uint32_t zeroTo = 0;

void MakeZeroFill() {
  if (zeroFrom < zeroTo) std::memset(memory.data() + zeroFrom, 0, zeroTo - zeroFrom);
  zeroFrom = zeroTo = 0;
}

bool TouchesZeroFill(std::uint32_t index, std::uint32_t count) { return index < zeroTo && index + count > zeroFrom; }

// The sum is made in 32 bits, so it does not wrap at 1 MiB: FFFF:FFFF gives 10FFEFh.
std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) { return (std::uint32_t{segment} << 4) + offset; }

bool Inside(std::uint32_t linear) { return linear >= kVideoMemoryBase && linear < kVideoMemoryBase + kVideoMemorySize; }

// The part of `count` bytes from `linear` that lies in video memory, as an
// index into it: one fill or copy rather than a test per byte.
struct Span {
  std::uint32_t index;
  std::uint32_t count;
};
// 20h bytes from 9FFF0h give index 0 and count 10h. The 64-bit sum keeps linear + count from
// overflowing.
Span Clip(std::uint32_t linear, std::uint32_t count) {
  const std::uint64_t first = std::max<std::uint64_t>(linear, kVideoMemoryBase);
  const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{linear} + count, kVideoMemoryBase + kVideoMemorySize);
  if (end <= first) return {0, 0};
  return {static_cast<std::uint32_t>(first - kVideoMemoryBase), static_cast<std::uint32_t>(end - first)};
}

}  // namespace

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  const std::uint32_t linear = Linear(segment, offset);
  if (!Inside(linear)) return 0xFF;
  const std::uint32_t index = linear - kVideoMemoryBase;
  return TouchesZeroFill(index, 1) ? 0 : memory[index];
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t linear = Linear(segment, offset);
  if (!Inside(linear)) return;
  if (TouchesZeroFill(linear - kVideoMemoryBase, 1)) MakeZeroFill();
  memory[linear - kVideoMemoryBase] = value;
  ++writes;
}

void FillBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
  const Span span = Clip(Linear(segment, offset), count);
  if (span.count > 0) {
    MakeZeroFill();
    if (value == 0) {
      zeroFrom = span.index;
      zeroTo = span.index + span.count;
    } else {
      std::memset(memory.data() + span.index, value, span.count);
    }
  }
  ++writes;
}

void CopyToVideo(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::uint32_t count) {
  const std::uint32_t start = Linear(segment, offset);
  const Span span = Clip(start, count);
  if (span.count > 0) {
    // A copy to the start of the zeros takes their place; any other copy
    // into them makes them first.
    if (span.index == zeroFrom && zeroFrom < zeroTo)
      zeroFrom = std::min(zeroTo, span.index + span.count);
    else if (TouchesZeroFill(span.index, span.count))
      MakeZeroFill();
    std::memcpy(memory.data() + span.index, bytes + (kVideoMemoryBase + span.index - start), span.count);
  }
  ++writes;
}

const std::uint8_t* VideoMemoryAt(std::uint32_t linearAddress) {
  MakeZeroFill();
  return memory.data() + (linearAddress - kVideoMemoryBase);
}

std::uint64_t VideoMemoryWrites() { return writes; }

void ResetVideoMemory() {
  zeroFrom = zeroTo = 0;
  if (writes != writesWhileZero) memory.fill(0);
  writesWhileZero = ++writes;
}

}  // namespace pc

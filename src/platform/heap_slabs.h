// The heap's slabs and counts, as heap.cpp keeps them and the inline steps
// of heap.h read them. Nothing else uses them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc::heap_slabs {

// Blocks are carved from slabs: regions of kSlabBytes, aligned to their
// size, each holding blocks of one size behind a header. A block's slab is
// found by masking its address, so allocating, freeing and counting take
// the same few steps whatever is in use, and an article's thousands of
// lines cost one mapping per slab rather than one allocation each. A block
// too large to share a slab gets a region of its own, its header at the
// start as well.
inline constexpr std::size_t kSlabBytes = 64 * 1024;
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kLargestShared = 4096;

struct Slab {
  Slab* previousWithRoom;  // the slabs of one size that have room
  Slab* nextWithRoom;
  Slab* previous;  // every slab
  Slab* next;
  std::size_t mappedBytes;
  std::size_t blockBytes;  // as asked for; the slot is rounded up to kGrain
  std::size_t slotBytes;
  std::uint32_t capacity;
  std::uint32_t used;
  std::uint32_t carved;  // slots handed out at least once, from the first
  void* freeSlots;       // freed slots, each holding the next
  bool withRoom;
};
inline constexpr std::size_t kHeaderBytes = (sizeof(Slab) + kGrain - 1) / kGrain * kGrain;

inline constexpr std::size_t SlotBytes(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

inline Slab* SlabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

extern std::size_t limit;
extern std::size_t bytesInUse;
extern std::size_t blocksInUse;
extern std::array<Slab*, kLargestShared / kGrain + 1> slabsWithRoom;  // by slot size

}  // namespace pc::heap_slabs

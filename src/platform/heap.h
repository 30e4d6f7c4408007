// The heap: fixed-size blocks out of a bounded pool. Allocation fails (a null
// result) once the bound would be passed, as a real DOS heap runs out. The
// heap counts what is in use, so tests can see that everything was freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/heap_slabs.h"

namespace pc {

// A block of `bytes` zero bytes, or null.
inline void* HeapAllocate(std::size_t bytes);
// Takes a block that HeapAllocate gave; null is ignored.
inline void HeapFree(void* block);

std::size_t HeapBlocksInUse();
std::size_t HeapBytesInUse();

// Default: 8 MiB.
void SetHeapLimit(std::size_t bytes);

// Frees every block still in use; the state after power-on.
void ResetHeap();

// Everything but the commonest steps, which are inline below: an article
// allocates a record for each of its thousands of lines, and frees them all.
void* HeapAllocateSlow(std::size_t bytes);
void HeapFreeSlow(void* block);

// A block of a shared size whose first slab with room (the one
// HeapAllocateSlow would take) has no freed slot and will not be full
// after: the next never-used slot, still zero.
inline void* HeapAllocate(std::size_t bytes) {
  using namespace heap_slabs;
  const std::size_t slot = SlotBytes(bytes);
  if (bytes != 0 && bytes <= limit - bytesInUse && slot <= kLargestShared) {
    Slab* slab = slabsWithRoom[slot / kGrain];
    if (slab != nullptr && slab->blockBytes == bytes && slab->freeSlots == nullptr && slab->used + 1 < slab->capacity) {
      void* block = reinterpret_cast<std::uint8_t*>(slab) + kHeaderBytes + std::size_t{slab->carved} * slot;
      ++slab->carved;
      ++slab->used;
      bytesInUse += bytes;
      ++blocksInUse;
      return block;
    }
  }
  return HeapAllocateSlow(bytes);
}

// A block whose slab has room already and keeps other blocks in use: onto
// that slab's freed slots.
inline void HeapFree(void* block) {
  using namespace heap_slabs;
  if (block != nullptr) {
    Slab* slab = SlabOf(block);
    if (slab->used > 1 && slab->withRoom) {
      bytesInUse -= slab->blockBytes;
      --blocksInUse;
      --slab->used;
      std::memcpy(block, &slab->freeSlots, sizeof(void*));
      slab->freeSlots = block;
      return;
    }
  }
  HeapFreeSlow(block);
}

}  // namespace pc

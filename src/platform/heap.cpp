#include "platform/heap.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pc {
namespace heap_slabs {

constexpr std::size_t kDefaultLimit = std::size_t{8} << 20;
std::size_t limit = kDefaultLimit;
std::size_t bytesInUse = 0;
std::size_t blocksInUse = 0;
std::array<Slab*, kLargestShared / kGrain + 1> slabsWithRoom{};

}  // namespace heap_slabs
namespace {

using namespace heap_slabs;

// A size that keeps needing slabs (the lines of a long article) takes them
// from one region reserved up front, which the system may back with huge
// pages: a few faults instead of one per 4 KiB page, and one release when
// it is empty again. The first slabs of each size stay small mappings of
// their own, so a program that uses little of the heap keeps little memory.
constexpr std::uint32_t kSmallSlabsPerSize = 2;
constexpr std::size_t kRegionBytes = std::size_t{16} << 20;
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// WebAssembly has neither huge pages nor a way to make an emptied region
// read as zero again.
#ifdef __EMSCRIPTEN__
constexpr bool kRegionAvailable = false;
#else
constexpr bool kRegionAvailable = true;
#endif
struct Region {
  std::uint8_t* start = nullptr;  // null until first needed
  std::size_t carved = 0;         // bytes handed out as slabs at least once, from the start
  std::uint32_t slabsInUse = 0;
  void* freeSlabs = nullptr;  // slabs given back, each holding the next
  bool failed = false;        // no region could be mapped: small mappings only
};
Region region;

Slab* slabs = nullptr;
std::array<std::uint32_t, kLargestShared / kGrain + 1> slabsOfSize{};  // in use, by slot size

// A fresh region of `bytes` (a multiple of kSlabBytes) aligned to
// kSlabBytes, zero as the system gives it, and its release.
#ifdef __EMSCRIPTEN__
// WebAssembly has no pages to map: Emscripten's mmap is an allocation from
// the module's memory that it cannot trim, so the aligned block comes from
// the allocator, cleared here, and goes back to it whole.
void* MapAligned(std::size_t bytes) {
  void* block = std::aligned_alloc(kSlabBytes, bytes);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}
void UnmapAligned(void* start, std::size_t) { std::free(start); }
#else
void* MapAligned(std::size_t bytes) {
  void* raw = mmap(nullptr, bytes + kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = start + bytes + kSlabBytes;
  if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  return reinterpret_cast<void*>(aligned);
}
void UnmapAligned(void* start, std::size_t bytes) { munmap(start, bytes); }
#endif

bool InRegion(const void* slab) {
  const auto* at = static_cast<const std::uint8_t*>(slab);
  return region.start != nullptr && at >= region.start && at < region.start + kRegionBytes;
}

// A slab from the region, zero, or null when it is full or cannot be mapped.
void* RegionSlab() {
  if (!kRegionAvailable || region.failed) return nullptr;
  if (region.start == nullptr) {
    void* raw = mmap(nullptr, kRegionBytes + kHugePageBytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
      region.failed = true;
      return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (aligned + kRegionBytes < start + kRegionBytes + kHugePageBytes)
      munmap(reinterpret_cast<void*>(aligned + kRegionBytes), start + kHugePageBytes - aligned);
    region.start = reinterpret_cast<std::uint8_t*>(aligned);
    madvise(region.start, kRegionBytes, MADV_HUGEPAGE);  // a hint; small pages serve as well
  }
  void* slab = region.freeSlabs;
  if (slab != nullptr) {
    std::memcpy(&region.freeSlabs, slab, sizeof(void*));
    std::memset(slab, 0, kSlabBytes);
  } else if (region.carved + kSlabBytes <= kRegionBytes) {
    slab = region.start + region.carved;  // never used since the region was last emptied: still zero
    region.carved += kSlabBytes;
  } else {
    return nullptr;
  }
  ++region.slabsInUse;
  return slab;
}

// An empty region gives its memory back to the system at once and reads as
// zero again.
void ReleaseRegionSlab(void* slab) {
  if (--region.slabsInUse == 0) {
    madvise(region.start, region.carved, MADV_DONTNEED);
    region.carved = 0;
    region.freeSlabs = nullptr;
    return;
  }
  std::memcpy(slab, &region.freeSlabs, sizeof(void*));
  region.freeSlabs = slab;
}

void AddRoom(Slab* slab) {
  Slab*& first = slabsWithRoom[slab->slotBytes / kGrain];
  slab->previousWithRoom = nullptr;
  slab->nextWithRoom = first;
  if (first != nullptr) first->previousWithRoom = slab;
  first = slab;
  slab->withRoom = true;
}

void RemoveRoom(Slab* slab) {
  if (!slab->withRoom) return;
  if (slab->previousWithRoom != nullptr) slab->previousWithRoom->nextWithRoom = slab->nextWithRoom;
  if (slab->nextWithRoom != nullptr) slab->nextWithRoom->previousWithRoom = slab->previousWithRoom;
  Slab*& first = slabsWithRoom[slab->slotBytes / kGrain];
  if (first == slab) first = slab->nextWithRoom;
  slab->withRoom = false;
}

Slab* NewSlab(std::size_t bytes) {
  const std::size_t slot = SlotBytes(bytes);
  const bool shared = slot <= kLargestShared;
  const std::size_t mapped = shared ? kSlabBytes : (kHeaderBytes + slot + kSlabBytes - 1) / kSlabBytes * kSlabBytes;
  Slab* slab = nullptr;
  if (shared && slabsOfSize[slot / kGrain] >= kSmallSlabsPerSize) slab = static_cast<Slab*>(RegionSlab());
  if (slab == nullptr) slab = static_cast<Slab*>(MapAligned(mapped));
  if (slab == nullptr) return nullptr;
  if (shared) ++slabsOfSize[slot / kGrain];
  slab->mappedBytes = mapped;
  slab->blockBytes = bytes;
  slab->slotBytes = slot;
  slab->capacity = shared ? static_cast<std::uint32_t>((kSlabBytes - kHeaderBytes) / slot) : 1;
  slab->next = slabs;
  if (slabs != nullptr) slabs->previous = slab;
  slabs = slab;
  if (shared) AddRoom(slab);
  return slab;
}

void DeleteSlab(Slab* slab) {
  RemoveRoom(slab);
  if (slab->previous != nullptr) slab->previous->next = slab->next;
  if (slab->next != nullptr) slab->next->previous = slab->previous;
  if (slabs == slab) slabs = slab->next;
  if (slab->slotBytes <= kLargestShared) --slabsOfSize[slab->slotBytes / kGrain];
  if (InRegion(slab)) return ReleaseRegionSlab(slab);
  UnmapAligned(slab, slab->mappedBytes);
}

// The slab that serves blocks of `bytes`: one with a free slot of that
// size, else a new one.
Slab* SlabFor(std::size_t bytes) {
  const std::size_t slot = SlotBytes(bytes);
  if (slot > kLargestShared) return NewSlab(bytes);
  for (Slab* slab = slabsWithRoom[slot / kGrain]; slab != nullptr; slab = slab->nextWithRoom)
    if (slab->blockBytes == bytes) return slab;
  return NewSlab(bytes);
}

}  // namespace

void* HeapAllocateSlow(std::size_t bytes) {
  if (bytes == 0 || bytes > limit - bytesInUse) return nullptr;
  Slab* slab = SlabFor(bytes);
  if (slab == nullptr) return nullptr;
  void* block = slab->freeSlots;
  if (block != nullptr) {
    std::memcpy(&slab->freeSlots, block, sizeof(void*));
    std::memset(block, 0, slab->slotBytes);
  } else {
    block = reinterpret_cast<std::uint8_t*>(slab) + kHeaderBytes + std::size_t{slab->carved} * slab->slotBytes;
    ++slab->carved;  // never used before: still zero
  }
  if (++slab->used == slab->capacity) RemoveRoom(slab);
  bytesInUse += bytes;
  ++blocksInUse;
  return block;
}

void HeapFreeSlow(void* block) {
  if (block == nullptr) return;
  Slab* slab = SlabOf(block);
  bytesInUse -= slab->blockBytes;
  --blocksInUse;
  if (--slab->used == 0) return DeleteSlab(slab);
  std::memcpy(block, &slab->freeSlots, sizeof(void*));
  slab->freeSlots = block;
  if (!slab->withRoom && slab->capacity > 1) AddRoom(slab);
}

std::size_t HeapBlocksInUse() { return blocksInUse; }
std::size_t HeapBytesInUse() { return bytesInUse; }

void SetHeapLimit(std::size_t bytes) { limit = bytes < bytesInUse ? bytesInUse : bytes; }

void ResetHeap() {
  while (slabs != nullptr) DeleteSlab(slabs);
  bytesInUse = 0;
  blocksInUse = 0;
  limit = kDefaultLimit;
}

}  // namespace pc

// The heap: fixed-size blocks out of a bounded pool. Allocation fails (a null
// result) once the bound would be passed, as a real DOS heap runs out. The
// heap counts what is in use, so tests can see that everything was freed.
#pragma once

#include <cstddef>

namespace pc {

// A block of `bytes` zero bytes, or null.
void* HeapAllocate(std::size_t bytes);
// Takes a block that HeapAllocate gave; null is ignored.
void HeapFree(void* block);

std::size_t HeapBlocksInUse();
std::size_t HeapBytesInUse();

// Default: 8 MiB.
void SetHeapLimit(std::size_t bytes);

// Frees every block still in use; the state after power-on.
void ResetHeap();

}  // namespace pc

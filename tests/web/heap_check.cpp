// The platform's heap as the WebAssembly build has it, run under node: every
// block comes zeroed, also after the slabs it lives in were emptied and
// given back, and slabs given back are reused, so that opening long
// articles again and again does not grow the module's memory.
//
// Exits 0 when all holds; otherwise names the first fault and exits 1.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/heap.h"

namespace {

bool AllZero(const void* block, std::size_t bytes) {
  const auto* at = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < bytes; ++i)
    if (at[i] != 0) return false;
  return true;
}

std::size_t MemoryBytes() { return __builtin_wasm_memory_size(0) * std::size_t{65536}; }

}  // namespace

int main() {
  // An article's line records and a second size in turn, each round many
  // slabs' worth, all filled and then freed.
  constexpr std::size_t kSizes[] = {88, 200};
  constexpr int kBlocks = 6000;
  constexpr int kRounds = 300;
  std::size_t afterFirstRounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::size_t bytes = kSizes[round % 2];
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
      void* block = pc::HeapAllocate(bytes);
      if (block == nullptr) {
        std::printf("round %d: block %d of %zu bytes refused\n", round, i, bytes);
        return 1;
      }
      if (!AllZero(block, bytes)) {
        std::printf("round %d: block %d of %zu bytes is not zero\n", round, i, bytes);
        return 1;
      }
      std::memset(block, 0xA5, bytes);
      blocks.push_back(block);
    }
    for (void* block : blocks) pc::HeapFree(block);
    if (pc::HeapBlocksInUse() != 0 || pc::HeapBytesInUse() != 0) {
      std::printf("round %d: %zu blocks still in use after freeing all\n", round, pc::HeapBlocksInUse());
      return 1;
    }
    if (round == 1) afterFirstRounds = MemoryBytes();
  }
  // The rounds after the first two need nothing new: each round holds about
  // a megabyte, and a leak of its slabs would add hundreds of megabytes.
  const std::size_t grown = MemoryBytes() - afterFirstRounds;
  if (grown > (std::size_t{4} << 20)) {
    std::printf("the memory grew by %zu bytes over %d rounds that each freed all they took\n", grown, kRounds - 2);
    return 1;
  }
  std::printf("heap_check: %d rounds, memory grew by %zu bytes after the first two\n", kRounds, grown);
  return 0;
}

#include "platform/heap.h"

#include <cstdlib>
#include <unordered_map>

namespace pc {
namespace {

constexpr std::size_t kDefaultLimit = std::size_t{8} << 20;

std::size_t limit = kDefaultLimit;
std::size_t bytesInUse = 0;
std::unordered_map<void*, std::size_t>& Blocks() {
  static std::unordered_map<void*, std::size_t> blocks;
  return blocks;
}

}  // namespace

void* HeapAllocate(std::size_t bytes) {
  if (bytes == 0 || bytes > limit - bytesInUse) return nullptr;
  void* block = std::calloc(1, bytes);
  if (block == nullptr) return nullptr;
  Blocks().emplace(block, bytes);
  bytesInUse += bytes;
  return block;
}

void HeapFree(void* block) {
  const auto found = Blocks().find(block);
  if (found == Blocks().end()) return;  // not ours, or freed already
  bytesInUse -= found->second;
  Blocks().erase(found);
  std::free(block);
}

std::size_t HeapBlocksInUse() { return Blocks().size(); }
std::size_t HeapBytesInUse() { return bytesInUse; }

void SetHeapLimit(std::size_t bytes) { limit = bytes < bytesInUse ? bytesInUse : bytes; }

void ResetHeap() {
  for (const auto& [block, size] : Blocks()) std::free(block);
  Blocks().clear();
  bytesInUse = 0;
  limit = kDefaultLimit;
}

}  // namespace pc

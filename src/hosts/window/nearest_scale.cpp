#include "hosts/window/nearest_scale.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace hosts {
namespace {

std::vector<int> SourceIndices(int from, int to) {
  std::vector<int> indices(static_cast<std::size_t>(std::max(to, 0)));
  for (int i = 0; i < to; ++i)
    indices[i] = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from / (2 * static_cast<std::int64_t>(to)));
  return indices;
}

// The first and one past the last destination index whose source index lies
// in [first, last]; the indices grow with the destination's.
std::pair<int, int> Covering(const std::vector<int>& indices, int first, int last) {
  const auto begin = std::lower_bound(indices.begin(), indices.end(), first);
  const auto end = std::upper_bound(begin, indices.end(), last);
  return {static_cast<int>(begin - indices.begin()), static_cast<int>(end - indices.begin())};
}

// `count` RGBA pixels as the target's 32-bit pixels. The usual layouts,
// XRGB and XBGR, go word by word, which the compiler vectorises.
void ConvertRow(const std::uint8_t* in, int count, const PixelTarget& target, std::uint32_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    // An RGBA pixel read as a little-endian word is 0xAABBGGRR.
    if (target.redShift == 16 && target.greenShift == 8 && target.blueShift == 0) {
      for (int x = 0; x < count; ++x) {
        std::uint32_t word;
        std::memcpy(&word, in + x * 4, 4);
        out[x] = __builtin_bswap32(word) >> 8;
      }
      return;
    }
    if (target.redShift == 0 && target.greenShift == 8 && target.blueShift == 16) {
      for (int x = 0; x < count; ++x) {
        std::uint32_t word;
        std::memcpy(&word, in + x * 4, 4);
        out[x] = word & 0xFFFFFF;
      }
      return;
    }
  }
  for (int x = 0; x < count; ++x)
    out[x] = std::uint32_t{in[x * 4]} << target.redShift | std::uint32_t{in[x * 4 + 1]} << target.greenShift |
             std::uint32_t{in[x * 4 + 2]} << target.blueShift;
}

}  // namespace

ScaleMap MakeScaleMap(render::PixelSize from, render::PixelSize to) {
  return {from, to, SourceIndices(from.width, to.width), SourceIndices(from.height, to.height)};
}

PixelBox DestinationOf(const ScaleMap& map, const PixelBox& changed) {
  if (changed.width <= 0 || changed.height <= 0) return {};
  const auto [left, right] = Covering(map.columns, changed.x, changed.x + changed.width - 1);
  const auto [top, bottom] = Covering(map.rows, changed.y, changed.y + changed.height - 1);
  return {left, top, right - left, bottom - top};
}

void WriteScaled(const render::RgbaFrame& source, const ScaleMap& map, const PixelBox& box, const PixelTarget& target) {
  if (box.width <= 0 || box.height <= 0) return;
  // A converted source row to pick columns from; not needed one to one.
  const bool oneToOne = map.to.width == source.width;
  std::vector<std::uint32_t> sourceRow(oneToOne ? 0 : static_cast<std::size_t>(source.width));
  int convertedRow = -1;
  const std::uint8_t* previous = nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(box.width) * 4;
  for (int y = box.y; y < box.y + box.height; ++y) {
    std::uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + box.x * 4;
    const int row = map.rows[y];
    // A source row shown on several lines is drawn once and copied.
    if (row == convertedRow && previous != nullptr) {
      std::memcpy(out, previous, rowBytes);
      previous = out;
      continue;
    }
    const std::uint8_t* in = source.pixels.data() + static_cast<std::size_t>(row) * source.width * 4;
    auto* pixels = reinterpret_cast<std::uint32_t*>(out);
    if (oneToOne) {
      // Columns one to one: the box's pixels converted straight in.
      ConvertRow(in + box.x * 4, box.width, target, pixels);
      convertedRow = row;
      previous = out;
      continue;
    }
    ConvertRow(in, source.width, target, sourceRow.data());
    for (int x = 0; x < box.width; ++x) pixels[x] = sourceRow[map.columns[box.x + x]];
    convertedRow = row;
    previous = out;
  }
}

render::RgbaFrame ScaleNearest(const render::RgbaFrame& source, render::PixelSize to) {
  render::RgbaFrame scaled{to.width, to.height,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(to.width) * to.height * 4)};
  const ScaleMap map = MakeScaleMap({source.width, source.height}, to);
  // RGBA bytes in memory are a little-endian word with red lowest.
  WriteScaled(source, map, {0, 0, to.width, to.height}, {scaled.pixels.data(), to.width * 4, 0, 8, 16});
  for (std::size_t i = 3; i < scaled.pixels.size(); i += 4) scaled.pixels[i] = 0xFF;
  return scaled;
}

}  // namespace hosts

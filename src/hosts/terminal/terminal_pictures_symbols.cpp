#include "hosts/terminal/terminal_pictures_symbols.h"

#include <algorithm>
#include <cstring>

namespace hosts {
namespace {

constexpr int kGrid = 8;  // samples a cell across and down

struct Shape {
  const char* glyph;
  std::uint64_t coverage;
};

constexpr std::uint64_t Rows(int from, int to) {
  std::uint64_t bits = 0;
  for (int row = from; row < to; ++row) bits |= std::uint64_t{0xFF} << (row * 8);
  return bits;
}
constexpr std::uint64_t Columns(int from, int to) {
  std::uint64_t bits = 0;
  for (int row = 0; row < 8; ++row)
    for (int column = from; column < to; ++column) bits |= std::uint64_t{1} << (row * 8 + column);
  return bits;
}
constexpr std::uint64_t Quadrant(bool bottom, bool right) {
  return Rows(bottom ? 4 : 0, bottom ? 8 : 4) & Columns(right ? 4 : 0, right ? 8 : 4);
}

// Each split of a cell once: the glyph shows the foreground on the set bits.
// A shape and its inverse are the same split with the colours swapped.
constexpr Shape kShapes[] = {
    {" ", 0},
    {"▁", Rows(7, 8)},
    {"▂", Rows(6, 8)},
    {"▃", Rows(5, 8)},
    {"▄", Rows(4, 8)},
    {"▅", Rows(3, 8)},
    {"▆", Rows(2, 8)},
    {"▇", Rows(1, 8)},
    {"▏", Columns(0, 1)},
    {"▎", Columns(0, 2)},
    {"▍", Columns(0, 3)},
    {"▌", Columns(0, 4)},
    {"▋", Columns(0, 5)},
    {"▊", Columns(0, 6)},
    {"▉", Columns(0, 7)},
    {"▘", Quadrant(false, false)},
    {"▝", Quadrant(false, true)},
    {"▖", Quadrant(true, false)},
    {"▗", Quadrant(true, true)},
    {"▚", Quadrant(false, false) | Quadrant(true, true)},
};
constexpr int kShapeCount = sizeof(kShapes) / sizeof(kShapes[0]);

// Sums over a part of a cell's samples.
struct Sums {
  float l = 0, a = 0, b = 0, squares = 0;
  int count = 0;
  void Add(const Lab& lab) {
    l += lab.l;
    a += lab.a;
    b += lab.b;
    squares += lab.l * lab.l + lab.a * lab.a + lab.b * lab.b;
    ++count;
  }
  Sums operator-(const Sums& part) const {
    return {l - part.l, a - part.a, b - part.b, squares - part.squares, count - part.count};
  }
  Sums& operator+=(const Sums& part) {
    l += part.l, a += part.a, b += part.b, squares += part.squares, count += part.count;
    return *this;
  }
  Lab Mean() const {
    const float n = count > 0 ? static_cast<float>(count) : 1.0F;
    return {l / n, a / n, b / n};
  }
  // The squared error of showing the part in `colour`.
  float Error(const Lab& colour) const {
    return squares - 2 * (colour.l * l + colour.a * a + colour.b * b) +
           static_cast<float>(count) * (colour.l * colour.l + colour.a * colour.a + colour.b * colour.b);
  }
};

std::uint32_t Pack(render::Rgb rgb) {
  return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

void AppendColour(std::string& out, bool foreground, std::uint32_t colour, render::ColourDepth depth) {
  switch (depth) {
    case render::ColourDepth::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      out += std::to_string(colour >> 16) + ";" + std::to_string((colour >> 8) & 0xFF) + ";" +
             std::to_string(colour & 0xFF);
      break;
    case render::ColourDepth::Xterm256:
      out += (foreground ? "38;5;" : "48;5;") + std::to_string(colour);
      break;
    case render::ColourDepth::Ansi16:
      out += std::to_string((foreground ? 30 : 40) + (colour < 8 ? colour : colour - 8 + 60));
      break;
  }
}

}  // namespace

SymbolPicture::SymbolPicture(render::ColourDepth depth) : depth_(depth), matcher_(depth) {}

const char* SymbolPicture::Glyph(std::uint8_t shape) { return kShapes[shape].glyph; }
std::uint64_t SymbolPicture::Coverage(std::uint8_t shape) { return kShapes[shape].coverage; }

void SymbolPicture::Forget() { sent_.clear(); }

bool SymbolPicture::LayoutStale(const render::IndexedFrame& frame, const PicturePlace& place, long brightness) const {
  if (place.rows != place_.rows || place.columns != place_.columns || frame.indices != indices_) return true;
  return brightness > 2 * brightness_ || (brightness_ == 0 && brightness > 0);
}

void SymbolPicture::SampleCell(int row, int column, std::array<Lab, 64>& samples) const {
  for (int y = 0; y < kGrid; ++y) {
    const int top = rowStarts_[static_cast<std::size_t>(row * kGrid + y)];
    const int bottom = rowEnds_[static_cast<std::size_t>(row * kGrid + y)];
    for (int x = 0; x < kGrid; ++x) {
      const int left = columnStarts_[static_cast<std::size_t>(column * kGrid + x)];
      const int right = columnEnds_[static_cast<std::size_t>(column * kGrid + x)];
      Sums box;
      for (int sy = top; sy < bottom; ++sy) {
        const std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(sy) * width_;
        for (int sx = left; sx < right; ++sx) box.Add(labs_[line[sx]]);
      }
      samples[static_cast<std::size_t>(y * kGrid + x)] = box.Mean();
    }
  }
}

std::uint8_t SymbolPicture::ChooseShape(const std::array<Lab, 64>& samples) const {
  // The sums of each sample row, column and quadrant give every shape's.
  Sums rows[kGrid], columns[kGrid], quadrants[4], all;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const Lab& lab = samples[static_cast<std::size_t>(y * kGrid + x)];
      rows[y].Add(lab);
      columns[x].Add(lab);
      quadrants[(y / 4) * 2 + x / 4].Add(lab);
    }
  for (const Sums& row : rows) all += row;
  auto error = [&](const Sums& part) {
    const Lab mean = part.Mean();
    if (depth_ == render::ColourDepth::TrueColour) return part.Error(mean);
    return part.Error(LabOf(XtermPaletteRgb(matcher_.Nearest(mean))));
  };
  auto split = [&](const Sums& foreground) { return error(foreground) + error(all - foreground); };
  std::uint8_t best = 0;
  float bestError = error(all);
  auto consider = [&](int shape, const Sums& foreground) {
    const float e = split(foreground);
    if (e < bestError) {
      bestError = e;
      best = static_cast<std::uint8_t>(shape);
    }
  };
  Sums lower, left;
  for (int k = 1; k < kGrid; ++k) {
    lower += rows[kGrid - k];
    consider(k, lower);
    left += columns[k - 1];
    consider(7 + k, left);
  }
  for (int q = 0; q < 4; ++q) consider(15 + q, quadrants[q]);
  Sums diagonal = quadrants[0];
  diagonal += quadrants[3];
  consider(19, diagonal);
  return best;
}

SymbolPicture::Cell SymbolPicture::ColourCell(std::uint8_t shape, const std::array<Lab, 64>& samples) const {
  Sums foreground, background;
  const std::uint64_t coverage = kShapes[shape].coverage;
  for (int bit = 0; bit < 64; ++bit)
    ((coverage >> bit) & 1 ? foreground : background).Add(samples[static_cast<std::size_t>(bit)]);
  Cell cell{shape, 0, Shown(background.Mean())};
  if (shape != 0) cell.foreground = Shown(foreground.Mean());
  return cell;
}

std::uint32_t SymbolPicture::Shown(const Lab& mean) const {
  if (depth_ == render::ColourDepth::TrueColour) return Pack(RgbOf(mean));
  return static_cast<std::uint32_t>(matcher_.Nearest(mean));
}

std::string SymbolPicture::Render(const render::IndexedFrame& frame, const PicturePlace& place) {
  long brightness = 0;
  for (std::size_t entry = 0; entry < 256; ++entry) {
    labs_[entry] = LabOf(frame.palette[entry]);
    brightness += frame.palette[entry].red + frame.palette[entry].green + frame.palette[entry].blue;
  }
  pixels_ = frame.indices.data();
  width_ = frame.width;
  const bool stale = LayoutStale(frame, place, brightness);
  if (place.rows != place_.rows || place.columns != place_.columns || place.top != place_.top ||
      place.left != place_.left)
    sent_.clear();
  if (stale) {
    auto ranges = [](std::vector<std::uint16_t>& starts, std::vector<std::uint16_t>& ends, int samples, int source) {
      starts.resize(static_cast<std::size_t>(samples));
      ends.resize(static_cast<std::size_t>(samples));
      for (int i = 0; i < samples; ++i) {
        int start = i * source / samples;
        int end = (i + 1) * source / samples;
        // Where the picture is enlarged, a sample is the pixel it falls on.
        if (end <= start) {
          start = std::min((2 * i + 1) * source / (2 * samples), source - 1);
          end = start + 1;
        }
        starts[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(start);
        ends[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(end);
      }
    };
    ranges(columnStarts_, columnEnds_, place.columns * kGrid, frame.width);
    ranges(rowStarts_, rowEnds_, place.rows * kGrid, frame.height);
    indices_ = frame.indices;
    brightness_ = brightness;
  }
  place_ = place;
  cells_.resize(static_cast<std::size_t>(place.rows * place.columns));
  std::array<Lab, 64> samples;
  for (int row = 0; row < place.rows; ++row)
    for (int column = 0; column < place.columns; ++column) {
      SampleCell(row, column, samples);
      Cell& cell = cells_[static_cast<std::size_t>(row * place.columns + column)];
      cell = ColourCell(stale ? ChooseShape(samples) : cell.shape, samples);
    }
  return Print();
}

std::string SymbolPicture::Print() {
  std::string out;
  const bool all = sent_.size() != cells_.size();
  if (all) sent_.assign(cells_.size(), Cell{});
  bool foregroundKnown = false, backgroundKnown = false;
  std::uint32_t foreground = 0, background = 0;
  for (int row = 0; row < place_.rows; ++row) {
    int cursor = -1;  // the column the cursor is at, -1: elsewhere
    for (int column = 0; column < place_.columns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * place_.columns + column);
      const Cell& cell = cells_[index];
      if (!all && cell == sent_[index]) continue;
      if (out.empty()) out = "\x1b[0m";
      if (cursor != column)
        out += "\x1b[" + std::to_string(place_.top + row + 1) + ";" + std::to_string(place_.left + column + 1) + "H";
      std::string pen;
      // A blank shows no foreground, so it keeps the pen's.
      if (cell.shape != 0 && (!foregroundKnown || cell.foreground != foreground)) {
        AppendColour(pen, true, cell.foreground, depth_);
        foreground = cell.foreground;
        foregroundKnown = true;
      }
      if (!backgroundKnown || cell.background != background) {
        if (!pen.empty()) pen += ';';
        AppendColour(pen, false, cell.background, depth_);
        background = cell.background;
        backgroundKnown = true;
      }
      if (!pen.empty()) out += "\x1b[" + pen + "m";
      out += kShapes[cell.shape].glyph;
      sent_[index] = cell;
      cursor = column + 1;
    }
  }
  return out;
}

}  // namespace hosts

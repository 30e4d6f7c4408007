/*
 * Turns a paletted frame into terminal output in which each cell is one block glyph with a
 * foreground and a background colour. Render converts the palette to Lab, works out which source
 * pixels each cell covers, picks a shape per cell, averages the colours under its two parts and
 * hands over to Print, which writes the cells that differ from those sent before. Layout and
 * shapes are kept between calls, so a new palette alone usually costs only new means and colours.
 * Settle and Forget change what the next Render does: the first may have it choose shapes again,
 * the second makes it send every cell.
 */
#include "hosts/terminal/terminal_pictures_symbols.h"

#include <algorithm>
#include <cstring>

namespace hosts {
namespace {

constexpr int kGrid = 8;       // samples a cell across and down
constexpr int kDimLevel = 64;  // a palette whose brightest level is below this is dim

// Adds neighbouring bits into pairs, nibbles and then bytes; the multiplication sums the eight
// bytes into the top one. The largest result, 64, fits a byte.
int Popcount(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

struct Shape {
  const char* glyph;
  std::uint64_t coverage;
};

// Bit 0 is the cell's top left sample and each row takes the next eight bits, so Rows(4, 8) is
// 0xFFFFFFFF00000000, the lower half.
constexpr std::uint64_t Rows(int from, int to) {
  std::uint64_t bits = 0;
  for (int row = from; row < to; ++row) bits |= std::uint64_t{0xFF} << (row * 8);
  return bits;
}
// One column is the same bit in every row's byte: Columns(0, 1) is 0x0101010101010101.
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
// The table's order is fixed by ChooseShape, which numbers its candidates by hand: 0 the blank, 1
// to 7 the lower eighths, 8 to 14 the left eighths, 15 to 18 the quadrants, 19 the diagonal. Any
// change here must be made there too.
constexpr int kShapeCount = sizeof(kShapes) / sizeof(kShapes[0]);

// Sums over a part of a cell's samples.
struct Sums {
  float l = 0, a = 0, b = 0;
  int count = 0;
  void Add(const Lab& lab) {
    l += lab.l;
    a += lab.a;
    b += lab.b;
    ++count;
  }
  // Gives the same sums as adding the sample `times` times; zero times leaves them unchanged.
  void Add(const Lab& lab, int times) {
    const auto n = static_cast<float>(times);
    l += lab.l * n;
    a += lab.a * n;
    b += lab.b * n;
    count += times;
  }
  Sums operator*(int times) const {
    const auto n = static_cast<float>(times);
    return {l * n, a * n, b * n, count * times};
  }
  // `part` must be made of samples already in this sum, so that the result is the sum of the
  // others. This is how a background follows from the whole cell and the foreground.
  Sums operator-(const Sums& part) const { return {l - part.l, a - part.a, b - part.b, count - part.count}; }
  Sums& operator+=(const Sums& part) {
    l += part.l, a += part.a, b += part.b, count += part.count;
    return *this;
  }
  // An empty part divides by one rather than by zero, and so has a mean of all zeros.
  Lab Mean() const {
    const float n = count > 0 ? static_cast<float>(count) : 1.0F;
    return {l / n, a / n, b / n};
  }
  // The squared error of showing the part in `colour`, less the sum of the
  // samples' squares (the same for every split of a cell).
  float Error(const Lab& colour) const {
    // The squared distances multiplied out, which needs only the sums and the count, not the
    // samples. Samples with l of 1 and 3 shown as 2 give -2 * 2 * 4 + 2 * 4 = -8; their squares
    // add up to 10, and the true error is 10 - 8 = 2.
    return -2 * (colour.l * l + colour.a * a + colour.b * b) +
           static_cast<float>(count) * (colour.l * colour.l + colour.a * colour.a + colour.b * colour.b);
  }
};

std::uint32_t Pack(render::Rgb rgb) {
  return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

void AppendNumber(std::string& out, std::uint32_t value) {
  // Ten digits hold the largest 32-bit value. They are produced last digit first, hence the second
  // loop that reverses them, and the do-while lets zero print as one digit.
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) out += digits[--count];
}

void AppendColour(std::string& out, bool foreground, std::uint32_t colour, render::ColourDepth depth) {
  switch (depth) {
    case render::ColourDepth::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      AppendNumber(out, colour >> 16);
      out += ';';
      AppendNumber(out, (colour >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, colour & 0xFF);
      break;
    case render::ColourDepth::Xterm256:
      out += foreground ? "38;5;" : "48;5;";
      AppendNumber(out, colour);
      break;
    case render::ColourDepth::Ansi16:
      // Entries 0 to 7 use the codes from 30 or 40, and 8 to 15 the bright ones 60 higher: entry 9
      // is 91 as a foreground and 101 as a background.
      AppendNumber(out, (foreground ? 30 : 40) + (colour < 8 ? colour : colour - 8 + 60));
      break;
  }
}

// Takes a row and column counted from 0; the terminal counts both from 1.
void AppendMove(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, static_cast<std::uint32_t>(row + 1));
  out += ';';
  AppendNumber(out, static_cast<std::uint32_t>(column + 1));
  out += 'H';
}

}  // namespace

SymbolPicture::SymbolPicture(render::ColourDepth depth, bool blocks)
    : depth_(depth), blocks_(blocks), matcher_(depth) {}

// `shape` indexes the table directly, so it must be below kShapeCount, as the shapes in Cells()
// are.
const char* SymbolPicture::Glyph(std::uint8_t shape) { return kShapes[shape].glyph; }
std::uint64_t SymbolPicture::Coverage(std::uint8_t shape) { return kShapes[shape].coverage; }

void SymbolPicture::Forget() { sent_.clear(); }

bool SymbolPicture::LayoutStale(const render::IndexedFrame& frame, const PicturePlace& place) const {
  // The place's top and left are left out on purpose: a picture that only moves keeps its samples
  // and shapes, and Render has just to send it again.
  return place.rows != place_.rows || place.columns != place_.columns || frame.indices != indices_;
}

bool SymbolPicture::ShapesStale(const render::IndexedFrame& frame, long brightness, bool dim) const {
  // A pending Settle overrides the brightness rules, so even a dim palette gets its shapes chosen
  // when the picture has come to rest on it.
  if (settle_) return frame.palette != shapesPalette_;
  if (dim) return false;
  // Shapes chosen at a brightness of 1000 stay until it exceeds 4000. Without the factor each step
  // of a fade-in would choose them all again.
  return !shaped_ || brightness > 4 * brightness_;
}

bool SymbolPicture::Settle() {
  // Before the first Render there are no cells and nothing to settle. The request stays in settle_
  // until the next Render, which uses it once and clears it.
  settle_ = !cells_.empty() && lastPalette_ != shapesPalette_;
  return settle_;
}

void SymbolPicture::SampleCell(int row, int column, std::array<Lab, 64>& samples) const {
  for (int y = 0; y < kGrid; ++y) {
    const int top = rowStarts_[static_cast<std::size_t>(row * kGrid + y)];
    const int bottom = rowEnds_[static_cast<std::size_t>(row * kGrid + y)];
    for (int x = 0; x < kGrid; ++x) {
      const int left = columnStarts_[static_cast<std::size_t>(column * kGrid + x)];
      const int right = columnEnds_[static_cast<std::size_t>(column * kGrid + x)];
      // One source pixel needs no averaging; its Lab colour is taken as it is.
      if (bottom - top == 1 && right - left == 1) {
        samples[static_cast<std::size_t>(y * kGrid + x)] = labs_[pixels_[top * width_ + left]];
        continue;
      }
      Sums box;
      for (int sy = top; sy < bottom; ++sy) {
        const std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(sy) * width_;
        for (int sx = left; sx < right; ++sx) box.Add(labs_[line[sx]]);
      }
      samples[static_cast<std::size_t>(y * kGrid + x)] = box.Mean();
    }
  }
}

// The sums of each sample row, column and quadrant of a cell give every
// shape's.
struct SymbolPicture::CellSums {
  // Quadrants are numbered top left, top right, bottom left, bottom right, in the order of shapes
  // 15 to 18. Sample y = 5, x = 2 falls in (5 / 4) * 2 + 2 / 4 = 2, the bottom left.
  Sums rows[kGrid], columns[kGrid], quadrants[4], all;
};

std::uint8_t SymbolPicture::ChooseShape(const std::array<Lab, 64>& samples) const {
  CellSums sums;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const Lab& lab = samples[static_cast<std::size_t>(y * kGrid + x)];
      sums.rows[y].Add(lab);
      sums.columns[x].Add(lab);
      sums.quadrants[(y / 4) * 2 + x / 4].Add(lab);
    }
  // The rows alone already hold each sample once; adding the columns as well would count them
  // twice.
  for (const Sums& row : sums.rows) sums.all += row;
  return ChooseShape(sums);
}

// Where the picture is enlarged, the same sums from each source pixel once,
// weighted by its samples in each row, column and quadrant.
std::uint8_t SymbolPicture::ChooseShapeOfGroups(int row, int column) const {
  const Groups& rows = rowGroups_[static_cast<std::size_t>(row)];
  const Groups& columns = columnGroups_[static_cast<std::size_t>(column)];
  CellSums sums;
  std::array<Sums, kGrid> perColumn{};  // each column group's sum over the cell's rows
  std::array<int, kGrid> leftOf{};      // each column group's samples in the left half
  // Column groups of 3, 3 and 2 samples start at x = 0, 3 and 6, so 3, 1 and 0 of their samples
  // lie left of the middle. A group that straddles it is thus shared between both halves.
  for (int c = 0, x = 0; c < columns.count; x += columns.size[c++])
    leftOf[c] = std::clamp(kGrid / 2 - x, 0, int{columns.size[c]});
  for (int r = 0, y = 0; r < rows.count; y += rows.size[r++]) {
    const std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(rows.source[r]) * width_;
    Sums left, right;
    for (int c = 0; c < columns.count; ++c) {
      const Lab& lab = labs_[line[columns.source[c]]];
      left.Add(lab, leftOf[c]);
      right.Add(lab, columns.size[c] - leftOf[c]);
      perColumn[c].Add(lab, rows.size[r]);
    }
    // `left` and `right` cover one sample row of eight samples. All rows of the group show the
    // same source row, so each gets this sum, and the quadrants take it as often as the group has
    // rows above or below the middle.
    Sums whole = left;
    whole += right;
    for (int k = 0; k < rows.size[r]; ++k) sums.rows[y + k] = whole;
    const int top = std::clamp(kGrid / 2 - y, 0, int{rows.size[r]});
    const int bottom = rows.size[r] - top;
    sums.quadrants[0] += left * top;
    sums.quadrants[1] += right * top;
    sums.quadrants[2] += left * bottom;
    sums.quadrants[3] += right * bottom;
    sums.all += whole * rows.size[r];
  }
  // perColumn is already weighted by the row sizes and so is the sum of one full sample column;
  // every sample column of the group has the same.
  for (int c = 0, x = 0; c < columns.count; x += columns.size[c++])
    for (int k = 0; k < columns.size[c]; ++k) sums.columns[x + k] = perColumn[c];
  return ChooseShape(sums);
}

std::uint8_t SymbolPicture::ChooseShape(const CellSums& sums) const {
  // The blank needs no block elements; with this shape the whole cell is shown in its background
  // colour.
  if (!blocks_) return 0;
  const auto& rows = sums.rows;
  const auto& columns = sums.columns;
  const auto& quadrants = sums.quadrants;
  const Sums& all = sums.all;
  // Each split's error with the colours as they are; with fewer colours,
  // the few best splits again with the colours the terminal shows.
  // Sorted as small pairs, the parts' sums kept aside by shape: the same
  // comparisons give the same order.
  struct Candidate {
    float error;
    int shape;
  };
  std::array<Candidate, kShapeCount> candidates;
  std::array<Sums, kShapeCount> foregrounds;
  int count = 0;
  auto add = [&](int shape, const Sums& foreground) {
    const Sums background = all - foreground;
    foregrounds[static_cast<std::size_t>(shape)] = foreground;
    // A part's mean is the colour with the least squared error for it, so this is the best the
    // split could do if any colour could be shown.
    candidates[static_cast<std::size_t>(count++)] = {
        foreground.Error(foreground.Mean()) + background.Error(background.Mean()), shape};
  };
  add(0, Sums{});
  Sums lower, left;
  // Each step grows both parts by one eighth, so no shape is summed afresh: k = 1 takes sample row
  // 7 for shape 1 and column 0 for shape 8, and k = 7 ends at shapes 7 and 14.
  for (int k = 1; k < kGrid; ++k) {
    lower += rows[kGrid - k];
    add(k, lower);
    left += columns[k - 1];
    add(7 + k, left);
  }
  for (int q = 0; q < 4; ++q) add(15 + q, quadrants[q]);
  Sums diagonal = quadrants[0];
  diagonal += quadrants[3];
  add(19, diagonal);
  auto better = [](const Candidate& x, const Candidate& y) { return x.error < y.error; };
  // In true colour the terminal can be sent each mean itself, so the first ranking decides. On an
  // equal error the lower shape number wins, as min_element keeps the first.
  if (depth_ == render::ColourDepth::TrueColour)
    return static_cast<std::uint8_t>(std::min_element(candidates.begin(), candidates.end(), better)->shape);
  // Every finalist costs two palette searches, one for each part, which is why only the four best
  // splits get them.
  constexpr int kFinalists = 4;
  std::partial_sort(candidates.begin(), candidates.begin() + kFinalists, candidates.end(), better);
  auto shown = [&](const Sums& part) {
    // An empty part has no samples and thus no error; it is not matched to a palette entry.
    return part.count == 0 ? 0.0F : part.Error(matcher_.LabOfEntry(matcher_.ForPicture(part.Mean())));
  };
  // The blank is always among them: a cell in one colour is often the best
  // once the colours are few.
  int best = 0;
  float bestError = shown(all);
  for (int i = 0; i < kFinalists; ++i) {
    const Candidate& candidate = candidates[static_cast<std::size_t>(i)];
    // A part's error in any one colour is at least that in its mean: no
    // later finalist can do better than the best so far.
    if (candidate.error >= bestError) break;
    // The blank's error is already in bestError. It skips only itself, as the finalists after it
    // may still be better.
    if (candidate.shape == 0) continue;
    const Sums& foreground = foregrounds[static_cast<std::size_t>(candidate.shape)];
    const float e = shown(foreground) + shown(all - foreground);
    if (e < bestError) {
      bestError = e;
      best = candidate.shape;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// Appends to the end of weighed_, so the cells must be weighed in the order of their index, and
// Render notes the run's start and end around each call.
void SymbolPicture::WeighCell(int row, int column, std::uint8_t shape) {
  const Groups& rows = rowGroups_[static_cast<std::size_t>(row)];
  const Groups& columns = columnGroups_[static_cast<std::size_t>(column)];
  // A cell shrunk in either direction gets an empty run; CellMeans tests the same condition and
  // reads its source pixels instead.
  if (rows.count == 0 || columns.count == 0) return;
  const std::uint64_t coverage = kShapes[shape].coverage;
  for (int r = 0; r < rows.count; ++r) {
    const std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(rows.source[r]) * width_;
    for (int c = 0; c < columns.count; ++c)
      weighed_.push_back({line[columns.source[c]], static_cast<std::uint8_t>(rows.size[r] * columns.size[c]),
                          static_cast<std::uint8_t>(Popcount(rows.samples[r] & columns.samples[c] & coverage))});
  }
}

void SymbolPicture::CellMeans(int row, int column, std::uint8_t shape, std::size_t index, Lab* means) const {
  // The mean colour of the source pixels under each part, part 1 the
  // foreground. Where the picture is enlarged, neighbouring samples share a
  // source pixel: each such pixel is counted once, with the number of its
  // samples in each part.
  std::array<Lab, 2> sums{};
  std::array<int, 2> counts{};
  const std::uint64_t coverage = kShapes[shape].coverage;
  auto add = [&](const Lab& lab, int foreground, int background) {
    const auto f = static_cast<float>(foreground), g = static_cast<float>(background);
    sums[1].l += lab.l * f, sums[1].a += lab.a * f, sums[1].b += lab.b * f;
    sums[0].l += lab.l * g, sums[0].a += lab.a * g, sums[0].b += lab.b * g;
    counts[1] += foreground;
    counts[0] += background;
  };
  const std::size_t firstRow = static_cast<std::size_t>(row * kGrid);
  const std::size_t firstColumn = static_cast<std::size_t>(column * kGrid);
  const Groups& rows = rowGroups_[static_cast<std::size_t>(row)];
  const Groups& columns = columnGroups_[static_cast<std::size_t>(column)];
  if (rows.count > 0 && columns.count > 0) {
    // All samples, and those of the foreground; the background is the rest.
    Lab all{}, front{};
    int allCount = 0, frontCount = 0;
    // weighedStarts_ has one entry more than there are cells, so the last cell's run has an end
    // too.
    const Weighed* end = weighed_.data() + weighedStarts_[index + 1];
    for (const Weighed* pixel = weighed_.data() + weighedStarts_[index]; pixel != end; ++pixel) {
      const Lab& lab = labs_[pixel->entry];
      const int samples = pixel->samples;
      const auto weight = static_cast<float>(samples);
      all.l += lab.l * weight, all.a += lab.a * weight, all.b += lab.b * weight;
      allCount += samples;
      // A blank has no foreground, and its front sums stay at zero.
      if (coverage == 0) continue;
      const int foreground = pixel->foreground;
      const auto f = static_cast<float>(foreground);
      front.l += lab.l * f, front.a += lab.a * f, front.b += lab.b * f;
      frontCount += foreground;
    }
    sums[1] = front;
    counts[1] = frontCount;
    sums[0] = {all.l - front.l, all.a - front.a, all.b - front.b};
    counts[0] = allCount - frontCount;
  } else {
    for (std::size_t y = 0; y < kGrid; ++y)
      for (std::size_t x = 0; x < kGrid; ++x) {
        const int part = static_cast<int>((coverage >> (y * kGrid + x)) & 1);
        // The boxes of a cell's samples can differ in size, and here each source pixel weighs the
        // same, whatever box it is in. ChooseShape, by contrast, gives each sample the same
        // weight.
        for (int sy = rowStarts_[firstRow + y]; sy < rowEnds_[firstRow + y]; ++sy) {
          const std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(sy) * width_;
          for (int sx = columnStarts_[firstColumn + x]; sx < columnEnds_[firstColumn + x]; ++sx)
            add(labs_[line[sx]], part, 1 - part);
        }
      }
  }
  auto mean = [&](std::size_t part) {
    // At least one, so that an empty part, such as a blank's foreground, does not divide by zero.
    const float n = static_cast<float>(std::max(counts[part], 1));
    return Lab{sums[part].l / n, sums[part].a / n, sums[part].b / n};
  };
  means[0] = mean(0);
  means[1] = mean(1);
}

void SymbolPicture::GroupSamples(const std::vector<std::uint16_t>& starts, const std::vector<std::uint16_t>& ends,
                                 int cells, bool rows, std::vector<Groups>& out) {
  // Starts every cell with no groups. At one source pixel a sample each group has size 1 and the
  // count is 8, so a picture at its own size takes the grouped path as well.
  out.assign(static_cast<std::size_t>(cells), Groups{});
  for (int cell = 0; cell < cells; ++cell) {
    Groups& groups = out[static_cast<std::size_t>(cell)];
    for (int i = 0; i < kGrid; ++i) {
      const std::size_t sample = static_cast<std::size_t>(cell * kGrid + i);
      if (ends[sample] - starts[sample] != 1) {  // a sample of several pixels
        // A single sample of several pixels marks the whole cell as ungrouped; what was already
        // filled in is then ignored, since readers look at the count first.
        groups.count = 0;
        break;
      }
      // The starts never decrease, so equal ones are neighbours and the last group is the only one
      // to compare with. Starts 5, 5, 5, 6, 6, 6, 7, 7 give sources 5, 6 and 7 with sizes 3, 3 and
      // 2.
      if (groups.count == 0 || groups.source[groups.count - 1] != starts[sample]) {
        groups.source[groups.count] = starts[sample];
        groups.size[groups.count] = 0;
        groups.samples[groups.count++] = 0;
      }
      ++groups.size[groups.count - 1];
      // A sample row is one whole byte of the grid and a sample column one bit in each byte, so a
      // row mask and a column mask intersect in exactly the samples of one source pixel.
      groups.samples[groups.count - 1] |=
          rows ? std::uint64_t{0xFF} << (kGrid * i) : std::uint64_t{0x0101010101010101ULL} << i;
    }
  }
}

std::uint32_t SymbolPicture::Shown(const Lab& mean) const {
  if (depth_ == render::ColourDepth::TrueColour) return Pack(RgbOf(mean));
  return static_cast<std::uint32_t>(matcher_.ForPicture(mean));
}

std::string SymbolPicture::Render(const render::IndexedFrame& frame, const PicturePlace& place) {
  long brightness = 0;
  int brightest = 0;
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const render::Rgb rgb = frame.palette[entry];
    labs_[entry] = LabOf(rgb);
    brightness += rgb.red + rgb.green + rgb.blue;
    brightest = std::max({brightest, int{rgb.red}, int{rgb.green}, int{rgb.blue}});
  }
  // The first frames of a fade-in, all but black, show as cells of one
  // colour: their shapes would be chosen from hardly any light.
  const bool dim = brightest < kDimLevel;
  // Borrowed from `frame` for the length of this call; the methods that read pixels rely on it,
  // Print does not.
  pixels_ = frame.indices.data();
  width_ = frame.width;
  // Both questions compare with the state of the previous call, so they must be answered before
  // place_, brightness_, the palettes and settle_ are overwritten below.
  const bool stale = LayoutStale(frame, place);
  const bool reshape = stale || ShapesStale(frame, brightness, dim);
  // A move alone also makes sent_ useless, since it describes cells at other positions on the
  // screen.
  if (place.rows != place_.rows || place.columns != place_.columns || place.top != place_.top ||
      place.left != place_.left)
    sent_.clear();
  if (stale) {
    auto ranges = [](std::vector<std::uint16_t>& starts, std::vector<std::uint16_t>& ends, int samples, int source) {
      starts.resize(static_cast<std::size_t>(samples));
      ends.resize(static_cast<std::size_t>(samples));
      for (int i = 0; i < samples; ++i) {
        // Shrinking gives ranges that meet without gaps: 20 pixels over 8 samples start 0 to 2, 2
        // to 5, 5 to 7.
        int start = i * source / samples;
        int end = (i + 1) * source / samples;
        // Where the picture is enlarged, a sample is the pixel it falls on.
        if (end <= start) {
          // The pixel under the sample's middle: with 3 pixels over 8 samples, sample 3 has start
          // and end both 1, and (2 * 3 + 1) * 3 / 16 = 1 gives the range 1 to 2.
          start = std::min((2 * i + 1) * source / (2 * samples), source - 1);
          end = start + 1;
        }
        starts[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(start);
        ends[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(end);
      }
    };
    ranges(columnStarts_, columnEnds_, place.columns * kGrid, frame.width);
    ranges(rowStarts_, rowEnds_, place.rows * kGrid, frame.height);
    // The groups are read off the ranges just made. A stale layout always means a reshape, so the
    // weighed runs are rebuilt for the new groups as well.
    GroupSamples(columnStarts_, columnEnds_, place.columns, false, columnGroups_);
    GroupSamples(rowStarts_, rowEnds_, place.rows, true, rowGroups_);
    indices_ = frame.indices;
  }
  if (reshape) {
    brightness_ = brightness;
    shapesPalette_ = frame.palette;
    // A dim frame leaves shaped_ false, which makes the first brighter one choose shapes. It must
    // be set before settle_ is cleared.
    shaped_ = !dim || settle_;
  }
  lastPalette_ = frame.palette;
  settle_ = false;
  place_ = place;
  // With the layout unchanged the size is too, and the cells keep their shapes for the new
  // palette.
  cells_.resize(static_cast<std::size_t>(place.rows * place.columns));
  means_.resize(2 * cells_.size());
  std::array<Lab, 64> samples;
  if (reshape) {
    // Exactly what WeighCell will add, so the run is made once, with no
    // doubling on the way.
    std::size_t groupedRows = 0, groupedColumns = 0;
    for (int row = 0; row < place.rows; ++row) groupedRows += rowGroups_[static_cast<std::size_t>(row)].count;
    for (int column = 0; column < place.columns; ++column)
      groupedColumns += columnGroups_[static_cast<std::size_t>(column)].count;
    weighed_.clear();
    // Gives memory back after a much larger picture; the vector is empty here, so nothing has to
    // be copied.
    if (weighed_.capacity() > 2 * groupedRows * groupedColumns) weighed_.shrink_to_fit();
    // The sum over all cells is the product of the two totals: cell rows with 3 and 2 source rows
    // and cell columns with 4 and 4 source columns make 5 * 8 = 40 entries.
    weighed_.reserve(groupedRows * groupedColumns);
    weighedStarts_.assign(cells_.size() + 1, 0);
  }
  for (int row = 0; row < place.rows; ++row)
    for (int column = 0; column < place.columns; ++column) {
      const auto index = static_cast<std::size_t>(row * place.columns + column);
      Cell& cell = cells_[index];
      if (reshape) {
        cell.shape = 0;
        if (shaped_) {
          // Groups need single pixel samples in both directions; a cell enlarged in one and shrunk
          // in the other is sampled.
          if (rowGroups_[static_cast<std::size_t>(row)].count > 0 &&
              columnGroups_[static_cast<std::size_t>(column)].count > 0) {
            cell.shape = ChooseShapeOfGroups(row, column);
          } else {
            SampleCell(row, column, samples);
            cell.shape = ChooseShape(samples);
          }
        }
        weighedStarts_[index] = static_cast<std::uint32_t>(weighed_.size());
        WeighCell(row, column, cell.shape);
        weighedStarts_[index + 1] = static_cast<std::uint32_t>(weighed_.size());
      }
      // Runs for every palette, reshaped or not, as the means depend on labs_. Each cell owns two
      // neighbouring entries, background first.
      CellMeans(row, column, cell.shape, index, means_.data() + 2 * index);
    }
  // The colours the terminal shows, once all the means are known: a loop of
  // sums alone runs faster than one broken by the searches.
  for (std::size_t index = 0; index < cells_.size(); ++index) {
    Cell& cell = cells_[index];
    cell.background = Shown(means_[2 * index]);
    // A blank's foreground is set to a fixed 0, so that a colour nobody sees cannot make the cell
    // differ from the one sent.
    cell.foreground = cell.shape != 0 ? Shown(means_[2 * index + 1]) : 0;
  }
  return Print();
}

std::string SymbolPicture::Print() {
  std::string out;
  // Forget and a change of place empty sent_, so a different size means the screen is unknown. The
  // flag is kept because sent_ gets its full size in the next line.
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
      // The pen's state is unknown at the start, so the first cell written is preceded by a reset.
      // When no cell changed, the result stays empty.
      if (out.empty()) out = "\x1b[0m";
      // Each glyph moves the cursor on by one column, so a run of changed neighbours needs one
      // move only. The first cell written in each row always gets one.
      if (cursor != column) AppendMove(out, place_.top + row, place_.left + column);
      // The pen's changes, written in place; none, no sequence at all.
      const std::size_t pen = out.size();
      out += "\x1b[";
      // A blank shows no foreground, so it keeps the pen's.
      if (cell.shape != 0 && (!foregroundKnown || cell.foreground != foreground)) {
        AppendColour(out, true, cell.foreground, depth_);
        foreground = cell.foreground;
        foregroundKnown = true;
      }
      if (!backgroundKnown || cell.background != background) {
        if (out.size() != pen + 2) out += ';';
        AppendColour(out, false, cell.background, depth_);
        background = cell.background;
        backgroundKnown = true;
      }
      // Only the two opening bytes were added, so they are taken back. Closing them with 'm' would
      // be a full reset and lose the colours the pen is assumed to have.
      if (out.size() == pen + 2)
        out.resize(pen);
      else
        out += 'm';
      out += kShapes[cell.shape].glyph;
      // Recorded as shown from here on, so the returned bytes have to reach the terminal, or
      // Forget must be called.
      sent_[index] = cell;
      cursor = column + 1;
    }
  }
  return out;
}

}  // namespace hosts

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#include <emmintrin.h>
#endif

#include "render/fast/FastKernels.h"
#include "render/fast/FrameScratch.h"

namespace {

// Neighbouring columns often change in the same row, so the counting sort
// below keeps the current row's tally in a register and writes it once the
// row changes, rather than adding to memory column by column, where every
// addition would wait for the one before.
struct RowTally {
  std::uint32_t* counts;
  std::int64_t row = -1;
  std::uint32_t run = 0;
  void Add(std::int64_t y) {
    if (y != row) {
      Flush();
      row = y;
    }
    ++run;
  }
  void Flush() {
    if (run != 0) counts[row] += run;
    run = 0;
  }
};

// Hands out the places of one row after another in the same way.
struct RowPlaces {
  std::uint32_t* next;
  std::int64_t row = -1;
  std::uint32_t place = 0;
  std::uint32_t Take(std::int64_t y) {
    if (y != row) {
      Flush();
      row = y;
      place = next[y];
    }
    return place++;
  }
  void Flush() {
    if (row >= 0) next[row] = place;
  }
};

// Sorts the two ends of every column's span by row (a counting sort), so
// that each row finds the columns that change there without looking at the
// others.
void SortChanges(const ColumnSpans& spans, FrameScratch& scratch, int width, int height) {
  std::vector<std::uint32_t>& first = scratch.changeFirst;
  first.assign(static_cast<std::size_t>(height) + 2, 0);
  // Sized for the most changes a surface of this width can have, so that
  // frames with more changes than the last allocate nothing.
  const std::size_t most = 2 * static_cast<std::size_t>(width);
  scratch.changeColumn.resize(most);
  scratch.changeColour.resize(most);
  const std::int32_t* top = spans.top.data();
  const std::uint32_t* rows = spans.rows.data();
  const auto end = [top, rows](int x) { return static_cast<std::int64_t>(top[x]) + rows[x]; };
  // Counted at index row + 2, so that after the prefix sums first[row + 1] is
  // where the row's changes go and, once placed, where the next row's begin.
  RowTally tops{first.data() + 2}, ends{first.data() + 2};
  for (int x = 0; x < width; ++x) {
    if (rows[x] == 0) continue;
    tops.Add(top[x]);
    if (end(x) < height) ends.Add(end(x));
  }
  tops.Flush();
  ends.Flush();
  for (std::size_t y = 2; y < first.size(); ++y) first[y] += first[y - 1];
  // Tops and ends in turn, as a top and an end may fall in the same row.
  const auto place = [&scratch](std::uint32_t k, int column, Colour colour) {
    scratch.changeColumn[k] = static_cast<std::uint32_t>(column);
    scratch.changeColour[k] = colour;
  };
  RowPlaces places{first.data() + 1};
  for (int x = 0; x < width; ++x) {
    if (rows[x] == 0) continue;
    place(places.Take(top[x]), x, spans.colour[x]);
  }
  places.Flush();
  places = RowPlaces{first.data() + 1};
  for (int x = 0; x < width; ++x) {
    if (rows[x] == 0 || end(x) >= height) continue;
    place(places.Take(end(x)), x, kBackground);
  }
  places.Flush();
}

// Marks the rows from `from` up to `to` in the running sums of `changed`.
void MarkRows(std::vector<std::int32_t>& changed, std::int64_t from, std::int64_t to) {
  if (from >= to) return;
  ++changed[static_cast<std::size_t>(from)];
  --changed[static_cast<std::size_t>(to)];
}

// Which rows of the new image differ from the image of `held`, which the
// surface holds: changed[y] ends up above zero where they do. A column whose
// colour stays changes only where one span reaches and the other does not.
void MarkChangedRows(const ColumnSpans& spans, const ColumnSpans& held, std::vector<std::int32_t>& changed, int width,
                     int height) {
  changed.assign(static_cast<std::size_t>(height) + 1, 0);
  for (int x = 0; x < width; ++x) {
    const std::int64_t oldTop = held.top[x], oldEnd = oldTop + held.rows[x];
    const std::int64_t newTop = spans.top[x], newEnd = newTop + spans.rows[x];
    if (held.rows[x] == 0) {
      MarkRows(changed, newTop, newEnd);
    } else if (spans.rows[x] == 0) {
      MarkRows(changed, oldTop, oldEnd);
    } else if (held.colour[x] != spans.colour[x]) {
      MarkRows(changed, std::min(oldTop, newTop), std::max(oldEnd, newEnd));
    } else {
      MarkRows(changed, std::min(oldTop, newTop), std::max(oldTop, newTop));
      MarkRows(changed, std::min(oldEnd, newEnd), std::max(oldEnd, newEnd));
    }
  }
  for (int y = 1; y <= height; ++y) changed[y] += changed[y - 1];
}

// Writes count pixels at to, from from or (without it) the background.
// Streamed, the stores go to memory without first reading each line into
// this core's cache.
struct RowWriter {
  bool stream = false;
  void Write(Colour* to, const Colour* from, std::size_t count) const {
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
    if (stream) {
      std::size_t i = 0;
      for (; i < count && reinterpret_cast<std::uintptr_t>(to + i) % 16 != 0; ++i) to[i] = from ? from[i] : kBackground;
      const __m128i background = _mm_set1_epi32(static_cast<int>(kBackground));
      for (; i + 4 <= count; i += 4) {
        const __m128i four = from ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)) : background;
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), four);
      }
      for (; i < count; ++i) to[i] = from ? from[i] : kBackground;
      return;
    }
#endif
    if (from) std::memcpy(to, from, count * sizeof(Colour));
    else FillColour(to, count, kBackground);
  }
  void Finish() const {
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
    if (stream) _mm_sfence();
#endif
  }
};

// A frame of 16 MiB or more is written past the caches: with the display's
// two images and its own pixels it outgrows the last cache, so the server
// reads it from memory either way, and the stores then need not read each line
// first. A smaller frame stays in the caches, where the server finds it; at
// 1920x1080 streaming it made the frame alone half as slow again, for no gain
// in the window.
constexpr std::size_t kStreamedPixels = std::size_t{1} << 22;

}  // namespace

// One pass over the image in memory order, clearing and drawing together: a
// row differs from the one above only where a span begins or ends. Runs of
// rows that no span touches are cleared as one block, and a run of rows where
// no span begins or ends is the first of them repeated. Where the surface
// holds the image of `held`, the rows that stay the same are not written.
void FillRowsByChanges(Surface& surface, const ColumnSpans& spans, const ColumnSpans* held, KernelScratch& kept) {
  const int width = surface.width, height = surface.height;
  if (width == 0 || height == 0) return;
  // The view stood still: the surface holds this very image.
  if (held && held->top == spans.top && held->rows == spans.rows && held->colour == spans.colour) return;
  FrameScratch& scratch = ScratchOf(kept);
  SortChanges(spans, scratch, width, height);
  if (held) MarkChangedRows(spans, *held, scratch.rowChanged, width, height);
  const std::int32_t* changed = held ? scratch.rowChanged.data() : nullptr;
  const auto rowChanged = [changed](int y) { return !changed || changed[y] > 0; };
  scratch.row.assign(static_cast<std::size_t>(width), kBackground);
  Colour* row = scratch.row.data();
  Colour* out = surface.pixels.data();
  const RowWriter writer{static_cast<std::size_t>(width) * height >= kStreamedPixels};
  // Rows from `first` up to `last`, each a copy of `from` or (without it)
  // background, the changed ones written.
  const auto writeRows = [&](int first, int last, const Colour* from) {
    for (int y = first; y < last;) {
      if (!rowChanged(y)) {
        ++y;
        continue;
      }
      int end = y + 1;
      if (!from)
        while (end < last && rowChanged(end)) ++end;
      writer.Write(out + static_cast<std::size_t>(y) * width, from, static_cast<std::size_t>(end - y) * width);
      y = end;
    }
  };
  const std::uint32_t* changeFirst = scratch.changeFirst.data();
  int coloured = 0;  // pixels of the row that are not background
  int blankFrom = 0;  // the first row of the run of blank rows not yet cleared
  for (int y = 0; y < height;) {
    for (std::uint32_t k = changeFirst[y]; k < changeFirst[y + 1]; ++k) {
      Colour& pixel = row[scratch.changeColumn[k]];
      const Colour colour = scratch.changeColour[k];
      coloured += int{colour != kBackground} - int{pixel != kBackground};
      pixel = colour;
    }
    if (coloured == 0) {
      ++y;
      continue;
    }
    writeRows(blankFrom, y, nullptr);
    int same = y + 1;  // the rows up to here are all this one
    while (same < height && changeFirst[same] == changeFirst[same + 1]) ++same;
    writeRows(y, same, row);
    blankFrom = y = same;
  }
  writeRows(blankFrom, height, nullptr);
  writer.Finish();
}

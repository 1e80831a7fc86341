// The blocks of a scene: axis-aligned rectangles fixed in the world, in model coordinates
// (Y up from the floor). A scene holds at most MaxBlocks, in the order its file gives them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velk {

inline constexpr int MaxBlocks = 1000;

// One block: its lower-left corner and its size, 32-bit floats; a width and a height
// above 0, every field finite.
struct Block {
  float X = 0, Y = 0, W = 0, H = 0;
};

// Whether a block's fields make a block: all finite, width and height above 0.
bool IsValidBlock(const Block& block);

// A block as the contact rules read it: its faces, and the bounds that decide its tests
// (core/physics_rules.h, BlockContact), formed once from its fields.
struct BlockFaces {
  double left = 0, right = 0, bottom = 0, top = 0;  // X, float(X + W), Y, float(Y + H)
  // The swept box meets the catch zone: float(x1 + R) > float(left - 0.1) exactly when
  // x1 + R > touchLeft, and so on for the other three.
  double touchLeft = 0, touchRight = 0, touchBottom = 0, touchTop = 0;
  // Where the vertex was before its move: above the top, left or right of the sides,
  // below the bottom, each within 0.1.
  double fromTop = 0, fromLeft = 0, fromRight = 0, fromBottom = 0;
  // The vertex's centre lies more than 0.1 inside: float(x) > float(left + 0.1) exactly
  // when x > insideLeft, float(x) < float(right - 0.1) when x < insideRight, and so on.
  double insideLeft = 0, insideRight = 0, insideBottom = 0, insideTop = 0;
};
BlockFaces FacesOf(const Block& block);

// The blocks' faces in file order, and a grid of equal columns over their span, each
// with the blocks that reach into it in file order, so that the blocks near a vertex are
// found without a look at the others.
class BlockIndex {
 public:
  explicit BlockIndex(const std::vector<Block>& blocks);
  const std::vector<BlockFaces>& faces() const { return faces_; }
  // Calls near(faces, file index) for every block with left < hi and right > lo, in file
  // order; none when lo or hi is a NaN.
  template <class F>
  void forEachNear(double lo, double hi, F&& near) const;

 private:
  // The column of x: monotonic in x, clamped to the grid. A block lies in the columns of
  // its left to its right edge, so every block that meets lo..hi lies in a column of
  // column(lo)..column(hi).
  int column(double x) const {
    const double c = (x - origin_) * perColumn_;
    return c < 0 ? 0 : c >= columns_ - 1 ? columns_ - 1 : static_cast<int>(c);
  }
  template <class F>
  void forEachNearInColumns(double lo, double hi, int first, int last, F&& near) const;

  std::vector<BlockFaces> faces_;
  double origin_ = 0, perColumn_ = 0;
  int columns_ = 1;
  std::vector<int> columnStart_;       // column c's blocks: members_[columnStart_[c] ..
  std::vector<std::int16_t> members_;  // .. columnStart_[c + 1]], file indices ascending
};

// The blocks of one document. Copies share one table that is never changed in place, so
// that every history step and every trial copies a pointer, not the blocks; a change makes
// a new table. Two lists are equal when their blocks have the same bits in the same order.
class BlockList {
 public:
  int size() const { return table_ ? static_cast<int>(table_->blocks.size()) : 0; }
  bool empty() const { return size() == 0; }
  const Block& operator[](int i) const { return table_->blocks[static_cast<std::size_t>(i)]; }
  const Block* begin() const { return table_ ? table_->blocks.data() : nullptr; }
  const Block* end() const {
    return table_ ? table_->blocks.data() + table_->blocks.size() : nullptr;
  }

  // Appends a block at the end; false, and nothing changed, when the list is full.
  bool add(const Block& block);
  // Replaces the whole list.
  void assign(std::vector<Block> blocks);
  void clear() { table_.reset(); }
  // The index of the blocks, made on first use and shared with every copy; nullptr for no
  // blocks. Safe to call from several threads at once.
  const BlockIndex* index() const;

  friend bool operator==(const BlockList& a, const BlockList& b);

 private:
  struct Table {
    std::vector<Block> blocks;
    mutable std::once_flag indexed;
    mutable std::unique_ptr<const BlockIndex> index;
  };
  std::shared_ptr<const Table> table_;
};

template <class F>
void BlockIndex::forEachNear(double lo, double hi, F&& near) const {
  if (!(lo <= hi) || faces_.empty()) return;  // also for a NaN
  const int first = column(lo), last = column(hi);
  if (first == last) {
    // One column: its blocks in file order, each tested.
    for (int m = columnStart_[first]; m < columnStart_[first + 1]; ++m) {
      const BlockFaces& b = faces_[static_cast<std::size_t>(members_[m])];
      if (b.left < hi && b.right > lo) near(b, members_[m]);
    }
    return;
  }
  forEachNearInColumns(lo, hi, first, last, near);
}

template <class F>
void BlockIndex::forEachNearInColumns(double lo, double hi, int first, int last, F&& near) const {
  // Several columns: a block is taken once, from the first of them that holds it (the
  // column of its left edge, or the query's first).
  std::array<std::int16_t, 1024> found;
  std::size_t count = 0;
  for (int c = first; c <= last; ++c)
    for (int m = columnStart_[c]; m < columnStart_[c + 1]; ++m) {
      const BlockFaces& b = faces_[static_cast<std::size_t>(members_[m])];
      const int home = column(b.left);
      if ((home == c || (c == first && home < first)) && b.left < hi && b.right > lo)
        found[count++] = members_[m];
    }
  // In file order: insertion sort, as few blocks lie near one vertex.
  for (std::size_t a = 1; a < count; ++a)
    for (std::size_t b = a; b > 0 && found[b - 1] > found[b]; --b)
      std::swap(found[b - 1], found[b]);
  for (std::size_t a = 0; a < count; ++a)
    near(faces_[static_cast<std::size_t>(found[a])], found[a]);
}

}  // namespace velk

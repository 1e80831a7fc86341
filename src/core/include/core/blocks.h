// The blocks of a scene: axis-aligned rectangles fixed in the world, in model coordinates
// (Y up from the floor). A scene holds at most MaxBlocks, in the order its file gives them.
#pragma once

#include <memory>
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

// The blocks of one document. Copies share one table that is never changed in place, so
// that every history step and every trial copies a pointer, not the blocks; a change makes
// a new table. Two lists are equal when their blocks have the same bits in the same order.
class BlockList {
 public:
  int size() const { return table_ ? static_cast<int>(table_->size()) : 0; }
  bool empty() const { return size() == 0; }
  const Block& operator[](int i) const { return (*table_)[static_cast<std::size_t>(i)]; }
  const Block* begin() const { return table_ ? table_->data() : nullptr; }
  const Block* end() const { return table_ ? table_->data() + table_->size() : nullptr; }

  // Appends a block at the end; false, and nothing changed, when the list is full.
  bool add(const Block& block);
  // Replaces the whole list.
  void assign(std::vector<Block> blocks);
  void clear() { table_.reset(); }

  friend bool operator==(const BlockList& a, const BlockList& b);

 private:
  std::shared_ptr<const std::vector<Block>> table_;
};

}  // namespace velk

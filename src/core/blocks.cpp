/*
 * Turns rectangular blocks into precomputed face limits and a column index, and keeps them in a
 * list whose copies can share one table. A change to the list builds a new table and swaps it in,
 * so lists still holding the old one keep their blocks and their index. The index is built from
 * the table's blocks on the first request and then reused.
 */
#include "core/blocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics_rules.h"

namespace velk {
namespace {

// A float sum or difference, taken as float.
float floatSum(float a, float b) { return a + b; }

}  // namespace

bool IsValidBlock(const Block& block) {
  return std::isfinite(block.X) && std::isfinite(block.Y) && std::isfinite(block.W) &&
         std::isfinite(block.H) && block.W > 0 && block.H > 0;
}

BlockFaces FacesOf(const Block& block) {
  using rules::Above;
  using rules::Below;
  constexpr float kMargin = 0.1f;
  // Both far edges are rounded to float before a margin is applied, so the limits start from the
  // rounded edge: X = 10 and W = 20 give right = 30, touchRight from about 30.1 and insideRight
  // from about 29.9.
  const float right = floatSum(block.X, block.W), top = floatSum(block.Y, block.H);
  BlockFaces f;
  f.left = block.X;
  f.right = right;
  f.bottom = block.Y;
  f.top = top;
  f.touchLeft = Above(floatSum(block.X, -kMargin));
  f.touchRight = Below(floatSum(right, kMargin));
  f.touchBottom = Above(floatSum(block.Y, -kMargin));
  f.touchTop = Below(floatSum(top, kMargin));
  f.fromTop = Above(floatSum(top, -kMargin));
  f.fromLeft = Below(floatSum(block.X, kMargin));
  f.fromRight = Above(floatSum(right, -kMargin));
  f.fromBottom = Below(floatSum(block.Y, kMargin));
  f.insideLeft = Above(floatSum(block.X, kMargin));
  f.insideRight = Below(floatSum(right, -kMargin));
  f.insideBottom = Above(floatSum(block.Y, kMargin));
  f.insideTop = Below(floatSum(top, -kMargin));
  return f;
}

BlockIndex::BlockIndex(const std::vector<Block>& blocks) {
  faces_.reserve(blocks.size());
  for (const Block& b : blocks) faces_.push_back(FacesOf(b));
  if (faces_.empty()) {
    // Two equal offsets describe one empty column.
    columnStart_ = {0, 0};
    return;
  }
  double lo = INFINITY, hi = -INFINITY;
  for (const BlockFaces& f : faces_) {
    lo = std::min(lo, f.left);
    hi = std::max(hi, f.right);
  }
  // Columns of about kColumnWidth pixels, at most kMaxColumns of them.
  constexpr double kColumnWidth = 64;
  constexpr int kMaxColumns = 4096;
  const double span = hi - lo;
  // A span of 200 gives ceil(3.125) = 4 columns, each 50 wide, so perColumn_ is 0.02.
  columns_ = static_cast<int>(std::clamp(std::ceil(span / kColumnWidth), 1.0, double{kMaxColumns}));
  origin_ = lo;
  perColumn_ = span > 0 ? columns_ / span : 0;
  std::vector<std::vector<std::int16_t>> lists(static_cast<std::size_t>(columns_));
  // A block is entered in every column from its left face to its right, so a wide one appears in
  // several lists, in ascending block order within each.
  for (std::size_t i = 0; i < faces_.size(); ++i)
    for (int c = column(faces_[i].left); c <= column(faces_[i].right); ++c)
      lists[static_cast<std::size_t>(c)].push_back(static_cast<std::int16_t>(i));
  // The lists are flattened: column c's blocks are members_ from columnStart_[c] up to
  // columnStart_[c + 1], which is why there is one more offset than columns.
  columnStart_.push_back(0);
  for (const auto& list : lists) {
    members_.insert(members_.end(), list.begin(), list.end());
    columnStart_.push_back(static_cast<int>(members_.size()));
  }
}

bool BlockList::add(const Block& block) {
  if (size() >= MaxBlocks) return false;
  auto next = std::make_shared<Table>();
  if (table_) next->blocks = table_->blocks;
  next->blocks.push_back(block);
  table_ = std::move(next);
  return true;
}

void BlockList::assign(std::vector<Block> blocks) {
  // Blocks past the limit are dropped silently, whereas add reports a full list with false.
  if (blocks.size() > static_cast<std::size_t>(MaxBlocks)) blocks.resize(MaxBlocks);
  if (blocks.empty()) {
    table_.reset();
    return;
  }
  auto next = std::make_shared<Table>();
  next->blocks = std::move(blocks);
  table_ = std::move(next);
}

const BlockIndex* BlockList::index() const {
  if (!table_) return nullptr;
  // Lists sharing a table may ask at the same time; call_once lets one build the index while the
  // others wait.
  std::call_once(table_->indexed,
                 [this] { table_->index = std::make_unique<const BlockIndex>(table_->blocks); });
  return table_->index.get();
}

bool operator==(const BlockList& a, const BlockList& b) {
  if (a.table_ == b.table_) return true;
  if (a.size() != b.size()) return false;
  // Bits, not values: a block at -0 differs from one at 0, as a file writes them.
  return a.empty() || std::memcmp(a.begin(), b.begin(), sizeof(Block) * a.size()) == 0;
}

}  // namespace velk

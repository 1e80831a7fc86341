#include "core/blocks.h"

#include <cmath>
#include <cstring>

namespace velk {

bool IsValidBlock(const Block& block) {
  return std::isfinite(block.X) && std::isfinite(block.Y) && std::isfinite(block.W) &&
         std::isfinite(block.H) && block.W > 0 && block.H > 0;
}

bool BlockList::add(const Block& block) {
  if (size() >= MaxBlocks) return false;
  auto next = table_ ? std::make_shared<std::vector<Block>>(*table_)
                     : std::make_shared<std::vector<Block>>();
  next->push_back(block);
  table_ = std::move(next);
  return true;
}

void BlockList::assign(std::vector<Block> blocks) {
  if (blocks.size() > static_cast<std::size_t>(MaxBlocks)) blocks.resize(MaxBlocks);
  if (blocks.empty())
    table_.reset();
  else
    table_ = std::make_shared<const std::vector<Block>>(std::move(blocks));
}

bool operator==(const BlockList& a, const BlockList& b) {
  if (a.table_ == b.table_) return true;
  if (a.size() != b.size()) return false;
  // Bits, not values: a block at -0 differs from one at 0, as a file writes them.
  return a.empty() || std::memcmp(a.begin(), b.begin(), sizeof(Block) * a.size()) == 0;
}

}  // namespace velk

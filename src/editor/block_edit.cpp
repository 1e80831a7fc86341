#include "editor/block_edit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/construct.h"
#include "editor/edit_ops.h"

namespace velk {
namespace {

// Strict square hit box of half-side r around (cx, cy), as a vertex's.
bool hits(double cx, double cy, float x, float y, float r) {
  return cx - r < x && x < cx + r && cy - r < y && y < cy + r;
}

// Whether the block's rectangle holds (x, y), edges included.
bool holds(const Block& block, float x, float y) {
  const BlockFaces f = FacesOf(block);
  return f.left <= x && x <= f.right && f.bottom <= y && y <= f.top;
}

// The point the mouse shows, on the grid when it is on.
float snapped(float v, float grid) { return grid > 0 ? SnapToGrid(v, grid) : v; }

// One side of a resize, from the low edge and the size: the moved edge goes to v, the
// other one stays; the side keeps at least kMinBlockSize. Gives the new low edge and size.
void resizeSide(float low, float size, bool movesHigh, float v, float& newLow, float& newSize) {
  const double high = FacesOf({.X = low, .Y = 0, .W = size, .H = 1}).right;
  if (movesHigh) {
    // The low edge stays; the high one goes to v, at least kMinBlockSize above it.
    newLow = low;
    newSize = static_cast<float>(std::max(static_cast<double>(v) - low, double{kMinBlockSize}));
  } else {
    // The high edge stays; the low one goes to v, at least kMinBlockSize below it. The size
    // is measured from the low edge as a float, and never below the minimum.
    newLow = static_cast<float>(std::min(static_cast<double>(v), high - kMinBlockSize));
    newSize = std::max(static_cast<float>(high - newLow), kMinBlockSize);
  }
}

}  // namespace

int SelectedBlock(const Scene& scene) {
  const int i = scene.interaction.SelectedBlock;
  if (scene.doc.EditMode != ConstructMode || i < 0 || i >= scene.doc.Blocks.size()) return -1;
  return i;
}

void SelectBlock(Scene& scene, int index) {
  Interaction& interaction = scene.interaction;
  ClearMultiSelect(interaction);
  interaction.CurrentLink = 0;
  interaction.DragState = Idle;
  interaction.SelectedBlock = static_cast<std::int16_t>(index);
}

void DeselectBlock(Interaction& interaction) {
  interaction.SelectedBlock = -1;
  interaction.blockDrag = {};
}

int BlockUnder(const BlockList& blocks, float x, float y) {
  for (int i = blocks.size() - 1; i >= 0; --i)
    if (holds(blocks[i], x, y)) return i;
  return -1;
}

int CornerUnder(const Block& block, float x, float y, float r) {
  const BlockFaces f = FacesOf(block);
  for (int corner : {0, 1, 2, 3}) {  // BlockCornerBits: lower left, lower right, upper ...
    const double cx = corner & CornerRight ? f.right : f.left;
    const double cy = corner & CornerTop ? f.top : f.bottom;
    if (hits(cx, cy, x, y, r)) return corner;
  }
  return -1;
}

Block BlockBetween(float x0, float y0, float x1, float y1) {
  const float left = std::min(x0, x1), bottom = std::min(y0, y1);
  // The sizes in 64 bits, then 32: a difference of two floats at least 1 apart stays >= 1.
  const auto size = [](float lo, float hi) {
    const double d = static_cast<double>(hi) - lo;
    return d >= kMinBlockSize ? static_cast<float>(d) : 0.0f;
  };
  return {.X = left,
          .Y = bottom,
          .W = size(left, std::max(x0, x1)),
          .H = size(bottom, std::max(y0, y1))};
}

Block ResizedBlock(const Block& block, int corner, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return block;
  Block b;
  resizeSide(block.X, block.W, (corner & CornerRight) != 0, x, b.X, b.W);
  resizeSide(block.Y, block.H, (corner & CornerTop) != 0, y, b.Y, b.H);
  return IsValidBlock(b) ? b : block;
}

BlockTarget BlockTargetAt(const Scene& scene, float x, float y, float r) {
  const BlockList& blocks = scene.doc.Blocks;
  const int selected = SelectedBlock(scene);
  if (selected >= 0)
    if (const int corner = CornerUnder(blocks[selected], x, y, r); corner >= 0)
      return {.kind = BlockDragKind::Resizing, .index = selected, .corner = corner};
  for (int i = blocks.size() - 1; i >= 0; --i) {
    if (const int corner = CornerUnder(blocks[i], x, y, r); corner >= 0)
      return {.kind = BlockDragKind::Resizing, .index = i, .corner = corner};
    if (holds(blocks[i], x, y)) return {.kind = BlockDragKind::Moving, .index = i, .corner = 0};
  }
  return {};
}

bool BlockPress(Scene& scene, const MouseEvent& event, const ScreenTransform& screen, bool drawing,
                float grid) {
  Interaction& interaction = scene.interaction;
  interaction.blockDrag = {};
  if (event.button == RightButton) DeselectBlock(interaction);  // as Escape
  if (event.button != LeftButton || scene.doc.EditMode != ConstructMode) return false;
  const bool onObject =
      liveVertex(scene.doc, interaction.HoverVertex) || liveLink(scene.doc, interaction.HoverLink);
  // Shift edits the vertex selection.
  if (onObject || event.shift == ShiftBit) {
    DeselectBlock(interaction);
    return false;
  }
  const float mx = screen.worldX(event.x), my = screen.worldY(event.y);
  if (const BlockTarget t = BlockTargetAt(scene, mx, my, screen.worldLength(PickRadius));
      t.kind != BlockDragKind::None) {
    SelectBlock(scene, t.index);
    interaction.blockDrag = {.kind = t.kind,
                             .corner = static_cast<std::uint8_t>(t.corner),
                             .x0 = mx,
                             .y0 = my,
                             .x1 = mx,
                             .y1 = my,
                             .start = scene.doc.Blocks[t.index]};
    return true;
  }
  DeselectBlock(interaction);
  if (!drawing) return false;
  // Empty space with drawing on: a new block from here; a chain of clicks ends.
  ClearMultiSelect(interaction);
  interaction.CurrentLink = 0;
  interaction.DragState = Idle;
  const float x = snapped(mx, grid), y = snapped(my, grid);
  interaction.blockDrag = {
      .kind = BlockDragKind::Drawing, .x0 = x, .y0 = y, .x1 = x, .y1 = y, .start = {}};
  return true;
}

void BlockMouseMove(Scene& scene, const MouseEvent& event, const ScreenTransform& screen,
                    float grid) {
  BlockDrag& drag = scene.interaction.blockDrag;
  const int selected = SelectedBlock(scene);
  const float mx = screen.worldX(event.x), my = screen.worldY(event.y);
  switch (drag.kind) {
    case BlockDragKind::None:
      return;
    case BlockDragKind::Drawing:
      drag.x1 = snapped(mx, grid);
      drag.y1 = snapped(my, grid);
      return;
    case BlockDragKind::Moving:
      if (selected >= 0) {
        // The corner moves with the mouse, in 32 bits, onto the grid when it is on.
        Block b = drag.start;
        b.X = snapped(drag.start.X + (mx - drag.x0), grid);
        b.Y = snapped(drag.start.Y + (my - drag.y0), grid);
        if (!IsValidBlock(b)) return;
        std::vector<Block> next(scene.doc.Blocks.begin(), scene.doc.Blocks.end());
        next[static_cast<std::size_t>(selected)] = b;
        scene.doc.Blocks.assign(std::move(next));
      }
      return;
    case BlockDragKind::Resizing:
      if (selected >= 0) {
        // The corner moves as the mouse has moved since the press, in 32 bits.
        const BlockFaces f = FacesOf(drag.start);
        const float cx = static_cast<float>(drag.corner & CornerRight ? f.right : f.left);
        const float cy = static_cast<float>(drag.corner & CornerTop ? f.top : f.bottom);
        const Block b = ResizedBlock(drag.start, drag.corner, snapped(cx + (mx - drag.x0), grid),
                                     snapped(cy + (my - drag.y0), grid));
        std::vector<Block> next(scene.doc.Blocks.begin(), scene.doc.Blocks.end());
        next[static_cast<std::size_t>(selected)] = b;
        scene.doc.Blocks.assign(std::move(next));
      }
      return;
  }
}

const char* BlockRelease(Scene& scene, const MouseEvent& event) {
  Interaction& interaction = scene.interaction;
  const BlockDrag drag = interaction.blockDrag;
  if (event.button != LeftButton || drag.kind == BlockDragKind::None) return nullptr;
  interaction.blockDrag = {};
  switch (drag.kind) {
    case BlockDragKind::Drawing: {
      const Block b = BlockBetween(drag.x0, drag.y0, drag.x1, drag.y1);
      if (IsValidBlock(b) && scene.doc.Blocks.add(b))
        SelectBlock(scene, scene.doc.Blocks.size() - 1);
      return "Draw Block";
    }
    case BlockDragKind::Moving:
      return "Move Block";
    case BlockDragKind::Resizing:
      return "Resize Block";
    case BlockDragKind::None:
      break;
  }
  return nullptr;
}

bool DeleteSelectedBlock(Scene& scene) {
  const int selected = SelectedBlock(scene);
  if (selected < 0) return false;
  std::vector<Block> next(scene.doc.Blocks.begin(), scene.doc.Blocks.end());
  next.erase(next.begin() + selected);
  scene.doc.Blocks.assign(std::move(next));
  DeselectBlock(scene.interaction);
  return true;
}

}  // namespace velk

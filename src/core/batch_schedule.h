// The order of the batch step's work over a topology: which link's spring comes when, and
// which vertices phase C moves. Every order it gives leaves each lane's result bit for bit
// that of the single step's slot order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "batch_kernel.h"

namespace velk::batch_kernel {

struct Schedule {
  std::vector<LinkStep> steps;
  std::vector<VertexMove> moves;
};

// linkA, linkB: each link's ends in slot order, as indices into the vertices (-1 for a link
// that gives no force); vertexSlot, vertexLive: each vertex's slot, ascending, and whether
// phase C moves it.
Schedule ScheduleStep(std::span<const std::int16_t> linkA, std::span<const std::int16_t> linkB,
                      std::span<const std::uint8_t> vertexSlot,
                      std::span<const std::uint8_t> vertexLive);

}  // namespace velk::batch_kernel

// The order of the batch step's work. A spring reads the velocities of its two ends and
// adds to them: its result depends on the springs before it at those ends, in their
// order, and on nothing else. So the springs may run in any order that keeps, at every
// vertex, the slot order of its links. Each link's depth is one more than the deepest
// earlier link at either end (0 for a link without force, which touches no vertex); a
// stable sort by depth keeps that order (a later link at a shared vertex is deeper) and
// puts links that share no vertex side by side, where the processor overlaps them.
// Phase C then moves the live vertices in slot order, as the single step does.
#include "batch_schedule.h"

#include <algorithm>
#include <numeric>

namespace velk::batch_kernel {

Schedule ScheduleStep(std::span<const std::int16_t> linkA, std::span<const std::int16_t> linkB,
                      std::span<const std::uint8_t> vertexSlot,
                      std::span<const std::uint8_t> vertexLive) {
  const int links = static_cast<int>(linkA.size());
  const int vertices = static_cast<int>(vertexSlot.size());
  std::vector<int> depth(links, 0);
  std::vector<int> deepest(vertices, -1);  // the depth of the last link at each vertex
  for (int n = 0; n < links; ++n) {
    if (linkA[n] < 0) continue;
    depth[n] = 1 + std::max(deepest[linkA[n]], deepest[linkB[n]]);
    deepest[linkA[n]] = deepest[linkB[n]] = depth[n];
  }
  std::vector<int> order(links);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return depth[x] < depth[y]; });

  Schedule s;
  for (int p = 0; p < links; ++p) {
    const int n = order[p];
    // End a of this link is end b of the spring just before (a link with force, as the
    // ends match): the velocities it left there are still in registers.
    const bool carried = p > 0 && linkA[n] >= 0 && linkA[n] == linkB[order[p - 1]];
    s.steps.push_back({n, linkA[n], linkB[n], carried});
  }
  for (int v = 0; v < vertices; ++v)
    if (vertexLive[v]) s.moves.push_back({v, vertexSlot[v]});
  return s;
}

}  // namespace velk::batch_kernel

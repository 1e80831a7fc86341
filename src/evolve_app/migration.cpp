#include "evolve_app/migration.h"

#include <cstddef>

#include "evolve_app/search.h"

namespace velk {
namespace {

// The lowest index of the lowest (best) or, with worst, of the highest first fitness.
std::size_t Extreme(const pagmo::population& p, bool worst) {
  const auto& f = p.get_f();
  std::size_t at = 0;
  for (std::size_t i = 1; i < f.size(); ++i)
    if (worst ? f[i][0] > f[at][0] : f[i][0] < f[at][0]) at = i;
  return at;
}

}  // namespace

bool MigratesAfter(unsigned long long generation) {
  return generation > 0 && generation % kMigrationInterval == 0;
}

void MigrateRing(std::vector<pagmo::population>& islands) {
  const std::size_t n = islands.size();
  if (n < 2) return;
  // Every emigrant is chosen before any island changes, so that island i + 1 passes on
  // its own best, not the one it has just received.
  std::vector<pagmo::vector_double> x(n), f(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (islands[i].size() == 0) continue;
    const std::size_t best = Extreme(islands[i], false);
    x[i] = islands[i].get_x()[best];
    f[i] = islands[i].get_f()[best];
  }
  for (std::size_t i = 0; i < n; ++i) {
    pagmo::population& to = islands[(i + 1) % n];
    if (f[i].empty() || to.size() == 0) continue;
    const std::size_t worst = Extreme(to, true);
    if (f[i][0] < to.get_f()[worst][0]) to.set_xf(worst, x[i], f[i]);
  }
}

}  // namespace velk

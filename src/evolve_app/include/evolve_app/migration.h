// Migration between the islands of a search, synchronous and in a fixed order, so that it
// gives the same populations on any number of threads and processes (pagmo2's archipelago
// migrates whenever an island's evolution ends, which depends on timing).
#pragma once

#include <pagmo/population.hpp>
#include <vector>

namespace velk {

// Whether the search migrates after generation `generation` (0 being the first
// populations): after every kMigrationInterval-th generation.
bool MigratesAfter(unsigned long long generation);

// One migration on a ring: every island's best individual, as it was before any move,
// replaces the worst individual of the next island (the last island's best goes to the
// first), islands taken in their order, when it has the lower fitness (pagmo2 minimises).
// Of equal fitnesses the lowest index counts as the best and as the worst. Nothing moves
// with fewer than two islands.
void MigrateRing(std::vector<pagmo::population>& islands);

}  // namespace velk

// The muscle problem as pagmo2 sees it on one island, and the decoding of pagmo's decision
// vectors into candidates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <pagmo/s11n.hpp>
#include <pagmo/types.hpp>
#include <string>
#include <utility>
#include <vector>

#include "evolve/genome.h"
#include "island_threads.h"

namespace velk {

// A pagmo decision vector as a candidate: each variable rounded to the nearest whole
// number (halves to even) and clamped into its bounds, so that an algorithm that works on
// reals searches the same whole-number candidates.
inline Candidate Decode(const double* x, std::size_t genes) {
  Candidate c(genes);
  for (std::size_t g = 0; g < genes; ++g) {
    const double r = std::isfinite(x[g]) ? std::nearbyint(std::clamp(x[g], -1e9, 1e9)) : 0.0;
    c[g] = ClampGene(g, static_cast<long long>(r));
  }
  return c;
}

// Minimises the negated score. Batches are scored through batch_fitness, which pagmo's
// member_bfe calls for each generation; the island threads gather every island's batch of
// a generation into one. A checkpoint keeps the island and the genes but not the threads,
// which the resumed search attaches anew.
struct MusclesUdp {
  IslandThreads* islands = nullptr;
  std::size_t island = 0;
  std::size_t genes = 0;
  bool integer = true;  // whole-number variables declared to pagmo (gaco)

  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    return {-islands->Score(island, {Decode(x.data(), genes)})[0]};
  }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& dvs) const {
    std::vector<Candidate> batch;
    for (std::size_t i = 0; i + genes <= dvs.size() && genes > 0; i += genes)
      batch.push_back(Decode(dvs.data() + i, genes));
    std::vector<double> f = islands->Score(island, std::move(batch));
    for (double& v : f) v = -v;
    return f;
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    const Candidate lo = LowerBounds(genes / kGenesPerLink);
    const Candidate hi = UpperBounds(genes / kGenesPerLink);
    return {pagmo::vector_double(lo.begin(), lo.end()), pagmo::vector_double(hi.begin(), hi.end())};
  }
  pagmo::vector_double::size_type get_nix() const { return integer ? genes : 0; }
  std::string get_name() const { return "Velk muscles"; }

  template <class Archive>
  void serialize(Archive& archive, unsigned) {
    archive& island& genes& integer;
  }
};

}  // namespace velk

PAGMO_S11N_PROBLEM_EXPORT_KEY(velk::MusclesUdp)

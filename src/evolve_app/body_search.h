// The search of bodies with their muscles: an outer search over the bodies (pagmo2's
// gaco or pso_gen over the body's genes, or uniform random bodies), which scores each body
// of a generation by tuning its muscles with an inner search (pso_gen, kInnerPopulation
// candidates a generation) and taking its best tuned trial. The inner searches of all the
// bodies of a generation run as islands in lock step: each of their generations is one
// batch, in which the candidates of one body (one topology) run together in the lanes.
#pragma once

#include <functional>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "evolve_app/search.h"

namespace velk {

SearchResult BodySearch(const EvolveProblem& problem, BatchEvaluator& evaluator,
                        const SearchSettings& settings,
                        const std::function<void(const GenerationReport&)>& onGeneration,
                        const SearchControl& control);

}  // namespace velk

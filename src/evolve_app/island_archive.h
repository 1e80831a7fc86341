// Islands as bytes, for checkpoints: every island's population and algorithm with what
// pagmo2's own serialisation leaves out (pso_gen's particle velocities), or the random
// search's generators. Boost's binary archives: a checkpoint is read by the same build on
// the same kind of machine.
#pragma once

#include <pagmo/algorithm.hpp>
#include <pagmo/population.hpp>
#include <random>
#include <string>
#include <vector>

namespace velk {

struct PagmoIsland {
  pagmo::population population;
  pagmo::algorithm algorithm;
};

std::string SaveIslands(const std::vector<PagmoIsland>& islands);
// Throws std::runtime_error when the bytes are not islands of this build.
std::vector<PagmoIsland> LoadIslands(const std::string& bytes);

std::string SaveGenerators(const std::vector<std::mt19937>& generators);
std::vector<std::mt19937> LoadGenerators(const std::string& bytes);

}  // namespace velk

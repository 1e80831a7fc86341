#include "island_archive.h"

#include <exception>
#include <pagmo/algorithms/pso_gen.hpp>
#include <pagmo/s11n.hpp>
#include <pagmo/types.hpp>
#include <sstream>
#include <stdexcept>

#include "muscles_udp.h"

PAGMO_S11N_PROBLEM_IMPLEMENT(velk::MusclesUdp)

namespace velk {

// pso_gen's archive holds its settings and generator but neither its memory switch nor
// the particles' velocities, which it carries from one evolve to the next with memory on:
// read back, it would start every evolve with new random velocities. pso_gen's
// serialize hook is specialised for this type to read and write both.
struct PsoCarried {
  std::vector<pagmo::vector_double> velocities;
  bool memory = false;
  bool restore = false;
};

}  // namespace velk

namespace pagmo {

template <>
void pso_gen::serialize<velk::PsoCarried>(velk::PsoCarried& carried, unsigned) {
  if (carried.restore) {
    m_V = carried.velocities;
    m_memory = carried.memory;
  } else {
    carried.velocities = m_V;
    carried.memory = m_memory;
  }
}

}  // namespace pagmo

namespace velk {
namespace {

// What the algorithm carries beyond its archive; nothing for any but pso_gen.
PsoCarried Carried(pagmo::algorithm& algorithm) {
  PsoCarried carried;
  if (auto* pso = algorithm.extract<pagmo::pso_gen>())
    boost::serialization::serialize(carried, *pso, 0u);
  return carried;
}

void Restore(pagmo::algorithm& algorithm, PsoCarried carried) {
  carried.restore = true;
  if (auto* pso = algorithm.extract<pagmo::pso_gen>())
    boost::serialization::serialize(carried, *pso, 0u);
}

// Reads what save wrote with a binary archive; any failure of boost's as a runtime_error.
template <class Load>
void ReadArchive(const std::string& bytes, Load load) {
  try {
    std::istringstream in(bytes);
    boost::archive::binary_iarchive archive(in);
    load(archive);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the islands cannot be read: ") + e.what());
  }
}

}  // namespace

std::string SaveIslands(const std::vector<PagmoIsland>& islands) {
  std::ostringstream out;
  {
    boost::archive::binary_oarchive archive(out);
    const std::size_t n = islands.size();
    archive << n;
    for (const PagmoIsland& island : islands) {
      pagmo::algorithm algorithm = island.algorithm;  // the hook needs a mutable algorithm
      const PsoCarried carried = Carried(algorithm);
      archive << island.population << island.algorithm << carried.velocities << carried.memory;
    }
  }
  return out.str();
}

std::vector<PagmoIsland> LoadIslands(const std::string& bytes) {
  std::vector<PagmoIsland> islands;
  ReadArchive(bytes, [&](boost::archive::binary_iarchive& archive) {
    std::size_t n = 0;
    archive >> n;
    if (n > bytes.size()) throw std::runtime_error("bad island count");
    islands.resize(n);
    for (PagmoIsland& island : islands) {
      PsoCarried carried;
      archive >> island.population >> island.algorithm >> carried.velocities >> carried.memory;
      Restore(island.algorithm, std::move(carried));
    }
  });
  return islands;
}

std::string SaveGenerators(const std::vector<std::mt19937>& generators) {
  std::ostringstream out;
  {
    boost::archive::binary_oarchive archive(out);
    archive << generators;
  }
  return out.str();
}

std::vector<std::mt19937> LoadGenerators(const std::string& bytes) {
  std::vector<std::mt19937> generators;
  ReadArchive(bytes, [&](boost::archive::binary_iarchive& archive) { archive >> generators; });
  return generators;
}

}  // namespace velk

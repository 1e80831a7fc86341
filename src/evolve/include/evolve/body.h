// The body as decision variables: each vertex's place within a box around its place in
// the user's scene, each link present or absent (the scene's links and, when asked, new
// links between near vertices), each vertex's wheel when asked, and the muscle settings
// of the links whose muscles are tuned. A full candidate holds them in that order; a body
// document is made of it, and the rules say whether the body may be tried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/model.h"
#include "evolve/genome.h"

namespace velk {

// What the body search may change.
struct BodyOptions {
  int reach = 60;            // pixels each way, 1..1000 (--body-reach)
  bool newLinks = false;     // also links between vertices nearer than newLinkReach
  double newLinkReach = 60;  // pixels (--new-links D)
  bool wheels = false;       // each vertex: no wheel or a radius kWheelMin..kWheelMax
};

inline constexpr int kWheelMin = 5, kWheelMax = 40;
inline constexpr int kNoWheelGene = kWheelMin - 1;  // the wheel gene's value for no wheel
// The score of a body the rules reject: below any a trial gives (walk scores pixels).
inline constexpr double kInvalidBodyScore = -1e9;

// One link a body may hold: one of the scene's (by slot) or a new one.
struct BodyLink {
  std::int16_t sceneSlot = 0;  // 0 for a new link
  std::int16_t id1 = 0, id2 = 0;
  bool tuned = false;  // its muscle settings are searched
};

class BodySpace {
 public:
  // The space of a scene as a load of its text leaves it (WrittenAndReadBack), with the
  // links the muscle search would choose tuned. One line of error when it cannot be
  // searched: no link, a reach out of range, or more links than the table holds.
  static std::variant<BodySpace, std::string> Make(const Document& base, const BodyOptions& options,
                                                   LinkChoice choice);

  std::size_t vertexCount() const { return vertices_.size(); }
  const std::vector<BodyLink>& links() const { return links_; }
  // Genes of the body alone (places, presence, wheels), and of a full candidate: the body
  // then timing, pulse half-width and strength for every link, in the order of links().
  std::size_t bodyGenes() const;
  std::size_t genes() const { return bodyGenes() + kGenesPerLink * links_.size(); }
  // The bounds of a full candidate: a vertex's offsets within the reach, its downward one
  // no lower than keeps its disc in the scene above the floor; presence 0..1; a wheel
  // kNoWheelGene..kWheelMax; the muscle settings as the muscle search's.
  Candidate Lower() const;
  Candidate Upper() const;
  // The scene's own body and muscles: every offset 0, its links present, new ones absent,
  // its wheels (clamped into the wheel genes' range when they are searched).
  Candidate Seed() const;
  // The indices (into links()) of the links present in c whose muscles are tuned.
  std::vector<std::size_t> TunedPresent(const Candidate& c) const;
  // The body document of a full candidate: the scene with the vertices moved, the present
  // links in slots 1, 2, ... in the order of links(), each rest length scaled with its
  // ends' distance, new links with the scene's default tension and no muscle, the wheels,
  // and the muscle settings of the tuned links. A load of its text keeps every slot.
  Document Body(const Candidate& c) const;
  // Writes c's muscle settings into the tuned links of a body document of c's body (or of
  // a load of its text, which keeps its slots); nothing else changes.
  void ApplyMuscles(Document& body, const Candidate& c) const;
  // Whether a body may be tried: its links join every vertex, one of them is a tuned
  // muscle, no two vertices lie nearer than 1 px, none lies below the floor (Y - R < 0)
  // and none overlaps a block (the square x - R..x + R, y - R..y + R meets the block's
  // inside, as the contacts see a wheel).
  bool Valid(const Candidate& c) const;
  // The candidate that a body document of this space holds (the inverse of Body).
  Candidate FromBody(const Document& body) const;

 private:
  Document base_;
  BodyOptions options_;
  std::vector<std::int16_t> vertices_;  // live vertex slots, ascending
  std::vector<BodyLink> links_;
};

}  // namespace velk

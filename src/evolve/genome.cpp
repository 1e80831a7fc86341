/*
 * Maps the muscle values of a scene's links to a flat list of integers, with timing, pspan and
 * stren in a row for each link. ChosenLinks picks the link slots, and ApplyCandidate writes a
 * candidate back through that same list, so both must use one order.
 */
#include "evolve/genome.h"

#include <algorithm>

namespace velk {

std::optional<LinkChoice> ParseLinkChoice(std::string_view name) {
  if (name == "muscles") return LinkChoice::Muscles;
  if (name == "all") return LinkChoice::All;
  return std::nullopt;
}

const char* LinkChoiceName(LinkChoice c) { return c == LinkChoice::All ? "all" : "muscles"; }

// Slots come out in ascending order. Under Muscles a negative strength still counts; only exactly
// 0 is left out.
std::vector<std::int16_t> ChosenLinks(const Document& doc, LinkChoice choice) {
  std::vector<std::int16_t> links;
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = doc.Links[k];
    if (l.InUse != kTrue) continue;
    if (choice == LinkChoice::Muscles && l.stren == 0) continue;
    links.push_back(static_cast<std::int16_t>(k));
  }
  return links;
}

Candidate LowerBounds(std::size_t links) {
  Candidate c;
  for (std::size_t i = 0; i < links; ++i) c.insert(c.end(), {kTimingMin, kPspanMin, kStrenMin});
  return c;
}

Candidate UpperBounds(std::size_t links) {
  Candidate c;
  for (std::size_t i = 0; i < links; ++i) c.insert(c.end(), {kTimingMax, kPspanMax, kStrenMax});
  return c;
}

// Takes a wide value so that it is limited before it is narrowed. The gene index wraps, so
// kGenesPerLink + 1 uses the pspan bounds, like 1.
int ClampGene(std::size_t gene, long long value) {
  static constexpr int lo[kGenesPerLink] = {kTimingMin, kPspanMin, kStrenMin};
  static constexpr int hi[kGenesPerLink] = {kTimingMax, kPspanMax, kStrenMax};
  const std::size_t g = gene % kGenesPerLink;
  return static_cast<int>(std::clamp<long long>(value, lo[g], hi[g]));
}

// The candidate needs kGenesPerLink genes for each entry of links; its length is not checked.
void ApplyCandidate(Document& doc, const std::vector<std::int16_t>& links,
                    const Candidate& candidate) {
  for (std::size_t i = 0; i < links.size(); ++i) {
    Link& l = doc.Links[links[i]];
    const std::size_t g = kGenesPerLink * i;
    l.timing = static_cast<std::int16_t>(ClampGene(g, candidate[g]));
    l.pspan = static_cast<std::int16_t>(ClampGene(g + 1, candidate[g + 1]));
    l.stren = static_cast<float>(ClampGene(g + 2, candidate[g + 2]));  // exact: a small integer
  }
}

}  // namespace velk

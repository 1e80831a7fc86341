// The decision variables of the optimiser: for each chosen link its muscle timing, pulse
// half-width and strength, all whole numbers within what the muscle strip can set, and
// how a candidate is written into a document.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/model.h"

namespace velk {

// Which links the search may change.
enum class LinkChoice : std::uint8_t {
  Muscles,  // every live link whose stren is not 0
  All,      // every live link
};

// "muscles", "all"; nothing for any other text.
std::optional<LinkChoice> ParseLinkChoice(std::string_view name);
const char* LinkChoiceName(LinkChoice c);

// Bounds of the three variables of a link, inclusive.
inline constexpr int kTimingMin = 0, kTimingMax = CycleLength;  // cycle units
inline constexpr int kPspanMin = 0, kPspanMax = 100;            // cycle units
inline constexpr int kStrenMin = -18, kStrenMax = 19;           // strip rows from the baseline
inline constexpr int kGenesPerLink = 3;                         // timing, pspan, stren

// A candidate: timing, pspan, stren of the first chosen link, then of the second, ...
using Candidate = std::vector<int>;

// The slots of the chosen links, ascending.
std::vector<std::int16_t> ChosenLinks(const Document& doc, LinkChoice choice);

// Lower and upper bounds of a candidate for that many links.
Candidate LowerBounds(std::size_t links);
Candidate UpperBounds(std::size_t links);

// A value brought into its variable's range; gene is the index within the candidate.
int ClampGene(std::size_t gene, long long value);

// Writes the candidate into the chosen links, each value clamped into its range. Nothing
// else of the document changes. candidate.size() must be kGenesPerLink * links.size().
void ApplyCandidate(Document& doc, const std::vector<std::int16_t>& links,
                    const Candidate& candidate);

}  // namespace velk

/*
 * Turns a scene's vertices and links into a space of integer candidates and back. A candidate
 * holds, in this order, an X and a Y offset per vertex, a presence gene per link, a wheel gene per
 * vertex if wheels are on, then the muscle genes of each link. Make fixes the order of vertices_
 * and links_, and the other methods compute gene positions from it. Body decodes a candidate into
 * a document, Valid judges that document, and FromBody encodes a document again. Body and
 * ApplyMuscles number the present links alike, so a change to one must be matched in the other.
 */
#include "evolve/body.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velk {
namespace {

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

// The root of a vertex's set, halving the path on the way.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

// Returns either the space or a text saying why the scene cannot be used. Success guarantees at
// least one link with two live ends, so vertices_ is never empty afterwards.
std::variant<BodySpace, std::string> BodySpace::Make(const Document& base,
                                                     const BodyOptions& options,
                                                     LinkChoice choice) {
  if (options.reach < 1 || options.reach > 1000)
    return std::string("the body reach must be 1..1000");
  BodySpace s;
  s.base_ = base;
  s.options_ = options;
  for (int i = 1; i <= MaxVertices; ++i)
    if (base.Vertices[i].InUse == kTrue) s.vertices_.push_back(static_cast<std::int16_t>(i));
  // Indexed by vertex slot, not by position in vertices_, hence the extra row and column for the
  // unused slot 0.
  std::vector<std::vector<bool>> linked(MaxVertices + 1, std::vector<bool>(MaxVertices + 1));
  auto live = [&](int v) { return v >= 1 && v <= MaxVertices && base.Vertices[v].InUse == kTrue; };
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = base.Links[k];
    // A link to a vertex that is not there joins nothing: the body leaves it out.
    if (l.InUse != kTrue || !live(l.id1) || !live(l.id2)) continue;
    s.links_.push_back(
        {static_cast<std::int16_t>(k), l.id1, l.id2, choice == LinkChoice::All || l.stren != 0});
    // Marked both ways round, so that a pair linked as 5 to 2 is not offered again as a new link 2
    // to 5.
    linked[l.id1][l.id2] = linked[l.id2][l.id1] = true;
  }
  if (s.links_.empty()) return std::string("has no link");
  if (options.newLinks) {
    for (std::size_t a = 0; a < s.vertices_.size(); ++a)
      for (std::size_t b = a + 1; b < s.vertices_.size(); ++b) {
        const Vertex& va = base.Vertices[s.vertices_[a]];
        const Vertex& vb = base.Vertices[s.vertices_[b]];
        // The negated comparison also skips a pair whose distance is not a number; a distance
        // equal to newLinkReach is already too far.
        if (linked[s.vertices_[a]][s.vertices_[b]] ||
            !(Distance(va.X, va.Y, vb.X, vb.Y) < options.newLinkReach))
          continue;
        // Scene slot 0 marks a link the scene does not have. Such a link is tuned only under
        // LinkChoice::All, since it starts without strength.
        s.links_.push_back({0, s.vertices_[a], s.vertices_[b], choice == LinkChoice::All});
      }
  }
  // The limit counts candidates for links, present or not, so even a body with all of them
  // switched on fits the slots 1..MaxLinks that Body fills.
  if (s.links_.size() > static_cast<std::size_t>(MaxLinks))
    return "has " + std::to_string(s.links_.size()) + " links to choose from, more than the " +
           std::to_string(MaxLinks) + " a scene holds";
  return s;
}

// Also the index of the first muscle gene, which is how ApplyMuscles and FromBody use it.
std::size_t BodySpace::bodyGenes() const {
  return 2 * vertices_.size() + links_.size() + (options_.wheels ? vertices_.size() : 0);
}

Candidate BodySpace::Lower() const {
  // A vertex moves down no further than the floor would let its wheel in the scene; one
  // that starts below the floor is not lifted (the scene's own body then breaks the rules).
  Candidate c;
  for (const std::int16_t slot : vertices_) {
    const Vertex& v = base_.Vertices[slot];
    // With radius 5 and Y 12.5 this is ceil(-7.5) = -7, which leaves Y at 5.5; rounding down to -8
    // would put the wheel below 0. With Y 3 it would be +2, and the cap makes it 0. The radius is
    // the scene's, so a larger wheel gene can still reach the floor, which Valid checks.
    const double floor = std::min(std::ceil(std::max<double>(v.Radius, 0) - v.Y), 0.0);
    c.push_back(-options_.reach);
    c.push_back(static_cast<int>(std::clamp<double>(floor, -options_.reach, options_.reach)));
  }
  c.resize(c.size() + links_.size(), 0);
  if (options_.wheels) c.resize(c.size() + vertices_.size(), kNoWheelGene);
  const Candidate muscles = LowerBounds(links_.size());
  c.insert(c.end(), muscles.begin(), muscles.end());
  return c;
}

Candidate BodySpace::Upper() const {
  Candidate c(2 * vertices_.size(), options_.reach);
  c.resize(c.size() + links_.size(), 1);
  if (options_.wheels) c.resize(c.size() + vertices_.size(), kWheelMax);
  const Candidate muscles = UpperBounds(links_.size());
  c.insert(c.end(), muscles.begin(), muscles.end());
  return c;
}

// The candidate that stands for the scene itself: no offsets, scene links present, new links
// absent with zero muscle genes. Values outside the gene bounds are clamped and the fraction of a
// strength is dropped, so decoding it need not give the scene back exactly.
Candidate BodySpace::Seed() const {
  Candidate c(2 * vertices_.size(), 0);
  for (const BodyLink& l : links_) c.push_back(l.sceneSlot != 0 ? 1 : 0);
  if (options_.wheels)
    for (const std::int16_t v : vertices_) {
      const int r = base_.Vertices[v].Radius;
      c.push_back(r > 0 ? std::clamp(r, kWheelMin, kWheelMax) : kNoWheelGene);
    }
  for (const BodyLink& l : links_) {
    const Link& from = base_.Links[l.sceneSlot];  // slot 0: an empty link
    const int muscle[kGenesPerLink] = {from.timing, from.pspan, static_cast<int>(from.stren)};
    for (int g = 0; g < kGenesPerLink; ++g)
      c.push_back(l.sceneSlot != 0 ? ClampGene(static_cast<std::size_t>(g), muscle[g]) : 0);
  }
  return c;
}

// The result holds positions in links_, not link slots of a decoded document.
std::vector<std::size_t> BodySpace::TunedPresent(const Candidate& c) const {
  std::vector<std::size_t> tuned;
  const std::size_t presence = 2 * vertices_.size();
  for (std::size_t k = 0; k < links_.size(); ++k)
    if (links_[k].tuned && c[presence + k] > 0) tuned.push_back(k);
  return tuned;
}

Document BodySpace::Body(const Candidate& c) const {
  const Candidate lo = Lower(), hi = Upper();
  // Clamping here lets Body accept genes outside the bounds, but the candidate must still have the
  // full length.
  auto gene = [&](std::size_t i) { return std::clamp(c[i], lo[i], hi[i]); };
  Document d = base_;
  const std::size_t presence = 2 * vertices_.size();
  const std::size_t wheels = presence + links_.size();
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    Vertex& v = d.Vertices[vertices_[i]];
    const Vertex& from = base_.Vertices[vertices_[i]];
    v.X = static_cast<float>(static_cast<double>(from.X) + gene(2 * i));
    v.Y = static_cast<float>(static_cast<double>(from.Y) + gene(2 * i + 1));
    if (options_.wheels) {
      const int r = gene(wheels + i);
      v.Radius = static_cast<std::int16_t>(r > kNoWheelGene ? r : 0);
      v.HasWheel = r > kNoWheelGene ? kTrue : 0;
    }
  }
  // The base links are cleared because the present ones are packed anew from slot 1; a link may
  // therefore end up in another slot than in the scene.
  for (Link& l : d.Links) l = Link{};
  int slot = 1;
  for (std::size_t k = 0; k < links_.size(); ++k) {
    if (gene(presence + k) <= 0) continue;
    const BodyLink& b = links_[k];
    const Vertex& a1 = d.Vertices[b.id1];
    const Vertex& a2 = d.Vertices[b.id2];
    // Measured between the moved ends, so the vertex loop has to be finished before this one
    // starts.
    const double now = Distance(a1.X, a1.Y, a2.X, a2.Y);
    Link l;
    if (b.sceneSlot != 0) {
      l = base_.Links[b.sceneSlot];
      const Vertex& f1 = base_.Vertices[b.id1];
      const Vertex& f2 = base_.Vertices[b.id2];
      // A link of rest length 80 whose ends go from 100 to 150 apart gets 80 * 1.5 = 120. Ends
      // that started on the same point give no ratio, and the rest length stays.
      const double before = Distance(f1.X, f1.Y, f2.X, f2.Y);
      // The ratio first: 1 exactly when the ends kept their distance, so that an unmoved
      // link keeps its own rest length.
      if (before > 0) l.Leng = static_cast<float>(static_cast<double>(l.Leng) * (now / before));
    } else {
      l.InUse = kTrue;
      l.id1 = b.id1;
      l.id2 = b.id2;
      l.Leng = static_cast<float>(now);
      l.Tens = base_.settings.DefaultTension;
    }
    d.Links[slot++] = l;
  }
  ApplyMuscles(d, c);
  return d;
}

// Expects a body that Body built from the same presence genes. Untuned links keep the muscle
// values they have there.
void BodySpace::ApplyMuscles(Document& body, const Candidate& c) const {
  const std::size_t presence = 2 * vertices_.size();
  int slot = 0;
  for (std::size_t k = 0; k < links_.size(); ++k) {
    if (c[presence + k] <= 0) continue;
    // Untuned links are counted too, because they occupy a slot. If links 0 and 2 are present and
    // 1 is not, link 2 is in slot 2 while its genes still start at bodyGenes() + 2 *
    // kGenesPerLink.
    ++slot;
    if (!links_[k].tuned) continue;
    Link& l = body.Links[slot];
    const std::size_t m = bodyGenes() + kGenesPerLink * k;
    l.timing = static_cast<std::int16_t>(ClampGene(0, c[m]));
    l.pspan = static_cast<std::int16_t>(ClampGene(1, c[m + 1]));
    l.stren = static_cast<float>(ClampGene(2, c[m + 2]));  // exact: a small integer
  }
}

bool BodySpace::Valid(const Candidate& c) const {
  // Tested first because it needs only the genes and spares building the document.
  if (TunedPresent(c).empty()) return false;  // no muscle
  const Document d = Body(c);
  std::vector<std::size_t> parent(MaxVertices + 1);
  std::iota(parent.begin(), parent.end(), 0);
  for (const Link& l : d.Links) {
    if (l.InUse != kTrue) continue;
    // Joins the sets of both ends; after the loop, two vertices share a root exactly when a chain
    // of present links connects them.
    parent[Root(parent, static_cast<std::size_t>(l.id1))] =
        Root(parent, static_cast<std::size_t>(l.id2));
  }
  const std::size_t root = Root(parent, static_cast<std::size_t>(vertices_.front()));
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vertex& v = d.Vertices[vertices_[i]];
    // One vertex outside the first one's set means the body has come apart.
    if (Root(parent, static_cast<std::size_t>(vertices_[i])) != root) return false;
    const double r = v.Radius > 0 ? v.Radius : 0;
    if (static_cast<double>(v.Y) - r < 0) return false;
    for (std::size_t j = i + 1; j < vertices_.size(); ++j) {
      const Vertex& w = d.Vertices[vertices_[j]];
      if (Distance(v.X, v.Y, w.X, w.Y) < 1) return false;
    }
    for (const Block& b : d.Blocks) {
      // The wheel counts as its bounding square, and the strict comparisons allow touching: radius
      // 2 at X 12 beside a block spanning 0 to 10 gives 12 - 2 < 10, false, so there is no
      // overlap.
      const double x = v.X, y = v.Y;
      if (x + r > b.X && x - r < static_cast<double>(b.X) + b.W && y + r > b.Y &&
          y - r < static_cast<double>(b.Y) + b.H)
        return false;
    }
  }
  return true;
}

Candidate BodySpace::FromBody(const Document& body) const {
  // Starting from the seed gives links that are absent from the body, or not tuned, defined muscle
  // genes.
  Candidate c = Seed();
  const std::size_t presence = 2 * vertices_.size();
  const Candidate lo = Lower(), hi = Upper();
  // Rounds before clamping, so a vertex moved by 3.4 gets offset 3, and one moved beyond the reach
  // gets the bound.
  auto put = [&](std::size_t i, double v) {
    c[i] = static_cast<int>(
        std::clamp(std::nearbyint(v), static_cast<double>(lo[i]), static_cast<double>(hi[i])));
  };
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vertex& v = body.Vertices[vertices_[i]];
    const Vertex& from = base_.Vertices[vertices_[i]];
    put(2 * i, static_cast<double>(v.X) - from.X);
    put(2 * i + 1, static_cast<double>(v.Y) - from.Y);
    if (options_.wheels) put(presence + links_.size() + i, v.Radius > 0 ? v.Radius : kNoWheelGene);
  }
  for (std::size_t k = 0; k < links_.size(); ++k) {
    c[presence + k] = 0;
    for (const Link& l : body.Links) {
      // Links are matched by their ends in either direction, not by slot, since Body renumbers
      // them. The first match in use decides.
      if (l.InUse != kTrue || !((l.id1 == links_[k].id1 && l.id2 == links_[k].id2) ||
                                (l.id1 == links_[k].id2 && l.id2 == links_[k].id1)))
        continue;
      c[presence + k] = 1;
      if (!links_[k].tuned) break;
      const std::size_t m = bodyGenes() + kGenesPerLink * k;
      put(m, l.timing);
      put(m + 1, l.pspan);
      put(m + 2, l.stren);
      break;
    }
  }
  return c;
}

}  // namespace velk

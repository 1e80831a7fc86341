// Tests of the body as genes: the seed is the scene itself, the body rules with their
// near misses, the mapping between candidates and body documents, the rest lengths of a
// moved body, the trials of a problem with a body (in lock step as one by one, and as the
// saved result replays) and the spaces that cannot be searched.
#include "evolve/body.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

std::string Preset(const char* name) {
  std::ifstream f(std::string(VELK_SOURCE_DIR) + "/presets/" + name + ".velk", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

Document Load(std::string_view text) {
  Document d;
  LoadDocument(d, text);
  return d;
}

// The space of a scene text as velk-evolve makes it: from a load of the loaded scene's
// own text. A space that cannot be made fails the test (std::get throws).
BodySpace Space(const std::string& text, const BodyOptions& options,
                LinkChoice choice = LinkChoice::Muscles) {
  auto made = BodySpace::Make(WrittenAndReadBack(Load(text)), options, choice);
  if (const auto* bad = std::get_if<std::string>(&made)) ADD_FAILURE() << *bad;
  return std::get<BodySpace>(std::move(made));
}

BodyOptions Options(int reach, double newLinks, bool wheels) {
  BodyOptions o;
  o.reach = reach;
  o.newLinks = newLinks > 0;
  if (newLinks > 0) o.newLinkReach = newLinks;
  o.wheels = wheels;
  return o;
}

// Where the genes of a space lie in a full candidate, for scenes whose vertices fill
// slots 1..n (as every load leaves them).
struct Layout {
  explicit Layout(const BodySpace& space)
      : vertices(space.vertexCount()), links(space.links().size()), body(space.bodyGenes()) {}
  std::size_t Dx(int vertex) const { return 2 * static_cast<std::size_t>(vertex - 1); }
  std::size_t Dy(int vertex) const { return Dx(vertex) + 1; }
  std::size_t Presence(std::size_t link) const { return 2 * vertices + link; }
  std::size_t Wheel(int vertex) const {
    return 2 * vertices + links + static_cast<std::size_t>(vertex - 1);
  }
  std::size_t Muscle(std::size_t link) const { return body + kGenesPerLink * link; }
  std::size_t vertices, links, body;
};

// The index in links() of the candidate link that joins two vertices.
std::size_t LinkOf(const BodySpace& space, int a, int b) {
  for (std::size_t k = 0; k < space.links().size(); ++k) {
    const BodyLink& l = space.links()[k];
    if ((l.id1 == a && l.id2 == b) || (l.id1 == b && l.id2 == a)) return k;
  }
  ADD_FAILURE() << "no candidate link " << a << "-" << b;
  return 0;
}

// Every field of two links alike, to the bit.
bool SameLink(const Link& a, const Link& b) {
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  return a.InUse == b.InUse && a.id1 == b.id1 && a.id2 == b.id2 && bits(a.Leng) == bits(b.Leng) &&
         bits(a.Tens) == bits(b.Tens) && a.timing == b.timing && a.pspan == b.pspan &&
         bits(a.stren) == bits(b.stren) && bits(a.pushr) == bits(b.pushr) &&
         bits(a.lastlen) == bits(b.lastlen) && a.phase == b.phase;
}

// The seed of a space changed gene by gene.
class BodyEdit {
 public:
  explicit BodyEdit(const BodySpace& space) : space_(space), at_(space), c_(space.Seed()) {}
  BodyEdit& Move(int vertex, int dx, int dy) {
    c_[at_.Dx(vertex)] = dx;
    c_[at_.Dy(vertex)] = dy;
    return *this;
  }
  BodyEdit& Drop(int a, int b) {
    c_[at_.Presence(LinkOf(space_, a, b))] = 0;
    return *this;
  }
  BodyEdit& Add(int a, int b) {
    c_[at_.Presence(LinkOf(space_, a, b))] = 1;
    return *this;
  }
  BodyEdit& Wheel(int vertex, int radius) {
    c_[at_.Wheel(vertex)] = radius;
    return *this;
  }
  BodyEdit& Muscle(int a, int b, int timing, int pspan, int stren) {
    const std::size_t m = at_.Muscle(LinkOf(space_, a, b));
    c_[m] = timing;
    c_[m + 1] = pspan;
    c_[m + 2] = stren;
    return *this;
  }
  const Candidate& candidate() const { return c_; }

 private:
  const BodySpace& space_;
  Layout at_;
  Candidate c_;
};

// A candidate drawn uniformly within the bounds.
Candidate Draw(const Candidate& lo, const Candidate& hi, std::mt19937& rng) {
  Candidate c(lo.size());
  for (std::size_t g = 0; g < c.size(); ++g)
    c[g] = std::uniform_int_distribution<int>(lo[g], hi[g])(rng);
  return c;
}

// The Walker with two blocks: one far off, one to the right of its feet (x 200..250,
// y 0..20).
std::string WalkerWithBlocks() { return Preset("Walker") + "KX400|Y0|W30|H30|;KX200|Y0|W50|H20|;"; }

// The links of the Walker: its legs are the eight muscles 10-1, 10-2, 11-2, 11-3, 12-3,
// 12-4, 13-4, 13-5 (feet 10..13 on the floor); the rest its frame.
constexpr int kWalkerMuscles[8][2] = {{10, 2}, {10, 1}, {11, 3}, {11, 2},
                                      {12, 4}, {12, 3}, {13, 5}, {13, 4}};

TEST(BodySpace, SeedIsTheScene) {
  const char* presets[] = {"Walker",     "Jumper",     "Unicycle", "Dancer",
                           "MuscleDemo", "Spike-ball", "AntiGrav"};
  const BodyOptions options[] = {Options(40, 0, false), Options(40, 0, true),
                                 Options(25, 60, false), Options(1, 50, true)};
  for (const char* name : presets) {
    const Document base = WrittenAndReadBack(Load(Preset(name)));
    for (const BodyOptions& o : options)
      for (const LinkChoice choice : {LinkChoice::Muscles, LinkChoice::All}) {
        SCOPED_TRACE(std::string(name) + " wheels " + std::to_string(o.wheels) + " new links " +
                     std::to_string(o.newLinks) + " " + LinkChoiceName(choice));
        auto made = BodySpace::Make(base, o, choice);
        ASSERT_TRUE(std::holds_alternative<BodySpace>(made)) << std::get<std::string>(made);
        const BodySpace& space = std::get<BodySpace>(made);
        const Candidate seed = space.Seed();
        ASSERT_EQ(seed.size(), space.genes());
        const Document body = space.Body(seed);
        EXPECT_EQ(SceneText(body), SceneText(base));
        EXPECT_TRUE(body == base);
        EXPECT_TRUE(space.Valid(seed));
        EXPECT_EQ(space.FromBody(base), seed);
        const Candidate lo = space.Lower(), hi = space.Upper();
        for (std::size_t g = 0; g < seed.size(); ++g) {
          EXPECT_LE(lo[g], seed[g]) << g;
          EXPECT_LE(seed[g], hi[g]) << g;
        }
      }
  }
}

TEST(BodySpace, BodyRulesAndTheirNearMisses) {
  enum SceneKind { kWalker, kHalfPixel, kBlocks };
  // The Walker with vertex 1 half a pixel to the right: at (60.5, 35).
  std::string halfPixel = Preset("Walker");
  halfPixel.replace(halfPixel.find("VX60|"), 5, "VX60.5|");
  const BodySpace spaces[] = {Space(Preset("Walker"), Options(40, 60, true)),
                              Space(halfPixel, Options(40, 60, true)),
                              Space(WalkerWithBlocks(), Options(40, 60, true))};
  const auto noMuscles = [](BodyEdit& e) {
    for (const auto& m : kWalkerMuscles) e.Drop(m[0], m[1]);
    e.Add(10, 11).Add(11, 12).Add(12, 13).Add(10, 6);  // the feet joined without muscles
  };
  const struct {
    const char* what;
    SceneKind scene;
    std::function<void(BodyEdit&)> edit;
    bool valid;
  } cases[] = {
      {"the scene's own body", kWalker, [](BodyEdit&) {}, true},
      // Links join every vertex.
      {"every link of vertex 13 absent", kWalker, [](BodyEdit& e) { e.Drop(13, 5).Drop(13, 4); },
       false},
      {"one link of vertex 13 absent", kWalker, [](BodyEdit& e) { e.Drop(13, 5); }, true},
      {"vertex 13 held by a new link alone", kWalker,
       [](BodyEdit& e) { e.Drop(13, 5).Drop(13, 4).Add(12, 13); }, true},
      {"the body cut in two halves", kWalker,
       [](BodyEdit& e) { e.Drop(3, 4).Drop(3, 8).Drop(7, 8).Drop(12, 3); }, false},
      {"the halves held by one link", kWalker,
       [](BodyEdit& e) { e.Drop(3, 4).Drop(3, 8).Drop(7, 8); }, true},
      {"the halves held by a new link", kWalker,
       [](BodyEdit& e) { e.Drop(3, 4).Drop(3, 8).Drop(7, 8).Drop(12, 3).Add(11, 12); }, true},
      // A tuned muscle is present.
      {"no muscle", kWalker, noMuscles, false},
      {"one muscle", kWalker,
       [&](BodyEdit& e) {
         noMuscles(e);
         e.Add(13, 4);
       },
       true},
      // No two vertices nearer than 1 px.
      {"vertex 1 on vertex 2", kWalker, [](BodyEdit& e) { e.Move(1, 30, 0); }, false},
      {"vertex 1 1 px from vertex 2", kWalker, [](BodyEdit& e) { e.Move(1, 29, 0); }, true},
      {"vertex 5 on vertex 9", kWalker, [](BodyEdit& e) { e.Move(5, -15, 22); }, false},
      {"vertex 5 1 px below vertex 9", kWalker, [](BodyEdit& e) { e.Move(5, -15, 21); }, true},
      {"vertex 1 half a pixel from vertex 2", kHalfPixel, [](BodyEdit& e) { e.Move(1, 29, 0); },
       false},
      {"vertex 1 1.5 px from vertex 2", kHalfPixel, [](BodyEdit& e) { e.Move(1, 28, 0); }, true},
      // None below the floor: Y - R >= 0.
      {"a wheel of 10 on a foot on the floor", kWalker, [](BodyEdit& e) { e.Wheel(10, 10); },
       false},
      {"a wheel of 10 on a foot 9 px up", kWalker,
       [](BodyEdit& e) { e.Move(10, 0, 9).Wheel(10, 10); }, false},
      {"a wheel of 10 on a foot 10 px up", kWalker,
       [](BodyEdit& e) { e.Move(10, 0, 10).Wheel(10, 10); }, true},
      {"a wheel of 40 touching the floor", kWalker,
       [](BodyEdit& e) { e.Move(5, 0, 5).Wheel(5, kWheelMax); }, true},
      {"a foot moved below its bounds, which keep it on the floor", kWalker,
       [](BodyEdit& e) { e.Move(10, 0, -5); }, true},
      // No vertex in a block (the second, x 200..250, y 0..20).
      {"a foot inside the block", kBlocks, [](BodyEdit& e) { e.Move(13, 40, 10); }, false},
      {"a foot on the block's top", kBlocks, [](BodyEdit& e) { e.Move(13, 40, 20); }, true},
      {"vertex 5 1 px into the block's side", kBlocks, [](BodyEdit& e) { e.Move(5, 21, -20); },
       false},
      {"vertex 5 against the block's side", kBlocks, [](BodyEdit& e) { e.Move(5, 20, -20); }, true},
      {"a wheel of 5 1 px into the block's top", kBlocks,
       [](BodyEdit& e) { e.Move(13, 40, 24).Wheel(13, 5); }, false},
      {"a wheel of 5 on the block's top", kBlocks,
       [](BodyEdit& e) { e.Move(13, 40, 25).Wheel(13, 5); }, true},
      {"a wheel of 5 1 px into the block's side", kBlocks,
       [](BodyEdit& e) { e.Move(5, 16, -20).Wheel(5, 5); }, false},
      {"a wheel of 5 against the block's side", kBlocks,
       [](BodyEdit& e) { e.Move(5, 15, -20).Wheel(5, 5); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BodyEdit edit(spaces[c.scene]);
    c.edit(edit);
    EXPECT_EQ(spaces[c.scene].Valid(edit.candidate()), c.valid);
  }
  // With every link's muscle tuned, new links are muscles too: the feet joined by new
  // links alone make a body that may be tried.
  const BodySpace all = Space(Preset("Walker"), Options(40, 60, true), LinkChoice::All);
  BodyEdit edit(all);
  noMuscles(edit);
  EXPECT_TRUE(all.Valid(edit.candidate()));
}

TEST(BodySpace, BodyAndFromBodyAreInverse) {
  const struct {
    std::string text;
    BodyOptions options;
    LinkChoice choice;
  } cases[] = {
      {Preset("Walker"), Options(40, 60, true), LinkChoice::Muscles},
      {Preset("Jumper"), Options(20, 0, false), LinkChoice::Muscles},
      {Preset("Unicycle"), Options(30, 0, true), LinkChoice::All},
      {Preset("Dancer"), Options(1000, 45, false), LinkChoice::All},
      {WalkerWithBlocks(), Options(7, 35, true), LinkChoice::Muscles},
  };
  std::mt19937 rng(2024);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const BodySpace space = Space(c.text, c.options, c.choice);
    const Layout at(space);
    const Candidate lo = space.Lower(), hi = space.Upper();
    for (int n = 0; n < 60; ++n) {
      const Candidate cand = Draw(lo, hi, rng);
      const Document body = space.Body(cand);
      const Candidate back = space.FromBody(body);
      EXPECT_EQ(space.FromBody(WrittenAndReadBack(body)), back);
      EXPECT_EQ(SceneText(space.Body(back)), SceneText(body));
      // The body's genes come back as they were, and the muscles of its tuned links.
      for (std::size_t g = 0; g < space.bodyGenes(); ++g) EXPECT_EQ(back[g], cand[g]) << g;
      for (const std::size_t k : space.TunedPresent(cand))
        for (std::size_t g = at.Muscle(k); g < at.Muscle(k) + kGenesPerLink; ++g)
          EXPECT_EQ(back[g], cand[g]) << g;
    }
  }
}

TEST(BodySpace, RestLengthsScaleWithTheirEndsDistance) {
  const std::string text = Preset("Walker");
  const Document base = WrittenAndReadBack(Load(text));
  const BodySpace space = Space(text, Options(40, 60, false));
  // The whole body moved: every distance kept, every rest length kept to the bit (the
  // Walker's are not the float of its ends' distance, so a length made anew would differ).
  BodyEdit moved(space);
  for (int v = 1; v <= 13; ++v) moved.Move(v, -7, 3);
  const Document shifted = space.Body(moved.candidate());
  for (int k = 1; k <= MaxLinks; ++k) {
    EXPECT_EQ(shifted.Links[k].InUse, base.Links[k].InUse) << k;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shifted.Links[k].Leng),
              std::bit_cast<std::uint32_t>(base.Links[k].Leng))
        << k;
  }
  EXPECT_EQ(shifted.Vertices[4].X, 143.0f);
  EXPECT_EQ(shifted.Vertices[4].Y, 38.0f);
  // Vertex 5 moved 10 px right: its three links scale, every other keeps its length.
  BodyEdit one(space);
  one.Move(5, 10, 0);
  const Document body = space.Body(one.candidate());
  int scaled = 0;
  for (int k = 1; k <= 23; ++k) {
    const Link& from = base.Links[k];
    const Link& l = body.Links[k];
    ASSERT_EQ(l.id1, from.id1);
    ASSERT_EQ(l.id2, from.id2);
    if (from.id1 != 5 && from.id2 != 5) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(l.Leng), std::bit_cast<std::uint32_t>(from.Leng)) << k;
      continue;
    }
    ++scaled;
    const Vertex& a = base.Vertices[from.id1];
    const Vertex& b = base.Vertices[from.id2];
    const Vertex& a2 = body.Vertices[from.id1];
    const Vertex& b2 = body.Vertices[from.id2];
    const double ratio =
        std::hypot(static_cast<double>(a2.X) - b2.X, static_cast<double>(a2.Y) - b2.Y) /
        std::hypot(static_cast<double>(a.X) - b.X, static_cast<double>(a.Y) - b.Y);
    EXPECT_EQ(l.Leng, static_cast<float>(static_cast<double>(from.Leng) * ratio)) << k;
    EXPECT_NE(l.Leng, from.Leng) << k;
  }
  EXPECT_EQ(scaled, 3);
  EXPECT_EQ(body.Links[12].Leng, 40.0f);  // 4-5: 30 px long, now 40
}

TEST(BodySpace, BodyHoldsItsPresentLinksInOrder) {
  // The Walker with a default tension of 0.5 (its links keep their 0.9).
  std::string text = Preset("Walker");
  text.replace(text.find(";T0.9;"), 6, ";T0.5;");
  const Document base = WrittenAndReadBack(Load(text));
  for (const LinkChoice choice : {LinkChoice::Muscles, LinkChoice::All}) {
    SCOPED_TRACE(LinkChoiceName(choice));
    const BodySpace space = Space(text, Options(40, 60, true), choice);
    ASSERT_GT(space.links().size(), 23u);
    // The first link and a muscle absent, two new links present, a foot moved with a
    // wheel, the muscles of two links set.
    BodyEdit edit(space);
    edit.Drop(1, 2).Drop(13, 5).Add(10, 11).Add(10, 6).Move(10, 3, 4).Wheel(10, 7);
    edit.Muscle(13, 4, 33, 44, -5).Muscle(10, 11, 120, 9, 17).Muscle(1, 6, 7, 8, 9);
    const Candidate& c = edit.candidate();
    const Document body = space.Body(c);
    EXPECT_EQ(body.Vertices[10].X, 78.0f);
    EXPECT_EQ(body.Vertices[10].Y, 4.0f);
    EXPECT_EQ(body.Vertices[10].Radius, 7);
    EXPECT_EQ(body.Vertices[10].HasWheel, kTrue);
    EXPECT_EQ(body.Vertices[11].Radius, 0);
    EXPECT_EQ(body.Vertices[11].HasWheel, kFalse);
    // Slots 1..21: the scene's links 2..21 and 23 as they were (but the muscles and the
    // rest lengths of links to the moved foot); then the two new links; nothing after.
    std::vector<int> sceneSlots;
    for (int k = 2; k <= 23; ++k)
      if (k != 22) sceneSlots.push_back(k);
    int slot = 1;
    for (const int k : sceneSlots) {
      const Link& l = body.Links[slot++];
      Link expected = base.Links[k];
      if (expected.id1 == 10 || expected.id2 == 10) expected.Leng = l.Leng;
      const bool tuned = choice == LinkChoice::All || expected.stren != 0;
      if (k == 23) {
        expected.timing = 33;
        expected.pspan = 44;
        expected.stren = -5;
      } else if (k == 2 && tuned) {
        expected.timing = 7;
        expected.pspan = 8;
        expected.stren = 9;
      }
      EXPECT_TRUE(SameLink(l, expected)) << "slot " << slot - 1 << " scene link " << k;
    }
    // New links join a lower slot to a higher one, in the order of their pairs.
    for (const auto& [a, b] : {std::pair{6, 10}, std::pair{10, 11}}) {
      const Link& l = body.Links[slot++];
      EXPECT_EQ(l.InUse, kTrue);
      EXPECT_EQ(l.id1, a);
      EXPECT_EQ(l.id2, b);
      const Vertex& va = body.Vertices[a];
      const Vertex& vb = body.Vertices[b];
      EXPECT_EQ(l.Leng, static_cast<float>(std::hypot(static_cast<double>(va.X) - vb.X,
                                                      static_cast<double>(va.Y) - vb.Y)));
      EXPECT_EQ(l.Tens, 0.5f);
      const bool tuned = choice == LinkChoice::All;
      EXPECT_EQ(l.timing, tuned && b == 11 ? 120 : 0);
      EXPECT_EQ(l.pspan, tuned && b == 11 ? 9 : 0);
      EXPECT_EQ(l.stren, tuned && b == 11 ? 17 : 0);
    }
    for (; slot <= MaxLinks; ++slot) EXPECT_NE(body.Links[slot].InUse, kTrue) << slot;
  }
}

bool SameResult(const TrialResult& a, const TrialResult& b) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return bits(a.score) == bits(b.score) && bits(a.meanXMoved) == bits(b.meanXMoved) &&
         bits(a.highestLowest) == bits(b.highestLowest) &&
         bits(a.lowestHeightRatio) == bits(b.lowestHeightRatio) && a.rejected == b.rejected &&
         a.firstContactStep == b.firstContactStep;
}

// A batch of bodies: runs of one body with different muscles (an invalid body in the
// middle of one), bodies of one topology side by side, a topology of its own, the first
// body again, and random candidates.
std::vector<Candidate> MixedBatch(const BodySpace& space, std::mt19937& rng) {
  const Candidate lo = space.Lower(), hi = space.Upper();
  const Layout at(space);
  auto withMuscles = [&](Candidate c) {
    const Candidate r = Draw(lo, hi, rng);
    for (std::size_t g = at.body; g < c.size(); ++g) c[g] = r[g];
    return c;
  };
  auto moved = [&](Candidate c) {  // the vertices and wheels drawn anew, the links kept
    const Candidate r = Draw(lo, hi, rng);
    for (std::size_t g = 0; g < 2 * at.vertices; ++g) c[g] = r[g] / 4;
    for (int v = 1; v <= static_cast<int>(at.vertices); ++v) c[at.Wheel(v)] = kNoWheelGene;
    c[at.Wheel(3)] = 5 + static_cast<int>(rng() % 10);
    return c;
  };
  const Candidate seed = space.Seed();
  const Candidate lonely = BodyEdit(space).Drop(13, 5).Drop(13, 4).candidate();
  const Candidate other = BodyEdit(space).Drop(1, 2).Add(10, 11).Move(2, 5, 6).candidate();
  std::vector<Candidate> batch;
  for (int i = 0; i < 5; ++i) batch.push_back(withMuscles(seed));
  batch.push_back(withMuscles(lonely));
  for (int i = 0; i < 7; ++i) batch.push_back(withMuscles(seed));
  for (int i = 0; i < 10; ++i) batch.push_back(withMuscles(moved(seed)));
  const Candidate movedOnce = moved(seed);
  for (int i = 0; i < 4; ++i) batch.push_back(withMuscles(movedOnce));
  for (int i = 0; i < 9; ++i) batch.push_back(withMuscles(other));
  batch.push_back(withMuscles(lonely));
  for (int i = 0; i < 3; ++i) batch.push_back(withMuscles(seed));
  for (int i = 0; i < 10; ++i) batch.push_back(Draw(lo, hi, rng));
  return batch;
}

TEST(BodyProblem, BatchGivesEachBodysOwnTrialAndTheSavedBodyReplays) {
  const std::string text = Preset("Walker");
  const TrialSetup setup{Goal::Walk, 120, 0};
  EvolveProblem p = MakeProblem(Load(text), LinkChoice::Muscles, setup);
  p.body = std::make_shared<const BodySpace>(Space(text, Options(30, 45, true)));
  std::mt19937 rng(5);
  const std::vector<Candidate> batch = MixedBatch(*p.body, rng);
  std::vector<TrialResult> own;
  int valid = 0;
  for (const Candidate& c : batch) {
    own.push_back(p.Run(c));
    if (!p.body->Valid(c)) {
      EXPECT_EQ(own.back().score, kInvalidBodyScore);
      EXPECT_TRUE(own.back().rejected);
      continue;
    }
    ++valid;
    // The saved body replays its score, and the trial starts from its load.
    const Document saved = Load(p.ResultText(c));
    EXPECT_TRUE(SameResult(own.back(), RunTrial(saved, setup))) << own.back().score;
    EXPECT_TRUE(p.TrialStart(c) == saved);
  }
  EXPECT_GE(valid, 38);
  // The muscles matter: a body's runs differ in score.
  std::set<double> scores;
  for (std::size_t i = 0; i < 5; ++i) scores.insert(own[i].score);
  EXPECT_EQ(scores.size(), 5u);

  EvolveProblem single = p;
  single.singleStep = true;
  for (const EvolveProblem* problem : {&p, &single}) {
    SCOPED_TRACE(problem->singleStep ? "single step" : "lanes");
    const struct {
      std::size_t first, last;
    } ranges[] = {{0, batch.size()}, {3, batch.size() - 4}, {6, 30}, {20, 20}};
    for (const auto& r : ranges) {
      const std::vector<TrialResult> got = problem->RunRange(batch, r.first, r.last);
      ASSERT_EQ(got.size(), r.last - r.first);
      for (std::size_t i = r.first; i < r.last; ++i)
        EXPECT_TRUE(SameResult(got[i - r.first], own[i]))
            << "candidate " << i << " of " << r.first << ".." << r.last << ": "
            << got[i - r.first].score << " vs " << own[i].score;
    }
  }
  // Through the batch evaluator on threads, in candidate order.
  std::vector<double> expected;
  for (const TrialResult& r : own) expected.push_back(r.score);
  ThreadBatchEvaluator threads(p, 3);
  EXPECT_EQ(threads.Evaluate(batch), expected);
}

TEST(BodySpace, MakeRefusesWhatCannotBeSearched) {
  // 25 vertices 10 px apart in a row (x 20..260), the first two linked `links` times.
  auto row = [](int links) {
    std::string text = "G0.4;";
    for (int i = 1; i <= 25; ++i)
      text += "VX" + std::to_string(10 + 10 * i) + "|Y10|D" + std::to_string(i) + "|;";
    for (int k = 0; k < links; ++k) text += "LA1|B2|L10|T0.9|S40|N5|M0|;";
    return text;
  };
  const std::string walker = Preset("Walker");
  const struct {
    std::string text;
    BodyOptions options;
    const char* error;  // a part of the message; nullptr for a space that can be made
    std::size_t links;  // the candidate links of a space made
  } cases[] = {
      {"VX10|Y10|D1|;VX50|Y10|D2|;", Options(40, 0, false), "has no link", 0},
      {"VX10|Y10|D1|;VX50|Y10|D2|;", Options(40, 100, true), "has no link", 0},
      {walker, Options(0, 0, false), "the body reach must be 1..1000", 0},
      {walker, Options(-3, 0, false), "the body reach must be 1..1000", 0},
      {walker, Options(1001, 0, false), "the body reach must be 1..1000", 0},
      {walker, Options(1, 0, false), nullptr, 23},
      {walker, Options(1000, 0, true), nullptr, 23},
      // The feet 30 px apart, the upper frame's 60 px (shoulders 50 px and more).
      {walker, Options(40, 30, false), nullptr, 23},
      {walker, Options(40, 30.001, false), nullptr, 26},
      // 300 pairs of the 25 vertices nearer than 1000 px.
      {row(1), Options(40, 1000, false), "has 300 links to choose from, more than the 200", 0},
      // Pairs less than 100 px apart: 180; up to 100 px: 195, the scene's link among them.
      {row(1), Options(40, 100, false), nullptr, 180},
      {row(1), Options(40, 105, false), nullptr, 195},
      {row(6), Options(40, 105, false), nullptr, 200},  // and five more of the scene's
      {row(7), Options(40, 105, false), "has 201 links to choose from, more than the 200", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40) + " reach " + std::to_string(c.options.reach) +
                 " new links " + std::to_string(c.options.newLinkReach));
    const auto made =
        BodySpace::Make(WrittenAndReadBack(Load(c.text)), c.options, LinkChoice::Muscles);
    if (c.error == nullptr) {
      ASSERT_TRUE(std::holds_alternative<BodySpace>(made)) << std::get<std::string>(made);
      EXPECT_EQ(std::get<BodySpace>(made).links().size(), c.links);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(made));
    const std::string& error = std::get<std::string>(made);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(BodySpace, BoundsKeepTheScenesDiscsAboveTheFloor) {
  const struct {
    const char* preset;
    BodyOptions options;
    // Vertex slots and the lowest offset down of each.
    std::vector<std::pair<int, int>> lowest;
  } cases[] = {
      // The wheel of 30 at height 30, vertex 2 at 85, the feet at 0.
      {"Unicycle", Options(40, 0, true), {{1, 0}, {2, -40}, {7, 0}, {8, 0}}},
      {"Unicycle", Options(100, 0, false), {{1, 0}, {2, -85}, {6, -100}, {7, 0}}},
      // The spikes at height 4.9 move down 4 px at most; vertex 7 at 22, 22 px.
      {"Spike-ball", Options(40, 30, false), {{16, -4}, {17, -4}, {7, -22}, {1, -40}}},
      {"Spike-ball", Options(3, 0, false), {{16, -3}, {7, -3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + " reach " + std::to_string(c.options.reach));
    const BodySpace space = Space(Preset(c.preset), c.options);
    const Layout at(space);
    const Candidate lo = space.Lower(), hi = space.Upper();
    ASSERT_EQ(lo.size(), space.genes());
    ASSERT_EQ(hi.size(), space.genes());
    for (const auto& [vertex, down] : c.lowest) EXPECT_EQ(lo[at.Dy(vertex)], down) << vertex;
    for (std::size_t i = 0; i < at.vertices; ++i) {
      EXPECT_EQ(lo[2 * i], -c.options.reach);
      EXPECT_EQ(hi[2 * i], c.options.reach);
      EXPECT_EQ(hi[2 * i + 1], c.options.reach);
    }
    for (std::size_t k = 0; k < at.links; ++k) {
      EXPECT_EQ(lo[at.Presence(k)], 0);
      EXPECT_EQ(hi[at.Presence(k)], 1);
    }
    if (c.options.wheels)
      for (int v = 1; v <= static_cast<int>(at.vertices); ++v) {
        EXPECT_EQ(lo[at.Wheel(v)], kNoWheelGene);
        EXPECT_EQ(hi[at.Wheel(v)], kWheelMax);
      }
    const Candidate muscleLo = LowerBounds(at.links), muscleHi = UpperBounds(at.links);
    EXPECT_EQ(Candidate(lo.begin() + static_cast<std::ptrdiff_t>(at.body), lo.end()), muscleLo);
    EXPECT_EQ(Candidate(hi.begin() + static_cast<std::ptrdiff_t>(at.body), hi.end()), muscleHi);
    // Every vertex at its lowest, the wheels as in the scene: none below the floor.
    Candidate low = space.Seed();
    for (std::size_t i = 0; i < at.vertices; ++i) low[2 * i + 1] = lo[2 * i + 1];
    const Document body = space.Body(low);
    for (int v = 1; v <= static_cast<int>(at.vertices); ++v)
      EXPECT_GE(body.Vertices[v].Y - body.Vertices[v].Radius, 0) << v;
  }
}

}  // namespace
}  // namespace velk

// Tests of the obstacle courses: the generator and its mapping to ranges, each kind's
// layout on the Walker (within bounds, valid, right of the body, clear of it, the platform
// and the lift, the stairs' order, the difficulty and the seed), the refusal of a course
// that does not fit, and the golden table of the written scenes' hashes.
#include "course/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

Document LoadPreset(const std::string& name) {
  Document doc;
  const std::string path = std::string(VELK_SOURCE_DIR) + "/presets/" + name + ".velk";
  EXPECT_EQ(ReadDocument(doc, path), ReadStatus::Loaded) << path;
  return doc;
}

bool Raised(CourseKind kind) {
  return kind == CourseKind::Flat || kind == CourseKind::StairsDown || kind == CourseKind::Gaps ||
         kind == CourseKind::StepsRandom;
}

double Right(const Block& b) { return static_cast<double>(b.X) + b.W; }
double Top(const Block& b) { return static_cast<double>(b.Y) + b.H; }

// Whether a live vertex (with its wheel) reaches into the block's inside.
bool Overlaps(const Vertex& v, const Block& b) {
  const double r = v.Radius < 0 ? -v.Radius : v.Radius;
  return v.X + r > b.X && v.X - r < Right(b) && v.Y + r > b.Y && v.Y - r < Top(b);
}

// The course blocks that follow the platform, as AddCourse appended them.
std::vector<Block> CourseBlocks(const Document& doc, CourseKind kind) {
  std::vector<Block> blocks(doc.Blocks.begin(), doc.Blocks.end());
  if (Raised(kind) && !blocks.empty()) blocks.erase(blocks.begin());
  return blocks;
}

TEST(CourseKinds, NamesReadBack) {
  for (const CourseKind kind : kCourseKinds)
    EXPECT_EQ(ParseCourseKind(CourseKindName(kind)), kind) << CourseKindName(kind);
  EXPECT_EQ(ParseCourseKind("stairs"), std::nullopt);
  EXPECT_EQ(ParseCourseKind("Flat"), std::nullopt);
}

TEST(CourseRandom, IsSplitmix64) {
  // The first outputs of splitmix64 from the state 0.
  CourseRandom zero(0);
  EXPECT_EQ(zero.Next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(zero.Next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(zero.Next(), 0x06C45D188009454FULL);
}

TEST(CourseRandom, BetweenMapsTheHighBitsIntoTheRange) {
  struct Range {
    int lo, hi;
  };
  for (const Range r : {Range{0, 0}, Range{0, 1}, Range{20, 60}, Range{1, 20}, Range{-5, 5}}) {
    CourseRandom a(7), b(7);
    std::vector<int> seen(static_cast<std::size_t>(r.hi - r.lo + 1), 0);
    for (int i = 0; i < 2000; ++i) {
      const int v = a.Between(r.lo, r.hi);
      const std::uint64_t u = b.Next() >> 32;
      EXPECT_EQ(v,
                r.lo + static_cast<int>((u * static_cast<std::uint64_t>(r.hi - r.lo + 1)) >> 32));
      ASSERT_GE(v, r.lo);
      ASSERT_LE(v, r.hi);
      ++seen[static_cast<std::size_t>(v - r.lo)];
    }
    for (const int count : seen) EXPECT_GT(count, 0) << r.lo << ".." << r.hi;
  }
}

// Every kind at three difficulties and three seeds on the Walker.
TEST(Course, EveryKindIsValidRightOfTheBodyAndClearOfIt) {
  const Document walker = LoadPreset("Walker");
  const BodyExtent body = *ExtentOf(walker);
  EXPECT_EQ(body.left, 60);
  EXPECT_EQ(body.right, 180);
  EXPECT_EQ(body.top, 57);
  const std::int64_t start = CourseStart(body);
  EXPECT_EQ(start, 220);
  for (const CourseKind kind : kCourseKinds)
    for (const int difficulty : {1, 5, 10})
      for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::string(CourseKindName(kind)) + " D" + std::to_string(difficulty) +
                     " seed " + std::to_string(seed));
        const CourseOptions options{kind, seed, 2000, difficulty};
        Document doc = walker;
        ASSERT_EQ(AddCourse(doc, options), std::nullopt);
        EXPECT_FALSE(doc.SideWalls);
        const int lift = MakeCourse(options, body, start).lift;
        EXPECT_EQ(lift > 0, Raised(kind));
        const std::vector<Block> course = CourseBlocks(doc, kind);
        ASSERT_GE(course.size(), 1u);
        EXPECT_LE(doc.Blocks.size(), MaxBlocks);
        for (const Block& b : doc.Blocks) EXPECT_TRUE(IsValidBlock(b));
        for (const Block& b : course) {
          EXPECT_GE(b.X, start);
          EXPECT_LE(Right(b), start + 2000);
        }
        if (Raised(kind)) {
          // The platform reaches from left of the body to the course's start, as high as
          // the body was lifted.
          const Block& platform = doc.Blocks[0];
          EXPECT_EQ(platform.X, body.left - kPlatformMargin);
          EXPECT_EQ(Right(platform), start);
          EXPECT_EQ(platform.Y, 0);
          EXPECT_EQ(platform.H, lift);
        }
        for (int i = 1; i <= MaxVertices; ++i) {
          const Vertex& v = doc.Vertices[static_cast<std::size_t>(i)];
          const Vertex& before = walker.Vertices[static_cast<std::size_t>(i)];
          ASSERT_EQ(v.InUse, before.InUse);
          if (v.InUse != kTrue) continue;
          EXPECT_EQ(v.X, before.X);
          EXPECT_EQ(v.Y, before.Y + static_cast<float>(lift));
          for (const Block& b : doc.Blocks) EXPECT_FALSE(Overlaps(v, b)) << "vertex " << i;
        }
      }
}

TEST(Course, StairsAreMonotoneAndJoined) {
  const Document walker = LoadPreset("Walker");
  for (const int difficulty : {1, 5, 10}) {
    SCOPED_TRACE(difficulty);
    Document up = walker, down = walker;
    ASSERT_EQ(AddCourse(up, {CourseKind::StairsUp, 1, 2000, difficulty}), std::nullopt);
    ASSERT_EQ(AddCourse(down, {CourseKind::StairsDown, 1, 2000, difficulty}), std::nullopt);
    const int rise = 2 * difficulty;
    const std::vector<Block> ups = CourseBlocks(up, CourseKind::StairsUp);
    ASSERT_GE(ups.size(), 2u);
    EXPECT_EQ(ups.front().X, 220);
    EXPECT_EQ(Right(ups.back()), 2220);  // the last step reaches to the end
    EXPECT_LE(Top(ups.back()), 160);
    for (std::size_t k = 1; k < ups.size(); ++k) {
      EXPECT_EQ(ups[k].X, Right(ups[k - 1]));
      EXPECT_EQ(Top(ups[k]), Top(ups[k - 1]) + rise);
    }
    // Down: from the platform, each step a rise lower, the last above the floor one rise.
    std::vector<Block> downs(down.Blocks.begin(), down.Blocks.end());
    ASSERT_EQ(downs.size(), ups.size());
    EXPECT_EQ(Top(downs[0]), Top(ups.back()));
    for (std::size_t k = 1; k < downs.size(); ++k) {
      EXPECT_EQ(downs[k].X, Right(downs[k - 1]));
      EXPECT_EQ(Top(downs[k]), Top(downs[k - 1]) - rise);
    }
    EXPECT_EQ(Top(downs.back()), rise);
  }
}

// What the difficulty sets, kind by kind: the height or width it states.
TEST(Course, DifficultyScalesAsStated) {
  const Document walker = LoadPreset("Walker");
  const BodyExtent body = *ExtentOf(walker);
  for (const int d : {1, 2, 5, 9, 10}) {
    SCOPED_TRACE(d);
    auto make = [&](CourseKind kind, std::uint64_t seed = 1) {
      return MakeCourse({kind, seed, 2000, d}, body, 220).blocks;
    };
    EXPECT_EQ(make(CourseKind::StairsUp)[0].H, 2 * d);
    for (const Block& b : make(CourseKind::Hurdles)) EXPECT_EQ(b.H, 4 * d);
    const std::vector<Block> gaps = make(CourseKind::Gaps);
    EXPECT_EQ(gaps[1].X, 220 + 6 * d);  // the first gap, after the platform
    for (std::size_t k = 2; k < gaps.size(); ++k) EXPECT_EQ(gaps[k].X - Right(gaps[k - 1]), 6 * d);
    EXPECT_EQ(make(CourseKind::Tunnel)[0].Y, 57 + 3 * (10 - d));
    float highestBump = 0, largestChange = 0;
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
      for (const Block& b : make(CourseKind::Rough, seed)) highestBump = std::max(highestBump, b.H);
      const std::vector<Block> steps = make(CourseKind::StepsRandom, seed);
      for (std::size_t k = 1; k < steps.size(); ++k) {
        const float change = std::abs(steps[k].H - steps[k - 1].H);
        EXPECT_GE(change, 1);
        EXPECT_GE(steps[k].H, 20);
        EXPECT_LE(steps[k].H, 100);
        largestChange = std::max(largestChange, change);
      }
    }
    // Within 1..2D, and reaching 2D in three courses of some twenty draws each.
    EXPECT_EQ(highestBump, 2 * d);
    EXPECT_EQ(largestChange, 2 * d);
  }
}

TEST(Course, SeedsDrawTheRandomKindsOnly) {
  const BodyExtent body = *ExtentOf(LoadPreset("Walker"));
  auto same = [](const std::vector<Block>& a, const std::vector<Block>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
             return x.X == y.X && x.Y == y.Y && x.W == y.W && x.H == y.H;
           });
  };
  for (const CourseKind kind : kCourseKinds) {
    SCOPED_TRACE(CourseKindName(kind));
    const auto one = MakeCourse({kind, 1, 2000, 5}, body, 220).blocks;
    const auto two = MakeCourse({kind, 2, 2000, 5}, body, 220).blocks;
    const bool random = kind == CourseKind::Rough || kind == CourseKind::StepsRandom;
    EXPECT_EQ(same(one, two), !random);
    EXPECT_TRUE(same(one, MakeCourse({kind, 1, 2000, 5}, body, 220).blocks));
  }
}

TEST(Course, EmptySceneStartsAtTheOrigin) {
  Document doc;
  ASSERT_EQ(AddCourse(doc, {CourseKind::Gaps, 1, 1000, 5}), std::nullopt);
  ASSERT_GE(doc.Blocks.size(), 2);
  EXPECT_EQ(doc.Blocks[0].X, -kPlatformMargin);
  EXPECT_EQ(Right(doc.Blocks[0]), kCourseGap);
}

// A course beyond the room a scene has is refused and nothing changes; one that just
// fits is added.
TEST(Course, RefusedWhenItDoesNotFit) {
  const Document walker = LoadPreset("Walker");
  Document doc = walker;
  const auto refused = AddCourse(doc, {CourseKind::Rough, 1, kMaxCourseLength, 5});
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("at most 1000"), std::string::npos) << *refused;
  EXPECT_TRUE(doc == walker);

  // Hurdles of 2000 px: 10 blocks. 990 of the scene's own fit with them, 991 do not.
  const CourseOptions hurdles{CourseKind::Hurdles, 1, 2000, 5};
  ASSERT_EQ(MakeCourse(hurdles, *ExtentOf(walker), 220).blocks.size(), 10u);
  for (const int own : {990, 991}) {
    Document full = walker;
    full.Blocks.assign(std::vector<Block>(static_cast<std::size_t>(own), Block{-500, 300, 5, 5}));
    const Document before = full;
    const auto result = AddCourse(full, hurdles);
    EXPECT_EQ(result.has_value(), own == 991);
    EXPECT_EQ(full.Blocks.size(), own == 990 ? 1000 : 991);
    if (result) {
      EXPECT_TRUE(full == before);
    }
  }

  // A body far out: beyond 2^22 it is refused; within, every edge and width is exact.
  for (const float x : {static_cast<float>(kBodyReach + 2), static_cast<float>(-kBodyReach - 2),
                        std::numeric_limits<float>::infinity()}) {
    Document far = walker;
    far.Vertices[1].X = x;
    const Document farBefore = far;
    EXPECT_TRUE(AddCourse(far, {CourseKind::Flat, 1, 2000, 5}).has_value()) << x;
    EXPECT_TRUE(far == farBefore);
  }
  Document edge = walker;
  edge.Vertices[1].X = static_cast<float>(kBodyReach - 1);
  edge.Vertices[2].X = static_cast<float>(-kBodyReach + 1);
  edge.Vertices[2].Radius = 25;
  ASSERT_EQ(AddCourse(edge, {CourseKind::Gaps, 1, kMaxCourseLength, 10}), std::nullopt);
  EXPECT_EQ(edge.Blocks[0].X, -kBodyReach + 1 - 25 - kPlatformMargin);
  EXPECT_EQ(Right(edge.Blocks[0]), kBodyReach - 1 + kCourseGap);
  EXPECT_EQ(Right(edge.Blocks[edge.Blocks.size() - 1]),
            kBodyReach - 1 + kCourseGap + kMaxCourseLength - 40);
}

// FNV-1a, 64 bits.
std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (const unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001B3ULL;
  }
  return h;
}

// The written scene of presets/Walker.velk with each course, as velk-course writes it
// (default length and difficulty): the same bytes from every build. A change here changes
// every scene made with velk-course; regenerate only for an intended change of a layout,
// with `velk-course KIND --seed S presets/Walker.velk | ` FNV-1a 64 of the bytes.
TEST(CourseGolden, WalkerSceneHashes) {
  struct Golden {
    CourseKind kind;
    std::uint64_t seed;
    std::uint64_t hash;
  };
  const Golden table[] = {
      {CourseKind::Flat, 1, 0xF7E858AEB070BA67ULL},
      {CourseKind::Flat, 2, 0xF7E858AEB070BA67ULL},
      {CourseKind::Flat, 3, 0xF7E858AEB070BA67ULL},
      {CourseKind::StairsUp, 1, 0x51FE6FFD7D2BC99CULL},
      {CourseKind::StairsUp, 2, 0x51FE6FFD7D2BC99CULL},
      {CourseKind::StairsUp, 3, 0x51FE6FFD7D2BC99CULL},
      {CourseKind::StairsDown, 1, 0xD9D8C43F169FAE0AULL},
      {CourseKind::StairsDown, 2, 0xD9D8C43F169FAE0AULL},
      {CourseKind::StairsDown, 3, 0xD9D8C43F169FAE0AULL},
      {CourseKind::Hurdles, 1, 0xF275F88F0528EFEAULL},
      {CourseKind::Hurdles, 2, 0xF275F88F0528EFEAULL},
      {CourseKind::Hurdles, 3, 0xF275F88F0528EFEAULL},
      {CourseKind::Gaps, 1, 0xC42680DAF200ECF8ULL},
      {CourseKind::Gaps, 2, 0xC42680DAF200ECF8ULL},
      {CourseKind::Gaps, 3, 0xC42680DAF200ECF8ULL},
      {CourseKind::Rough, 1, 0x97787E4302D0ED43ULL},
      {CourseKind::Rough, 2, 0x0DFBCC5AA58D5F1FULL},
      {CourseKind::Rough, 3, 0xE91D028E77269014ULL},
      {CourseKind::StepsRandom, 1, 0xE9CC5ABCB37E4F23ULL},
      {CourseKind::StepsRandom, 2, 0xA7E5553C6A680F1BULL},
      {CourseKind::StepsRandom, 3, 0xCA585D4336A315EFULL},
      {CourseKind::Tunnel, 1, 0x9AB8C1BE65CDBC5AULL},
      {CourseKind::Tunnel, 2, 0x9AB8C1BE65CDBC5AULL},
      {CourseKind::Tunnel, 3, 0x9AB8C1BE65CDBC5AULL},
  };
  const Document walker = LoadPreset("Walker");
  for (const Golden& g : table) {
    Document doc = walker;
    ASSERT_EQ(AddCourse(doc, {g.kind, g.seed, 2000, 5}), std::nullopt);
    EXPECT_EQ(Fnv1a64(SceneText(doc)), g.hash) << CourseKindName(g.kind) << " seed " << g.seed;
  }
  EXPECT_EQ(std::size(table), std::size(kCourseKinds) * 3);
}

}  // namespace
}  // namespace velk

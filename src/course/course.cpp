#include "course/course.h"

#include <algorithm>
#include <cmath>

#include "core/physics.h"

namespace velk {
namespace {

constexpr int kFlatHeight = 20;      // flat: the raised ground's height
constexpr int kStairTread = 100;     // stairs: each step's width
constexpr int kStairsHighest = 160;  // stairs: the top step's height at most
constexpr int kHurdleWidth = 10;     // hurdles: each hurdle's width
constexpr int kHurdleSpacing = 200;  // hurdles: from one hurdle's left edge to the next
constexpr int kGapsHeight = 40;      // gaps: the raised ground's height
constexpr int kGapsSegment = 150;    // gaps: the ground between two gaps
constexpr int kStepsStart = 60;      // steps-random: the platform's height
constexpr int kStepsLowest = 20;     // steps-random: heights stay within these two
constexpr int kStepsHighest = 100;
constexpr int kTunnelThickness = 20;  // tunnel: the ceiling block's height

// A block of whole-number fields, each exact as a 32-bit float (within 2^24 of 0).
Block WholeBlock(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
          static_cast<float>(h)};
}

// The stairs' rise and their count of steps: 2D pixels a step, as many steps of
// kStairTread as the length holds, but no higher than kStairsHighest.
struct Stairs {
  int rise, steps;
};
Stairs StairsOf(const CourseOptions& o) {
  const int rise = 2 * o.difficulty;
  return {rise, std::min(o.length / kStairTread, kStairsHighest / rise)};
}

void AddStairsUp(Course& c, const CourseOptions& o, std::int64_t startX) {
  const Stairs s = StairsOf(o);
  for (int k = 0; k < s.steps; ++k) {
    // The last step reaches to the course's end.
    const std::int64_t width = k + 1 < s.steps ? kStairTread : o.length - kStairTread * k;
    c.blocks.push_back(WholeBlock(startX + kStairTread * k, 0, width, s.rise * (k + 1)));
  }
}

void AddStairsDown(Course& c, const CourseOptions& o, std::int64_t startX) {
  const Stairs s = StairsOf(o);
  c.lift = s.rise * s.steps;
  // Step k's top is rise (steps - 1 - k); the last step is the floor.
  for (int k = 0; k + 1 < s.steps; ++k)
    c.blocks.push_back(
        WholeBlock(startX + kStairTread * k, 0, kStairTread, s.rise * (s.steps - 1 - k)));
}

void AddHurdles(Course& c, const CourseOptions& o, std::int64_t startX) {
  const int height = 4 * o.difficulty;
  for (std::int64_t x = 0; x + kHurdleWidth <= o.length; x += kHurdleSpacing)
    c.blocks.push_back(WholeBlock(startX + x, 0, kHurdleWidth, height));
}

void AddGaps(Course& c, const CourseOptions& o, std::int64_t startX) {
  const int gap = 6 * o.difficulty;
  c.lift = kGapsHeight;
  // A gap first, then ground and gap in turn, each piece of ground whole within the length.
  for (std::int64_t x = gap; x + kGapsSegment <= o.length; x += kGapsSegment + gap)
    c.blocks.push_back(WholeBlock(startX + x, 0, kGapsSegment, kGapsHeight));
}

void AddRough(Course& c, const CourseOptions& o, std::int64_t startX) {
  CourseRandom random(o.seed);
  for (std::int64_t x = 0;;) {
    // Three draws a bump, in this order, also for the bump that no longer fits.
    const int width = random.Between(20, 60);
    const int height = random.Between(1, 2 * o.difficulty);
    const int space = random.Between(0, 40);
    if (x + width > o.length) break;
    c.blocks.push_back(WholeBlock(startX + x, 0, width, height));
    x += width + space;
  }
}

void AddStepsRandom(Course& c, const CourseOptions& o, std::int64_t startX) {
  CourseRandom random(o.seed);
  c.lift = kStepsStart;
  int height = kStepsStart;
  for (std::int64_t x = 0; x < o.length;) {
    const int tread = random.Between(60, 120);
    const int change = random.Between(1, 2 * o.difficulty);
    const bool up = random.Between(0, 1) == 1;
    // A step that would leave the band goes the other way (the band is wider than two
    // changes, so that one stays within it).
    int next = up ? height + change : height - change;
    if (next < kStepsLowest || next > kStepsHighest) next = up ? height - change : height + change;
    height = next;
    const std::int64_t width = std::min<std::int64_t>(tread, o.length - x);
    c.blocks.push_back(WholeBlock(startX + x, 0, width, height));
    x += width;
  }
}

}  // namespace

const char* CourseKindName(CourseKind kind) {
  switch (kind) {
    case CourseKind::Flat:
      return "flat";
    case CourseKind::StairsUp:
      return "stairs-up";
    case CourseKind::StairsDown:
      return "stairs-down";
    case CourseKind::Hurdles:
      return "hurdles";
    case CourseKind::Gaps:
      return "gaps";
    case CourseKind::Rough:
      return "rough";
    case CourseKind::StepsRandom:
      return "steps-random";
    case CourseKind::Tunnel:
      return "tunnel";
  }
  return "flat";
}

std::optional<CourseKind> ParseCourseKind(std::string_view name) {
  for (const CourseKind kind : kCourseKinds)
    if (name == CourseKindName(kind)) return kind;
  return std::nullopt;
}

std::uint64_t CourseRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int CourseRandom::Between(int lo, int hi) {
  const std::uint64_t u = Next() >> 32;
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>((u * span) >> 32);
}

std::optional<BodyExtent> ExtentOf(const Document& doc) {
  BodyExtent e;
  bool any = false;
  const double reach = static_cast<double>(kBodyReach);
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[static_cast<std::size_t>(i)];
    if (v.InUse != kTrue) continue;
    // The radius the physics gives the vertex: its wheel's, made positive.
    std::int16_t radius = v.Radius;
    Flag wheel = v.HasWheel;
    NormalizeWheel(radius, wheel);
    const double x = v.X, y = v.Y, r = radius;
    if (!(std::fabs(x) <= reach && std::fabs(y) <= reach)) return std::nullopt;  // NaN too
    const auto left = static_cast<std::int64_t>(std::floor(x - r));
    const auto right = static_cast<std::int64_t>(std::ceil(x + r));
    const auto top = static_cast<std::int64_t>(std::ceil(y + r));
    e.left = any ? std::min(e.left, left) : left;
    e.right = any ? std::max(e.right, right) : right;
    e.top = any ? std::max(e.top, top) : top;
    any = true;
  }
  return e;
}

Course MakeCourse(const CourseOptions& o, const BodyExtent& body, std::int64_t startX) {
  Course c;
  switch (o.kind) {
    case CourseKind::Flat:
      c.lift = kFlatHeight;
      c.blocks.push_back(WholeBlock(startX, 0, o.length, kFlatHeight));
      break;
    case CourseKind::StairsUp:
      AddStairsUp(c, o, startX);
      break;
    case CourseKind::StairsDown:
      AddStairsDown(c, o, startX);
      break;
    case CourseKind::Hurdles:
      AddHurdles(c, o, startX);
      break;
    case CourseKind::Gaps:
      AddGaps(c, o, startX);
      break;
    case CourseKind::Rough:
      AddRough(c, o, startX);
      break;
    case CourseKind::StepsRandom:
      AddStepsRandom(c, o, startX);
      break;
    case CourseKind::Tunnel:
      // The clearance above the body's top: 3 (10 - D) pixels, none at D = 10.
      c.blocks.push_back(
          WholeBlock(startX, body.top + 3 * (10 - o.difficulty), o.length, kTunnelThickness));
      break;
  }
  if (c.lift > 0) {
    // The platform: from kPlatformMargin left of the body to the course's start.
    const std::int64_t left = body.left - kPlatformMargin;
    c.blocks.insert(c.blocks.begin(), WholeBlock(left, 0, startX - left, c.lift));
  }
  return c;
}

void LiftBody(Document& doc, int lift) {
  const auto rise = static_cast<float>(lift);
  for (Vertex& v : doc.Vertices)
    if (v.InUse == kTrue) v.Y = v.Y + rise;  // rounded to a 32-bit float
}

std::optional<std::string> AddCourse(Document& doc, const CourseOptions& options) {
  const std::optional<BodyExtent> body = ExtentOf(doc);
  if (!body)
    return "the body lies beyond " + std::to_string(kBodyReach) +
           " pixels of the origin or at a position that is no number";
  const std::int64_t startX = CourseStart(*body);
  const Course course = MakeCourse(options, *body, startX);
  const std::size_t total = static_cast<std::size_t>(doc.Blocks.size()) + course.blocks.size();
  if (total > static_cast<std::size_t>(MaxBlocks))
    return "the course needs " + std::to_string(course.blocks.size()) +
           " blocks and the scene holds " + std::to_string(doc.Blocks.size()) +
           ": a scene holds at most " + std::to_string(MaxBlocks);
  std::vector<Block> blocks(doc.Blocks.begin(), doc.Blocks.end());
  blocks.insert(blocks.end(), course.blocks.begin(), course.blocks.end());
  doc.Blocks.assign(std::move(blocks));
  doc.SideWalls = false;
  LiftBody(doc, course.lift);
  return std::nullopt;
}

}  // namespace velk

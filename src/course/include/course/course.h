// Obstacle courses of blocks: each kind's layout in front of a body, drawn from a seeded
// generator of its own so that the same options give the same blocks on every machine,
// and the step that puts a course into a scene (the platform under the body, the body
// lifted onto it, the side walls off). No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/blocks.h"
#include "core/model.h"

namespace velk {

enum class CourseKind : std::uint8_t {
  Flat,         // a long flat raised ground
  StairsUp,     // steps up from the floor, then flat at the top
  StairsDown,   // steps down from a raised start to the floor
  Hurdles,      // thin upright blocks on the floor
  Gaps,         // raised ground with gaps down to the floor
  Rough,        // random bumps on the floor
  StepsRandom,  // raised ground of steps of random height, up and down
  Tunnel,       // a low ceiling block above the floor
};

inline constexpr CourseKind kCourseKinds[] = {
    CourseKind::Flat, CourseKind::StairsUp, CourseKind::StairsDown,  CourseKind::Hurdles,
    CourseKind::Gaps, CourseKind::Rough,    CourseKind::StepsRandom, CourseKind::Tunnel};

// "flat", "stairs-up", ... as the command line names them.
const char* CourseKindName(CourseKind kind);
std::optional<CourseKind> ParseCourseKind(std::string_view name);

// Gap between the body's right edge and the course's first block, pixels.
inline constexpr int kCourseGap = 40;
// Room of the platform left of the body's left edge, pixels.
inline constexpr int kPlatformMargin = 40;
// Bounds of --length and --difficulty.
inline constexpr int kMinCourseLength = 500, kMaxCourseLength = 100000;
inline constexpr int kMinDifficulty = 1, kMaxDifficulty = 10;
// The largest --seed: seeds of 32 bits.
inline constexpr std::uint64_t kMaxCourseSeed = 4294967295u;
// The body's live vertices lie within this many pixels of the origin (2^22), so that every
// edge and every width of a course lies within 2^24, where every whole number is a 32-bit
// float.
inline constexpr std::int64_t kBodyReach = std::int64_t{1} << 22;

struct CourseOptions {
  CourseKind kind = CourseKind::Flat;
  std::uint64_t seed = 1;  // drives the random kinds (rough, steps-random) only
  int length = 2000;       // pixels, kMinCourseLength..kMaxCourseLength
  int difficulty = 5;      // kMinDifficulty..kMaxDifficulty: heights, gap widths, clearance
};

// splitmix64 (Steele, Lea and Flood): state += 0x9E3779B97F4A7C15, then the output is the
// state mixed by two xor-shift-multiplies and a last xor-shift.
class CourseRandom {
 public:
  explicit CourseRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A whole number lo..hi (lo <= hi): lo + floor(u * (hi - lo + 1) / 2^32), u the high 32
  // bits of the next output, in 64-bit integers.
  int Between(int lo, int hi);

 private:
  std::uint64_t state_;
};

// The body as the course sees it: the live vertices' extent with their wheel radii, each
// bound a whole number (left and bottom rounded down, right and top up).
struct BodyExtent {
  std::int64_t left = 0, right = 0, bottom = 0, top = 0;
};
// The extent of the live vertices, all zero when there is none; nothing when a position is
// not a finite number within kBodyReach.
std::optional<BodyExtent> ExtentOf(const Document& doc);

// A course: its blocks in file order (the platform first when there is one) and how high
// the body is lifted onto the platform (0: no platform).
struct Course {
  std::vector<Block> blocks;
  int lift = 0;
};

// Where the course begins: kCourseGap right of the body's right edge.
inline std::int64_t CourseStart(const BodyExtent& body) { return body.right + kCourseGap; }

// The course of options.kind whose first obstacle starts at startX, for a body of that
// extent (the platform reaches under it, the tunnel's clearance counts from its top).
Course MakeCourse(const CourseOptions& options, const BodyExtent& body, std::int64_t startX);

// Raises every live vertex's Y by lift (each sum rounded to a 32-bit float).
void LiftBody(Document& doc, int lift);

// Adds the course to the document: the side walls off, the body lifted onto the platform,
// the blocks after the scene's own. Without a live vertex the body is taken as a point at
// the origin. Nothing is changed and a one-line reason is returned when the course does
// not fit (more than MaxBlocks in all) or the body lies beyond kBodyReach.
std::optional<std::string> AddCourse(Document& doc, const CourseOptions& options);

}  // namespace velk

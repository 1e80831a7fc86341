// libFuzzer target of the lock-step batch against the single step. The fuzzer's bytes
// drive a random body (live vertex slots with gaps; links among them, to a free slot, out
// of the table and from a vertex to itself) and 1..24 lanes of it, each with its own
// positions, velocities, wheels, headings, Released flags, muscles, settings (huge,
// negative, NaN and infinite values among them), cycle, muscle speed and inputs. Through
// 100 to 300 steps, every lane of every instruction set this processor runs must hold, bit
// for bit, what the single step gives on the lane's document alone, and each step's Auto
// Reverse report must be the single step's. A difference aborts with the instruction set,
// the lane, the step and the first field that differs. Most runs are small (up to 6
// vertices, 8 lanes and 120 steps), which keeps them cheap; some go to the bounds.
//
// The bytes are read while they last, then a generator seeded from them goes on: a short
// input still makes a whole body, and a mutation changes what its bytes decide.
#include <array>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/batch_physics.h"
#include "core/model.h"
#include "core/physics.h"

#define VELK_FUZZ_TARGET "batch_fuzz"
#include "table_checks.h"

namespace {

using namespace velk;

constexpr int kMaxLanes = 24;
constexpr int kMaxLiveVertices = 40;

// ---- Where the values come from ---------------------------------------------------
class Source {
 public:
  Source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    // FNV-1a of the bytes seeds the generator that takes over when they run out.
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3u;
    state_ = h;
  }
  unsigned Byte() {
    if (used_ < size_) return data_[used_++];
    return static_cast<unsigned>(Next() & 0xff);
  }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
    return w;
  }
  // 0..n-1, for n up to 256 from one byte, beyond from four.
  int Pick(int n) {
    return static_cast<int>(n <= 256 ? Byte() % static_cast<unsigned>(n)
                                     : Word() % static_cast<std::uint32_t>(n));
  }
  int Range(int lo, int hi) { return lo + Pick(hi - lo + 1); }
  bool Chance(int per256) { return static_cast<int>(Byte()) < per256; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Word() * 0x1p-32); }

 private:
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  const std::uint8_t* data_;
  std::size_t size_, used_ = 0;
  std::uint64_t state_;
};

// The NaN that the processor's arithmetic makes (0 / 0). A load gives finite values only,
// and a step makes no other NaN but this one negated, which only a wheel's spin and heading
// can hold: so these two may hold a NaN of either sign, every other field only this one.
template <typename T>
T MachineNaN() {
  volatile T zero = 0;
  return zero / zero;
}

enum class NaNs { Machine, EitherSign };

// A value of a float or double field: mostly within lo..hi, and with the run's odds one of
// the values that only explode or poison a scene: a NaN, infinities, huge and tiny
// magnitudes, zeros of either sign, any bits that make a number.
template <typename T>
T Value(Source& src, double lo, double hi, int oddPer256, NaNs nans) {
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  using Limits = std::numeric_limits<T>;
  static const T nan = MachineNaN<T>();
  if (!src.Chance(oddPer256)) return static_cast<T>(src.Uniform(lo, hi));
  const T sign = src.Chance(128) ? T(-1) : T(1);
  switch (src.Pick(7)) {
    case 0:
    case 1:
      return nans == NaNs::EitherSign && sign > 0 ? -nan : nan;
    case 2:
      return sign * Limits::infinity();
    case 3:
      return sign * static_cast<T>(src.Uniform(1, 3.4) *
                                   std::pow(10.0, src.Range(20, Limits::max_exponent10 - 1)));
    case 4:
      return sign * (src.Chance(128) ? Limits::denorm_min() : T(1e-30));
    case 5:
      return sign * T(0);
    default: {
      Bits bits = 0;
      for (std::size_t i = 0; i < sizeof(T); i += 4) bits = bits << 16 << 16 | src.Word();
      const T v = std::bit_cast<T>(bits);
      return v == v ? v : nan;
    }
  }
}

float Single(Source& src, double lo, double hi, int odd, NaNs nans = NaNs::Machine) {
  return Value<float>(src, lo, hi, odd, nans);
}
double Real(Source& src, double lo, double hi, int odd, NaNs nans = NaNs::Machine) {
  return Value<double>(src, lo, hi, odd, nans);
}

std::int16_t Short(Source& src, int lo, int hi, int oddPer256) {
  if (src.Chance(oddPer256)) return static_cast<std::int16_t>(src.Word());
  return static_cast<std::int16_t>(src.Range(lo, hi));
}

Flag AnyFlag(Source& src, int truePer256) {
  if (src.Chance(truePer256)) return kTrue;
  return src.Chance(16) ? static_cast<std::int16_t>(src.Word()) : kFalse;
}

// ---- The body and its lanes --------------------------------------------------------
struct Body {
  Document doc;
  std::vector<int> live;     // live vertex slots, ascending
  std::vector<int> touched;  // the vertex slots a step reads: live or a link's end
  int freeSlot = 0;          // a slot that is never live
};

int LinkEnd(Source& src, const Body& b, int other) {
  const int odd = src.Pick(64);
  if (odd == 0) return b.freeSlot;
  if (odd == 1) return src.Chance(128) ? 0 : 201;
  if (odd == 2) return src.Chance(128) ? -3 : src.Chance(128) ? 32767 : -32768;
  if (odd < 5 && other != 0) return other;  // from a vertex to itself
  return b.live[src.Pick(static_cast<int>(b.live.size()))];
}

void MakeBody(Source& src, Body& b) {
  b.doc = Document{};
  b.live.clear();
  // Most bodies small, which keeps a run cheap; one in 16 up to the largest.
  const int wanted = src.Range(1, src.Chance(16) ? kMaxLiveVertices : 6);
  // Live slots with gaps.
  for (int slot = src.Range(1, 8); slot <= TableSize && static_cast<int>(b.live.size()) < wanted;
       slot += 1 + (src.Chance(64) ? src.Range(1, 6) : 0)) {
    b.live.push_back(slot);
    b.doc.Vertices[slot].InUse = kTrue;
  }
  b.freeSlot = 1;  // the lowest free slot: fewer than 200 are live
  while (b.doc.Vertices[b.freeSlot].InUse == kTrue) ++b.freeSlot;
  const int links = src.Pick(std::min(MaxLinks, 2 * static_cast<int>(b.live.size()) + 4) + 1);
  for (int k = 0; k < links; ++k) {
    Link& l = b.doc.Links[src.Range(1, MaxLinks)];
    l.InUse = kTrue;
    l.id1 = static_cast<std::int16_t>(LinkEnd(src, b, 0));
    l.id2 = static_cast<std::int16_t>(LinkEnd(src, b, l.id1));
  }
  std::array<bool, TableSize + 1> touched{};
  for (int i : b.live) touched[i] = true;
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = b.doc.Links[k];
    if (l.InUse == kTrue && validIndex(l.id1) && validIndex(l.id2))
      touched[l.id1] = touched[l.id2] = true;
  }
  b.touched.clear();
  for (int i = 1; i <= TableSize; ++i)
    if (touched[i]) b.touched.push_back(i);
}

// The odds of this run's odd values, per 256 draws: none in some runs, so that a scene
// may stay sound for the whole run, a few in most, many in some.
int Oddness(Source& src) {
  static const int kOdds[] = {0, 0, 1, 2, 4, 8, 16, 48};
  return kOdds[src.Pick(8)];
}

void MakeLane(Source& src, const Body& body, int odd, Document& d) {
  d = body.doc;
  for (const int i : body.touched) {
    Vertex& v = d.Vertices[i];
    if (src.Chance(24)) {
      // At rest exactly on a limit of the default box, of gravity or of the heading's wrap.
      static const float kX[] = {0, 0.1f, 5, 636.9f, 637, 636.8999f};
      static const float kY[] = {0, 0.1f, 0.1000001f, 50, 334.9f, 335};
      static const float kHeading[] = {0, -0.0f, 360, 359.99997f, 1e-7f, -1e-7f};
      v.X = kX[src.Pick(6)];
      v.Y = kY[src.Pick(6)];
      v.heading = kHeading[src.Pick(6)];
    } else {
      v.X = Single(src, -40, 680, odd);
      v.Y = src.Chance(40) ? 0.0f : Single(src, -30, 370, odd);
      v.MomentX = Real(src, -6, 6, odd);
      v.MomentY = Real(src, -6, 6, odd);
      v.MomentC = Real(src, -20, 20, odd, NaNs::EitherSign);
      v.heading = Single(src, -30, 400, odd, NaNs::EitherSign);
    }
    if (src.Chance(24)) v.MomentX = -0.0;  // negative zeros, which adding +0 turns positive
    if (src.Chance(24)) v.MomentY = -0.0;
    const int w = src.Pick(16);
    v.Radius = static_cast<std::int16_t>(w < 9    ? 0
                                         : w < 13 ? src.Range(1, 40)
                                         : w < 15 ? -src.Range(1, 40)
                                                  : Short(src, -32768, 32767, 0));
    v.HasWheel = v.Radius > 0 ? kTrue : AnyFlag(src, 12);
    v.Released = AnyFlag(src, 24);
  }
  // A few vertices on top of the one before, so that their links have no length.
  for (std::size_t n = 1; n < body.live.size(); ++n)
    if (src.Chance(12)) {
      Vertex& v = d.Vertices[body.live[n]];
      const Vertex& u = d.Vertices[body.live[n - 1]];
      v.X = u.X;
      v.Y = u.Y;
      v.MomentX = u.MomentX;
      v.MomentY = u.MomentY;
    }
  const bool explosive = src.Chance(40);
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = d.Links[k];
    if (l.InUse != kTrue) continue;
    l.Leng = Single(src, -20, 300, odd);
    l.Tens = explosive ? Single(src, 1, 40, odd) : Single(src, 0, 1.2, odd);
    // Timings in and beyond 0..200, so that every window applies somewhere in the cycle.
    l.timing = Short(src, -40, 240, odd);
    l.pspan = Short(src, -60, 120, odd);
    l.stren = src.Chance(64) ? (src.Chance(128) ? 0.0f : -0.0f) : Single(src, -60, 60, odd);
    l.pushr = Single(src, -5, 5, odd);
  }
  PhysicsSettings& s = d.settings;
  s.Gravity = explosive ? Single(src, 0, 50, odd) : Single(src, -0.5, 1, odd);
  s.Atmosphere = src.Chance(64) ? 0.0f : Single(src, -0.05, 0.2, odd);
  s.WallBounce = Single(src, 0, 1.3, odd);
  s.WallFriction = Single(src, -0.2, 1.2, odd);
  s.Wind = src.Chance(128) ? 0.0f : Single(src, -3, 3, odd);
  s.DefaultTension = Single(src, 0, 1, odd);
  // Muscle speeds: whole ones (the batch's fast cycle path), halves that round to even,
  // any fraction, beyond the single wrap, or odd values.
  const int speed = src.Pick(4);
  s.MuscleSpeed = speed == 0   ? static_cast<float>(src.Range(-200, 200))
                  : speed == 1 ? static_cast<float>(src.Range(-9, 9)) + 0.5f
                  : speed == 2 ? Single(src, -12, 12, odd)
                               : Single(src, -1000, 1000, std::max(odd, 64));
  d.CyclePos = Short(src, 0, CycleLength, odd);
  d.LastWallHit = Short(src, 0, 2, odd);
}

PhysicsInputs MakeInputs(Source& src, const Body& body, int odd) {
  PhysicsInputs in;
  in.ceiling = src.Chance(180);
  in.walls = src.Chance(200);
  in.autoReverse = src.Chance(180);
  in.paused = src.Chance(48);
  const int h = src.Pick(16);
  in.heldVertex =
      h < 4   ? static_cast<std::int16_t>(body.live[src.Pick(static_cast<int>(body.live.size()))])
      : h < 5 ? Short(src, -5, 205, 64)
              : std::int16_t{0};
  if (src.Chance(128)) SetInputsView(in, src.Range(-10, 2000), src.Range(-10, 1200));
  if (src.Chance(odd)) in.RightWall = Single(src, 0, 1000, 255);
  if (src.Chance(odd)) in.Ceiling = Single(src, 0, 1000, 255);
  return in;
}

// ---- Reporting a difference ---------------------------------------------------------
template <typename T>
std::string Shown(T v) {
  char text[64];
  if constexpr (std::is_same_v<T, float>)
    std::snprintf(text, sizeof text, "%a (bits %08" PRIx32 ")", static_cast<double>(v),
                  std::bit_cast<std::uint32_t>(v));
  else if constexpr (std::is_same_v<T, double>)
    std::snprintf(text, sizeof text, "%a (bits %016" PRIx64 ")", v,
                  std::bit_cast<std::uint64_t>(v));
  else
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  return text;
}

template <typename T>
bool Same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
  } else {
    return a == b;
  }
}

// The first field in which the batch's lane differs from the single step's document.
std::string FirstDifference(const Document& batch, const Document& single) {
  std::string found;
  auto field = [&found](const std::string& name, auto a, auto b) {
    if (found.empty() && !Same(a, b)) found = name + ": batch " + Shown(a) + ", single " + Shown(b);
  };
  field("CyclePos", batch.CyclePos, single.CyclePos);
  field("LastWallHit", batch.LastWallHit, single.LastWallHit);
  field("MuscleSpeed", batch.settings.MuscleSpeed, single.settings.MuscleSpeed);
  for (int i = 0; i <= MaxVertices && found.empty(); ++i) {
    const Vertex &a = batch.Vertices[i], &b = single.Vertices[i];
    const std::string at = "vertex " + std::to_string(i) + " ";
    field(at + "X", a.X, b.X);
    field(at + "Y", a.Y, b.Y);
    field(at + "MomentX", a.MomentX, b.MomentX);
    field(at + "MomentY", a.MomentY, b.MomentY);
    field(at + "MomentC", a.MomentC, b.MomentC);
    field(at + "heading", a.heading, b.heading);
    field(at + "Radius", a.Radius, b.Radius);
    field(at + "HasWheel", a.HasWheel, b.HasWheel);
    field(at + "Released", a.Released, b.Released);
  }
  for (int k = 0; k <= MaxLinks && found.empty(); ++k)
    field("link " + std::to_string(k) + " pushr", batch.Links[k].pushr, single.Links[k].pushr);
  return found.empty() ? "a field that a step never changes" : found;
}

[[noreturn]] void Fail(BatchIsa isa, int step, int lanes, const std::string& what) {
  std::fprintf(stderr, "%s: %s, step %d of a batch of %d lanes: %s\n", VELK_FUZZ_TARGET,
               BatchIsaName(isa), step, lanes, what.c_str());
  std::abort();
}

// The step of a difference in the lanes' state, which is compared every few steps.
std::string SeenAt(int step, int equalAt) {
  return equalAt + 1 == step ? "" : " (the same after step " + std::to_string(equalAt) + ")";
}

std::string Lane(int lane) { return "lane " + std::to_string(lane) + ": "; }

// ---- The run ------------------------------------------------------------------------
std::vector<BatchIsa> isas;
Body body;
std::vector<Document> start(kMaxLanes), single(kMaxLanes), stored(kMaxLanes);
std::vector<PhysicsBatch> batches;

// Compared in full after steps 1, 2 and 4, then every 8, and after the last; Auto
// Reverse's report after every step.
bool Compared(int step, int steps) {
  return step <= 2 || step == 4 || step % 8 == 0 || step == steps;
}

// Document ==, with a shortcut: documents equal in every byte hold the same bits in every
// field, which memcmp finds several times faster than the walk over each field of both
// tables; any other pair (a real difference, or padding bytes that differ) is judged by
// Document ==.
bool SameDocument(const Document& a, const Document& b) {
  return std::memcmp(&a, &b, sizeof(Document)) == 0 || a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (BatchIsa isa : {BatchIsa::Baseline, BatchIsa::Avx2, BatchIsa::Avx512})
    if (BatchIsaSupported(isa)) isas.push_back(isa);
  batches.resize(isas.size());
  std::string names;
  for (BatchIsa isa : isas) names += std::string(" ") + BatchIsaName(isa);
  std::fprintf(stderr, "%s: instruction sets:%s\n", VELK_FUZZ_TARGET, names.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Source src(data, size);
  MakeBody(src, body);
  const int odd = Oddness(src);
  const int lanes = src.Range(1, src.Chance(16) ? kMaxLanes : 8);  // most within one block
  for (int k = 0; k < lanes; ++k) {
    MakeLane(src, body, odd, start[k]);
    single[k] = stored[k] = start[k];
  }
  const bool shared = src.Chance(64);
  std::vector<PhysicsInputs> in(shared ? 1 : lanes);
  const auto drawInputs = [&] {
    for (PhysicsInputs& p : in) p = MakeInputs(src, body, odd);
  };
  drawInputs();
  const int steps = src.Chance(16) ? src.Range(100, 300) : src.Range(100, 120);
  const int inputsEvery = src.Range(10, 400);

  const std::span<const Document> docs(start.data(), static_cast<std::size_t>(lanes));
  for (PhysicsBatch& b : batches) fuzz::require(b.Load(docs), "load refused");
  // The single step: Cycle_Physics, and after the first step StepLive over the live slots,
  // which no step changes, collected once: the same bits without a scan of both tables in
  // every step of every lane.
  LiveSlots live;
  CollectLiveSlots(start[0], live);
  std::vector<char> reversed(lanes);
  int equalAt = 0;  // the last step after which every lane was compared and the same
  for (int step = 1; step <= steps; ++step) {
    if (step % inputsEvery == 0) drawInputs();
    int count = 0;
    for (int k = 0; k < lanes; ++k) {
      const PhysicsInputs& lin = in[shared ? 0 : k];
      reversed[k] = step == 1 ? Cycle_Physics(single[k], lin)
                              : StepLive(single[k], FromSettings(single[k].settings, lin), live);
      count += reversed[k];
    }
    for (std::size_t v = 0; v < isas.size(); ++v) {
      PhysicsBatch& batch = batches[v];
      const int got = batch.Step(in, isas[v]);
      for (int k = 0; k < lanes; ++k)
        if (batch.reversed(k) != reversed[k])
          Fail(isas[v], step, lanes,
               Lane(k) + (reversed[k] ? "not reversed, the single step reversed it"
                                      : "reversed, the single step did not"));
      if (got != count)
        Fail(isas[v], step, lanes,
             "Step reversed " + std::to_string(got) + " lanes, the single step " +
                 std::to_string(count));
      if (!Compared(step, steps)) continue;
      for (int k = 0; k < lanes; ++k) {
        batch.StoreLane(k, stored[k]);
        if (!SameDocument(stored[k], single[k]))
          Fail(isas[v], step, lanes,
               Lane(k) + FirstDifference(stored[k], single[k]) + SeenAt(step, equalAt));
      }
    }
    if (Compared(step, steps)) equalAt = step;
  }
  return 0;
}

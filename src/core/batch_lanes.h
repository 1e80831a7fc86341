// The vector-of-lanes type of the batch step over GCC's vector extensions (which clang
// reads too): VectorLanes holds VELK_BATCH_WIDTH lanes per vector, as the instruction set
// of the including source defines it (2, 4 or 8 doubles per register), with the operations
// that physics_rules.h asks of a lane type, and the loads and stores of the batch's arrays.
// Internal linkage throughout, as for the rules: every instruction set's build has its own.
#pragma once

#include <cstdint>

#include "physics_rules.h"

#if defined(__AVX__)
#include <immintrin.h>
#endif

#ifndef VELK_BATCH_WIDTH
#error "VELK_BATCH_WIDTH: the doubles of one vector register"
#endif

namespace velk::rules {
namespace {

inline constexpr int kLaneWidth = VELK_BATCH_WIDTH;
typedef double LaneReal __attribute__((vector_size(8 * kLaneWidth)));
typedef float LaneFloat __attribute__((vector_size(4 * kLaneWidth)));
typedef std::int64_t LaneWall __attribute__((vector_size(8 * kLaneWidth)));
typedef std::int32_t LaneInt __attribute__((vector_size(4 * kLaneWidth)));
typedef std::int16_t LaneShort __attribute__((vector_size(2 * kLaneWidth)));
// Twice as many lanes, for the widening conversions below.
typedef double LaneReal2 __attribute__((vector_size(16 * kLaneWidth)));
typedef std::int32_t LaneInt2 __attribute__((vector_size(8 * kLaneWidth)));
#if VELK_BATCH_WIDTH == 2
#define VELK_LOW_LANES 0, 1
#define VELK_LOW_LANES_UPPER_ANY 0, 1, -1, -1
#elif VELK_BATCH_WIDTH == 4
#define VELK_LOW_LANES 0, 1, 2, 3
#define VELK_LOW_LANES_UPPER_ANY 0, 1, 2, 3, -1, -1, -1, -1
#elif VELK_BATCH_WIDTH == 8
#define VELK_LOW_LANES 0, 1, 2, 3, 4, 5, 6, 7
#define VELK_LOW_LANES_UPPER_ANY 0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1
#endif

// A conversion to wider lanes, done on a vector of twice the lanes whose upper half is left
// open and then dropped: GCC 12 widens a half-register vector lane by lane otherwise, while
// the doubled one maps onto single instructions (vcvtps2pd, vcvtdq2pd, vpmovsxwd). Each
// lane's value is that of the direct conversion.
#define VELK_WIDEN(x, Wide2)                                                                   \
  __builtin_shufflevector(                                                                     \
      __builtin_convertvector(__builtin_shufflevector(x, x, VELK_LOW_LANES_UPPER_ANY), Wide2), \
      __builtin_convertvector(__builtin_shufflevector(x, x, VELK_LOW_LANES_UPPER_ANY), Wide2), \
      VELK_LOW_LANES)

struct VectorLanes {
  using Real = LaneReal;
  using Float = LaneFloat;
  using Int = LaneInt;
  using Wall = LaneWall;
  using RealMask = LaneWall;  // comparing doubles gives 64-bit masks
  using IntMask = LaneInt;    // comparing floats or ints gives 32-bit masks
  static constexpr int kWidth = kLaneWidth;

  // Per-lane blends: the bits pass unchanged.
  static VELK_RULE Real Sel(RealMask m, Real a, Real b) { return m ? a : b; }
  static VELK_RULE Wall Sel(RealMask m, Wall a, Wall b) { return m ? a : b; }
  static VELK_RULE Float Sel(IntMask m, Float a, Float b) { return m ? a : b; }
  static VELK_RULE Int Sel(IntMask m, Int a, Int b) { return m ? a : b; }

  // Float to double and int to double are exact; double to float rounds to nearest, halves
  // to even.
  static VELK_RULE Real ToReal(Float x) { return VELK_WIDEN(x, LaneReal2); }
  static VELK_RULE Real ToReal(Int x) { return VELK_WIDEN(x, LaneReal2); }
  static VELK_RULE Float ToFloat(Real x) { return __builtin_convertvector(x, Float); }
  static VELK_RULE Real Round(Real x) { return ToReal(ToFloat(x)); }
  // Correctly rounded square root in every lane (vectorised where the target allows).
  static VELK_RULE Real Sqrt(Real x) {
    Real r;
    for (int j = 0; j < kWidth; ++j) r[j] = __builtin_sqrt(x[j]);
    return r;
  }
  // |x| for values well inside the 32-bit range (one instruction where the target has it).
  static VELK_RULE Int Abs(Int x) {
    const Int n = -x;
    return x > n ? x : n;
  }
  // |x| with the sign bit cleared, a NaN's too.
  static VELK_RULE Float Abs(Float x) { return (Float)((Int)x & (Int{} + 0x7fffffff)); }
  static VELK_RULE Real Splat(double x) { return Real{} + x; }
  static VELK_RULE Float Splat(float x) { return Float{} + x; }
  static VELK_RULE Int Splat(std::int32_t x) { return Int{} + x; }
  static VELK_RULE Wall Splat(std::int64_t x) { return Wall{} + x; }
  // Whether any lane of a mask is set: one test of the whole register where the target
  // has it, an OR of its 64-bit words otherwise.
  static VELK_RULE bool Any(IntMask m) {
#if defined(__AVX__) && VELK_BATCH_WIDTH == 8
    return !_mm256_testz_si256((__m256i)m, (__m256i)m);
#elif defined(__AVX__) && VELK_BATCH_WIDTH == 4
    return !_mm_testz_si128((__m128i)m, (__m128i)m);
#else
    std::uint64_t w[sizeof(IntMask) / 8];
    __builtin_memcpy(w, &m, sizeof w);
    std::uint64_t any = 0;
    for (std::uint64_t x : w) any |= x;
    return any != 0;
#endif
  }
  // Whether any lane of a mask of doubles is set.
  static VELK_RULE bool Any(RealMask m) {
    std::uint64_t w[sizeof(RealMask) / 8];
    __builtin_memcpy(w, &m, sizeof w);
    std::uint64_t any = 0;
    for (std::uint64_t x : w) any |= x;
    return any != 0;
  }
  // The blends of a contact cost less than a test of every lane: always apply them.
  static VELK_RULE bool MayApply(RealMask) { return true; }

  // Loads and stores of a vector from and to a run of its elements, as typed accesses (a
  // vector aliases its element type) aligned as the elements are.
  template <typename V, typename T>
  static VELK_RULE V Load(const T* p) {
    static_assert(sizeof(V) == kWidth * sizeof(T));
    typedef V Unaligned __attribute__((aligned(alignof(T))));
    return *reinterpret_cast<const Unaligned*>(p);
  }
  template <typename T, typename V>
  static VELK_RULE void Store(T* p, V v) {
    static_assert(sizeof(V) == kWidth * sizeof(T));
    typedef V Unaligned __attribute__((aligned(alignof(T))));
    *reinterpret_cast<Unaligned*>(p) = v;
  }
  static VELK_RULE Real LoadReal(const double* p) { return Load<Real>(p); }
  static VELK_RULE Wall LoadWall(const std::int64_t* p) { return Load<Wall>(p); }
  static VELK_RULE Float LoadFloat(const float* p) { return Load<Float>(p); }
  // 16-bit fields widen to 32 bits (sign-extended, exact) and narrow back when stored:
  // every value stored is within the 16-bit range.
  static VELK_RULE Int LoadShort(const std::int16_t* p) {
    const LaneShort x = Load<LaneShort>(p);
    return VELK_WIDEN(x, LaneInt2);
  }
  static VELK_RULE void StoreShort(std::int16_t* p, Int v) {
    Store(p, __builtin_convertvector(v, LaneShort));
  }
};

}  // namespace
}  // namespace velk::rules

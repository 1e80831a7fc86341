// Which instruction sets of the batch step this build holds and this processor runs, and
// the one a step uses unless told otherwise.
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/batch_physics.h"

namespace velk {

namespace {

bool Supported(BatchIsa isa) {
  switch (isa) {
    case BatchIsa::Baseline:
      return true;
#if defined(VELK_BATCH_X86)
    case BatchIsa::Avx2:
      // Makes the processor data ready even if this runs during static initialisation, before the
      // runtime has filled it in.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
    case BatchIsa::Avx512:
      __builtin_cpu_init();
      // All four parts are required because the AVX-512 kernel is built for F, VL, DQ and BW
      // together.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
#else
    case BatchIsa::Avx2:
    case BatchIsa::Avx512:
      return false;
#endif
  }
  return false;
}

}  // namespace

bool BatchIsaSupported(BatchIsa isa) {
  // Filled once, on the first call. The value of isa is the index, so the entries must keep the
  // order of the enumerators' values.
  static const bool supported[] = {Supported(BatchIsa::Baseline), Supported(BatchIsa::Avx2),
                                   Supported(BatchIsa::Avx512)};
  const auto i = static_cast<std::size_t>(isa);
  // The bounds test makes a value outside the table unsupported instead of reading past its end.
  return i < std::size(supported) && supported[i];
}

BatchIsa WidestBatchIsa() {
  static const BatchIsa widest = BatchIsaSupported(BatchIsa::Avx512) ? BatchIsa::Avx512
                                 : BatchIsaSupported(BatchIsa::Avx2) ? BatchIsa::Avx2
                                                                     : BatchIsa::Baseline;
  return widest;
}

// Compares exactly, case included, and leaves isa untouched when no name matches.
bool BatchIsaFromName(std::string_view name, BatchIsa& isa) {
  for (BatchIsa each : {BatchIsa::Baseline, BatchIsa::Avx2, BatchIsa::Avx512})
    if (name == BatchIsaName(each)) {
      isa = each;
      return true;
    }
  return false;
}

BatchIsa ChosenBatchIsa(const char* name) {
  BatchIsa isa;
  // The order matters: isa has no value until BatchIsaFromName succeeds. A null, unknown or
  // unsupported name falls through to the widest set, so "avx512" on a processor with only AVX2
  // does not select AVX-512.
  if (name != nullptr && BatchIsaFromName(name, isa) && BatchIsaSupported(isa)) return isa;
  return WidestBatchIsa();
}

BatchIsa BestBatchIsa() {
  // Read once: every step of the process runs the same variant.
  static const BatchIsa best = ChosenBatchIsa(std::getenv("VELK_BATCH_ISA"));
  return best;
}

const char* BatchIsaName(BatchIsa isa) {
  switch (isa) {
    case BatchIsa::Baseline:
      return "baseline";
    case BatchIsa::Avx2:
      return "avx2";
    case BatchIsa::Avx512:
      return "avx512";
  }
  return "baseline";
}

}  // namespace velk

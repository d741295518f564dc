#include "simd/simd_targets.h"

#if defined(__aarch64__) && defined(__linux__)
#include <sys/prctl.h>
#endif

#include "simd/highway_config.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/simd_targets.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

int64_t DispatchedTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {
HWY_EXPORT(DispatchedTarget);
}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

namespace {
// Set while a target is forced: its loops run then, whatever the vector length.
bool targetForced = false;
}  // namespace

std::vector<int64_t> simd_runnable_targets() { return hwy::SupportedAndGeneratedTargets(); }

const char* simd_target_name(int64_t target) { return hwy::TargetName(target); }

const char* simd_dispatched_target() {
  return hwy::TargetName(HWY_DYNAMIC_DISPATCH(DispatchedTarget)());
}

void simd_force_target(int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  targetForced = target != 0;
}

size_t simd_sve_vector_bytes() {
#if defined(__aarch64__) && defined(__linux__) && defined(PR_SVE_GET_VL)
  static const size_t bytes = [] {
    const int lengthAndFlags = prctl(PR_SVE_GET_VL);
    return lengthAndFlags < 0 ? size_t{0} : static_cast<size_t>(lengthAndFlags & PR_SVE_VL_LEN_MASK);
  }();
  return bytes;
#else
  return 0;
#endif
}

bool simd_sve_vectors_at_most(size_t mostBytes) {
  if (targetForced) return false;
  const int64_t target = HWY_DYNAMIC_DISPATCH(DispatchedTarget)();
  const bool scalable = target == HWY_SVE || target == HWY_SVE2 || target == HWY_SVE_256 || target == HWY_SVE2_128;
  return scalable && simd_sve_vector_bytes() <= mostBytes;
}
#endif

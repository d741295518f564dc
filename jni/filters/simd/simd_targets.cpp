#include "simd/simd_targets.h"

#if defined(__aarch64__) && defined(__linux__)
#include <sys/prctl.h>
#endif

#include <atomic>

#include "simd/highway_config.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/simd_targets.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

int64_t DispatchedTarget() { return HWY_TARGET; }

// The length of the target's vectors in bytes if they are SVE's, else 0.
int64_t SveVectorBytes() {
#if HWY_TARGET == HWY_SVE || HWY_TARGET == HWY_SVE2 || HWY_TARGET == HWY_SVE_256 || HWY_TARGET == HWY_SVE2_128
  return static_cast<int64_t>(hwy::HWY_NAMESPACE::Lanes(hwy::HWY_NAMESPACE::ScalableTag<uint8_t>()));
#else
  return 0;
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {
HWY_EXPORT(DispatchedTarget);
HWY_EXPORT(SveVectorBytes);
}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

namespace {

constexpr int64_t kNotChosenYet = -1;

// The length of the dispatched target's SVE vectors in bytes when Highway chose it, 0 when
// it is not SVE or was forced, kNotChosenYet until the first kernel asks; kept, so that
// each kernel call asks a load, not the dispatcher.
std::atomic<int64_t> chosenSveBytes{kNotChosenYet};

}  // namespace

std::vector<int64_t> simd_runnable_targets() { return hwy::SupportedAndGeneratedTargets(); }

const char* simd_target_name(int64_t target) { return hwy::TargetName(target); }

const char* simd_dispatched_target() {
  return hwy::TargetName(HWY_DYNAMIC_DISPATCH(DispatchedTarget)());
}

void simd_force_target(int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  // A forced target runs its own loops at every vector length.
  chosenSveBytes.store(target != 0 ? 0 : kNotChosenYet);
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
  int64_t bytes = chosenSveBytes.load(std::memory_order_relaxed);
  if (bytes == kNotChosenYet) {
    bytes = HWY_DYNAMIC_DISPATCH(SveVectorBytes)();
    chosenSveBytes.store(bytes, std::memory_order_relaxed);
  }
  return bytes != 0 && static_cast<size_t>(bytes) <= mostBytes;
}
#endif

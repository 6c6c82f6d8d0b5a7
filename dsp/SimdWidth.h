#pragma once

namespace orv {

// The widths beyond the SSE2 baseline that kernels chosen at run time come in.
enum class SimdWidth { kAvx2, kAvx512 };

// The kernel of the widest width whose maker gives one, or null: a maker gives null where the
// build or the processor lacks that width's instructions.
template <typename Kernel>
Kernel widestKernel(Kernel (*kernelOf)(SimdWidth)) {
    if (const Kernel k = kernelOf(SimdWidth::kAvx512)) return k;
    return kernelOf(SimdWidth::kAvx2);
}

}  // namespace orv

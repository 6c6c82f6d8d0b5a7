/*
 * Keeps the coefficient sets in one buffer, with the zero set first and then kRates sets for each
 * type 1 .. 6. The current choice is one atomic word that packs type, rate index, set number and a
 * 32-tap flag. Each select call recomputes the whole word from the previous one inside a
 * compare-and-swap loop, and selection() decodes set and tap count from a single load, so the two
 * always come from the same choice.
 */
#include "dsp/NoiseShapeBank.h"

#include <algorithm>

#include "dsp/NoiseShapeDesign.h"

namespace orv {
namespace {
// Stands in for the sets when their allocation failed, so the selection is never null.
alignas(16) constexpr double kSilentSet[NoiseShapeBank::kTaps] = {};
}  // namespace

// Starts as type 0 at kOtherRate with set 0 and 12 taps; fill() returns early if the allocation
// failed.
NoiseShapeBank::NoiseShapeBank() : sets_(kSets * kTaps), selection_(pack(0, kOtherRate, 0)) { fill(); }

void NoiseShapeBank::fill() {
    if (!valid()) return;
    for (int r = 0; r < kRates; ++r) {
        std::copy(kNoiseShapeTypeA[r], kNoiseShapeTypeA[r] + kTaps, sets_.data() + offset(1, r));
        for (int type = 2; type <= kTypes; ++type) {
            const double* designed = kNoiseShapeDesigned[type - 2][r];
            std::copy(designed, designed + kTaps, sets_.data() + offset(type, r));
        }
    }
}

uint32_t NoiseShapeBank::pack(int32_t type, uint32_t rate, uint32_t setNumber) {
    // For type 4 at rate index 1 this gives set 20 and word = 4 | 1 << 3 | 20 << 6 | 1 << 12 =
    // 5388; set numbers reach 36, which fits in six bits.
    return static_cast<uint32_t>(type) | rate << 3 | setNumber << 6 | (tapCount(type) == 32 ? 1u << 12 : 0u);
}

uint32_t NoiseShapeBank::chosen(uint32_t word, int32_t type, uint32_t rate) {
    uint32_t setNumber = setNumberOf(word);
    if (type == 0) {
        setNumber = 0;
    } else if (rate != kOtherRate) {
        setNumber = static_cast<uint32_t>(offset(type, static_cast<int>(rate)) / kTaps);
    }
    return pack(type, rate, setNumber);
}

template <typename Change>
void NoiseShapeBank::update(Change change) {
    uint32_t word = selection_.load(std::memory_order_relaxed);
    // On failure word is reloaded with the current value and change is applied again, so a
    // concurrent update is not overwritten; the weak form can also fail spuriously, hence the
    // loop.
    while (!selection_.compare_exchange_weak(word, change(word), std::memory_order_relaxed)) {
    }
}

namespace {
uint32_t rateSlot(int32_t rateHz, uint32_t other) {
    const int r = NoiseShapeBank::rateIndex(rateHz);
    return r < 0 ? other : static_cast<uint32_t>(r);
}
}  // namespace

void NoiseShapeBank::select(int32_t type, int32_t rateHz) {
    if (type < 0 || type > kTypes) return;
    const uint32_t rate = rateSlot(rateHz, kOtherRate);
    update([&](uint32_t word) { return chosen(word, type, rate); });
}

void NoiseShapeBank::selectType(int32_t type) {
    if (type < 0 || type > kTypes) return;
    update([&](uint32_t word) { return chosen(word, type, rateOf(word)); });
}

void NoiseShapeBank::selectRate(int32_t rateHz) {
    const uint32_t rate = rateSlot(rateHz, kOtherRate);
    update([&](uint32_t word) { return chosen(word, typeOf(word), rate); });
}

NoiseShapeBank::Selection NoiseShapeBank::selection() const {
    const uint32_t word = selection_.load(std::memory_order_relaxed);
    const double* set = valid() ? sets_.data() + kTaps * setNumberOf(word) : kSilentSet;
    return {set, (word >> 12) & 1u ? 32 : 12};
}

int32_t NoiseShapeBank::tapCount(int32_t type) { return type >= 4 ? 32 : 12; }

int NoiseShapeBank::rateIndex(int32_t rateHz) {
    for (int r = 0; r < kRates; ++r) {
        if (kNoiseShapeRates[r] == rateHz) return r;
    }
    return -1;
}

const double* NoiseShapeBank::set(int32_t type, int rateIndex) const {
    if (!valid()) return kSilentSet;
    return sets_.data() + offset(type, rateIndex);
}

std::size_t NoiseShapeBank::offset(int32_t type, int rateIndex) {
    // Type 6 at rate index 5 gives 32 * 36, the last of the 37 sets.
    return type == 0 ? 0 : kTaps * (1 + (type - 1) * kRates + rateIndex);
}

}  // namespace orv

#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/AlignedBuffer.h"

namespace orv {

// The requantiser's error-feedback coefficient sets: one per noise-shaping type (A .. F) and
// standard sample rate, plus the all-zero set of "off", and the selection in use.
// Set c[j] (j = 1 .. 32) is stored at [j - 1].
class NoiseShapeBank {
public:
    static constexpr int kTaps = 32;
    static constexpr int kTypes = 6;  // A .. F as types 1 .. 6; 0 is off
    static constexpr int kRates = 6;
    static constexpr int kSets = 1 + kTypes * kRates;

    // Allocates and fills the sets; selects the all-zero set with 12 taps.
    NoiseShapeBank();

    bool valid() const { return sets_.valid(); }
    // Writes the 36 designed sets (the same values every time).
    void fill();
    // type 0 .. 6. A rate that is not one of the six standard ones keeps the current set and
    // only sets the tap count; a type outside 0 .. 6 changes nothing.
    void select(int32_t type, int32_t rateHz);
    // The same with one of the two inputs changed and the other as the selection last had it.
    // The type is set on any thread, the rate with the engine lock held: the selection (type,
    // rate, set and tap count) is one word, changed by compare-and-swap, so neither caller can
    // put back a choice made from the other's stale input.
    void selectType(int32_t type);
    void selectRate(int32_t rateHz);

    // The set and its tap count, from one reading of the selection.
    struct Selection {
        const double* set;
        int32_t taps;
    };
    Selection selection() const;
    const double* shapeSet() const { return selection().set; }
    int32_t shapeTaps() const { return selection().taps; }

    // 12 for off, A, B and C; 32 for D, E and F.
    static int32_t tapCount(int32_t type);
    // Index of one of the six standard rates (44100, 48000, 88200, 96000, 176400, 192000), or -1.
    static int rateIndex(int32_t rateHz);
    // The set of a type 1 .. 6 at a standard rate index, or the all-zero set for type 0.
    const double* set(int32_t type, int rateIndex) const;

private:
    static std::size_t offset(int32_t type, int rateIndex);

    // The selection word: bits 0-2 type, 3-5 rate index (kOtherRate for any other rate),
    // 6-11 the set's number (its offset in sets), 12 set when the taps are 32 rather than 12.
    static constexpr uint32_t kOtherRate = 7;
    static uint32_t pack(int32_t type, uint32_t rate, uint32_t setNumber);
    static int32_t typeOf(uint32_t word) { return static_cast<int32_t>(word & 7u); }
    static uint32_t rateOf(uint32_t word) { return (word >> 3) & 7u; }
    static uint32_t setNumberOf(uint32_t word) { return (word >> 6) & 63u; }
    // The word for type and rate index after word: the set stays when the rate is not standard.
    static uint32_t chosen(uint32_t word, int32_t type, uint32_t rate);
    template <typename Change>
    void update(Change change);

    AlignedBuffer sets_;
    std::atomic<uint32_t> selection_;
};

}  // namespace orv

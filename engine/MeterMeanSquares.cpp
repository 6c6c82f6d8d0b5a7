/*
 * Runs the grouped mean-square update. setCoefficient turns the per-sample coefficient into
 * sixteen weights and a group decay. run hands whole groups to the kernel picked once at start-up.
 * Samples that do not complete a group wait in the tail until add fills one.
 */
#include "engine/MeterMeanSquares.h"

#include "engine/MeterMeanSquareGroups.h"

namespace orv {

namespace {
const meansquaregroups::Kernel kGroups = meansquaregroups::best();
}  // namespace

// With c = 0.5, a = 0.5, so weights_[15] = 0.5, weights_[14] = 0.25, down to weights_[0] = 0.5¹⁶,
// and decay_ = 0.5¹⁶. The newest sample weighs c, and each older one a further factor a.
void MeterMeanSquares::setCoefficient(double c) {
    const double a = 1.0 - c;
    coef_ = c;
    double w = c;
    for (int k = kGroup - 1; k >= 0; --k) {
        weights_[k] = w;
        w *= a;
    }
    double decay = 1.0;
    for (int k = 0; k < kGroup; ++k) decay *= a;
    decay_ = decay;
}

void MeterMeanSquares::run(const StereoPair* inputSquare, const StereoPair* outputSquare, int count) {
    int i = 0;
    while (tail_ != 0 && i < count) add(inputSquare[i], outputSquare[i]), ++i;
    const int groups = (count - i) / kGroup;
    if (groups > 0) {
        kGroups(inputSquare + i, outputSquare + i, groups, {weights_, decay_}, input_, output_);
        i += kGroup * groups;
    }
    for (; i < count; ++i) add(inputSquare[i], outputSquare[i]);
}

void MeterMeanSquares::add(StereoPair inputSquare, StereoPair outputSquare) {
    tailInput_[tail_] = inputSquare;
    tailOutput_[tail_] = outputSquare;
    if (++tail_ < kGroup) return;
    tail_ = 0;
    kGroups(tailInput_, tailOutput_, 1, {weights_, decay_}, input_, output_);
}

DoublePair MeterMeanSquares::withTail(const StereoPair& state, const StereoPair* tail) const {
    const DoublePair c = pairOf(coef_);
    DoublePair m = load(state);
    for (int k = 0; k < tail_; ++k) m = flushDenormal(m + (load(tail[k]) - m) * c);
    return m;
}

}  // namespace orv

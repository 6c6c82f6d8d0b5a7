#include "dsp/PeakInterpolator.h"

#include "dsp/DoublePair.h"

namespace orv {

PeakInterpolator::PeakInterpolator()
    : tables_(InterpolatorTables::instance()), mirroredDot3_(bestMirroredDot3()),
      mirroredPeak3_(bestMirroredPeak3()), eightWindows_(bestMirroredPeak3Eight()),
      ring_(4 * kSection) {}

void PeakInterpolator::setMode(int mode) {
    if (mode >= 0 && mode <= 2) mode_ = mode;
}

void PeakInterpolator::reset() {
    ring_.clear();
    write_ = 0;
}

int PeakInterpolator::points(double out[2][kMaxPoints]) const { return pointsAt(write_, out); }

void PeakInterpolator::pushRun(const StereoPair* in, int count) {
    int i = 0;
    // From an even position two pushes never wrap: the room is a power of two.
    if (count > 0 && (write_ & 1) != 0) {
        push(in[0].l, in[0].r);
        i = 1;
    }
    for (; i + 2 <= count; i += 2) {
        const DoublePair a = load(in[i]), b = load(in[i + 1]);
        storeTwo(kLeft, write_, lefts(a, b));
        storeTwo(kRight, write_, rights(a, b));
        // The backward rings hold the later sample first.
        storeTwo(kLeftBackward, kRoom - 2 - write_, lefts(b, a));
        storeTwo(kRightBackward, kRoom - 2 - write_, rights(b, a));
        write_ = (write_ + 2) & (kRoom - 1);
    }
    if (i < count) push(in[i].l, in[i].r);
}

void PeakInterpolator::run(const StereoPair* in, int count, StereoPair* largest, StereoPair* centres) {
    const int first = write_;
    pushRun(in, count);
    int i = 0;
    if (mode_ == 2 && eightWindows_) {
        // Eight windows one sample apart are eight neighbouring starts in the doubled ring.
        for (; i + 8 <= count; i += 8) {
            const int w = (first + i + 1) & (kRoom - 1);
            double peak[2][8];
            for (int c = 0; c < 2; ++c)
                eightWindows_(tables_.quarterFolded[0], InterpolatorTables::kTaps / 2, forward(c, w), peak[c]);
            for (int u = 0; u < 8; ++u) {
                const DoublePair centre = pairOf(forward(0, w)[u + kRing - 1 - 31], forward(1, w)[u + kRing - 1 - 31]);
                orv::store(largest[i + u], larger(magnitude(centre), pairOf(peak[0][u], peak[1][u])));
                orv::store(centres[i + u], centre);
            }
        }
    }
    for (; i < count; ++i) {
        const int w = (first + i + 1) & (kRoom - 1);
        largest[i] = largestAt(w);
        centres[i] = {centreAt(0, w), centreAt(1, w)};
    }
}

int PeakInterpolator::pointsAt(int w, double out[2][kMaxPoints]) const {
    constexpr int kHalf = InterpolatorTables::kTaps / 2;
    if (mode_ == 1) {
        for (int c = 0; c < 2; ++c) out[c][0] = foldedDot(tables_.halfway, forward(c, w), backward(c, w), kHalf);
        return 1;
    }
    if (mode_ == 2) {
        static_assert(InterpolatorTables::kPoints == 3, "one mirroredDot3 for both channels");
        const double* const x[2] = {forward(0, w), forward(1, w)};
        const double* const y[2] = {backward(0, w), backward(1, w)};
        mirroredDot3_(tables_.quarterFolded[0], kHalf, x, y, out);
        return InterpolatorTables::kPoints;
    }
    return 0;
}

// Both channels at once and branch-free: which value is largest is not predictable.
StereoPair PeakInterpolator::largestAt(int w) const {
    if (mode_ == 2 && mirroredPeak3_) {
        const double* const x[2] = {forward(0, w), forward(1, w)};
        const double* const y[2] = {backward(0, w), backward(1, w)};
        double peak[2];
        mirroredPeak3_(tables_.quarterFolded[0], InterpolatorTables::kTaps / 2, x, y, peak);
        StereoPair result;
        orv::store(result, larger(magnitude(pairOf(centreAt(0, w), centreAt(1, w))), pairOf(peak[0], peak[1])));
        return result;
    }
    double values[2][kMaxPoints];
    const int count = pointsAt(w, values);
    const DoublePair centreMagnitude = magnitude(pairOf(centreAt(0, w), centreAt(1, w)));
    StereoPair result;
    if (count == 0) {
        orv::store(result, centreMagnitude);
        return result;
    }
    // Two times: the point unless the centre is strictly larger. Four times: a point replaces
    // the pick only when strictly larger, in the order of the points. larger(a, b) is a > b ? a : b.
    if (count == 1) {
        orv::store(result, larger(centreMagnitude, magnitude(pairOf(values[0][0], values[1][0]))));
        return result;
    }
    DoublePair largest = centreMagnitude;
    for (int i = 0; i < count; ++i) largest = larger(magnitude(pairOf(values[0][i], values[1][i])), largest);
    orv::store(result, largest);
    return result;
}

}  // namespace orv

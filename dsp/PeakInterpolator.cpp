#include "dsp/PeakInterpolator.h"

#include <cmath>

namespace orv {

PeakInterpolator::PeakInterpolator()
    : tables_(InterpolatorTables::instance()), mirroredDot3_(bestMirroredDot3()), ring_(4 * kSection) {}

void PeakInterpolator::setMode(int mode) {
    if (mode >= 0 && mode <= 2) mode_ = mode;
}

void PeakInterpolator::reset() {
    ring_.clear();
    write_ = 0;
}

int PeakInterpolator::points(double out[2][kMaxPoints]) const {
    constexpr int kHalf = InterpolatorTables::kTaps / 2;
    if (mode_ == 1) {
        for (int c = 0; c < 2; ++c) out[c][0] = foldedDot(tables_.halfway, forward(c), backward(c), kHalf);
        return 1;
    }
    if (mode_ == 2) {
        static_assert(InterpolatorTables::kPoints == 3, "one mirroredDot3 for both channels");
        const double* const x[2] = {forward(0), forward(1)};
        const double* const y[2] = {backward(0), backward(1)};
        mirroredDot3_(tables_.quarterFolded[0], kHalf, x, y, out);
        return InterpolatorTables::kPoints;
    }
    return 0;
}

StereoPair PeakInterpolator::largestMagnitudes() const {
    double values[2][kMaxPoints];
    const int count = points(values);
    double largest[2];
    for (int c = 0; c < 2; ++c) {
        const double centreMagnitude = std::fabs(centre(c));
        // Two times: the point unless the centre is strictly larger. Four times: a point
        // replaces the pick only when strictly larger, in the order of the points.
        if (count == 1) {
            largest[c] = centreMagnitude > std::fabs(values[c][0]) ? centreMagnitude : std::fabs(values[c][0]);
            continue;
        }
        largest[c] = centreMagnitude;
        for (int i = 0; i < count; ++i) {
            if (std::fabs(values[c][i]) > largest[c]) largest[c] = std::fabs(values[c][i]);
        }
    }
    return {largest[0], largest[1]};
}

}  // namespace orv

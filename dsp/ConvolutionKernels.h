#pragma once

namespace orv {

// A short FIR over a stream of stereo pairs. window holds pairs (left, right) oldest first;
// output t (t < count) is the sum over j < n of weights[j] * window pair t + j, per channel.
// Each sum takes j upwards, term j into lane j mod 4, and adds the lanes as (0 + 2) + (1 + 3).
// Every kernel performs exactly those operations on each value, so all give the same bits;
// the wider ones only compute more outputs at once. n must be a multiple of 4.
using ConvolutionKernel = void (*)(const double* weights, int n, const double* window, double* out, int count);

void convolvePlain(const double* weights, int n, const double* window, double* out, int count);
// Null where the build or the processor lacks the instructions.
ConvolutionKernel convolveSse2();
ConvolutionKernel convolveAvx();
ConvolutionKernel convolveAvx512();
// The widest kernel this processor runs.
ConvolutionKernel bestConvolutionKernel();

}  // namespace orv

// Turns a value as a parameter shows it ("-1dB", "+6", "on", "50ms") into the normalised value
// that shows it. Effects answer no text-to-value request, so the effect's own display texts
// are read while the parameter is moved: stepped parameters by their choices, continuous ones
// by bisection over their shown numbers.
#pragma once

#include <cstdint>
#include <string>

#include "host/Effect.h"

namespace orvrender {

// Leaves the parameter somewhere on its range; the caller sets the result afterwards.
// Throws a UsageError naming the accepted range or choices.
float normalisedForShown(Effect& effect, int32_t index, const std::string& name, const std::string& shown);

}  // namespace orvrender

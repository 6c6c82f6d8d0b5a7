// The steps every kind of run shares: a fresh effect instance set up with the command line's
// settings, and one input streamed through it into a pending output file.
#pragma once

#include <memory>
#include <string>

#include "host/AtomicFile.h"
#include "host/Effect.h"
#include "host/PluginModule.h"
#include "host/RenderOptions.h"
#include "host/RenderReport.h"
#include "host/SoundFile.h"

namespace orvrender {

// Checks the effect's shape, sets rate, block size and precision, then state, program and
// parameters.
std::unique_ptr<Effect> openEffect(const PluginModule& module, const RenderOptions& options, float sampleRate);

// Nothing we write may replace an input; throws naming `what` ("OUTPUT", "--json").
void refuseToOverwrite(const std::string& target, const std::string& what, const std::string& input);

// Renders all of `reader` into `output` (not yet committed); resumes and suspends the effect.
RenderReport renderFile(Effect& effect, SoundFileReader& reader, AtomicFile& output, int format,
                        const RenderOptions& options, const std::string& inputPath, bool showProgress);

}  // namespace orvrender

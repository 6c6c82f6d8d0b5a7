// IN... -o DIR: many files with one setting, rendered in parallel, one effect instance per job.
// Every file gets a report line or an error line; a bad file does not stop the others.
#pragma once

#include <ostream>
#include <string>

#include "host/RenderOptions.h"

namespace orvrender {

// DIR/NAME for IN: the name is kept; an input whose container cannot be written (AIFF, OGG)
// gets the extension .wav.
std::string batchOutputPath(const std::string& input, const std::string& folder);

// kExitFailure when any file failed. The JSON document (--json) lists every file.
int runBatch(const RenderOptions& options, const std::string& pluginPath, std::ostream& report);

}  // namespace orvrender

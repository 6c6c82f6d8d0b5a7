// One run of the renderer, from parsed options to written files and report.
#pragma once

#include <ostream>

#include "host/RenderOptions.h"

namespace orvrender {

// Listings go to `listing`, reports and per-file errors to `report`. A failure of the whole run
// throws RenderError; a batch returns kExitFailure when any of its files failed.
int runRenderJob(const RenderOptions& options, std::ostream& listing, std::ostream& report);

}  // namespace orvrender

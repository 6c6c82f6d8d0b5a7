// orvmorix-render: renders audio files through a VST 2.4 effect from the command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/RenderError.h"
#include "host/RenderJob.h"
#include "host/TemporaryFiles.h"

namespace {

// Every error message carries the program name as a prefix.
int fail(const std::string& message, int status) {
    std::cerr << "orvmorix-render: " << message << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The handlers are installed before any temporary file can be created.
    orvrender::removeTemporariesOnSignals();
    try {
        // argv[0] is skipped. --help takes precedence over --version, and both exit without
        // rendering anything.
        const orvrender::RenderOptions options = orvrender::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << orvrender::helpText();
            return orvrender::kExitSuccess;
        }
        if (options.version) {
            std::cout << "orvmorix-render " << orvrender::kVersion << "\n";
            return orvrender::kExitSuccess;
        }
        // The job's return value becomes the exit status.
        return orvrender::runRenderJob(options, std::cout, std::cerr);
    } catch (const orvrender::RenderError& error) {
        // A RenderError carries its own exit status; any other exception exits with kExitFailure.
        return fail(error.what(), error.exitStatus());
    } catch (const std::exception& error) {
        return fail(std::string("unexpected failure: ") + error.what(), orvrender::kExitFailure);
    }
}

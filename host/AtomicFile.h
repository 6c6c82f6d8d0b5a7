// A file that appears under its name only when complete: written to a temporary file in the
// target's folder (a short name, so any legal target name works) and renamed over the target
// on commit; removed if never committed, and on SIGINT or SIGTERM.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/TemporaryFiles.h"

namespace orvrender {

class AtomicFile {
public:
    // Fails at once for a target that is a folder or whose folder cannot take the file.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Stays owned by this object; writers borrow it.
    int descriptor() const { return descriptor_; }
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& target() const { return target_; }

    void write(const std::vector<uint8_t>& bytes);
    // Makes the content durable and closes the file; the target is untouched.
    void finish();
    // Finishes if needed and puts the file in place.
    void commit();

private:
    void closeDescriptor();

    std::string target_;
    std::string temporary_;
    std::unique_ptr<ListedTemporary> listed_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// The files one run writes: all created before the work starts, all put in place after it.
class PendingOutputs {
public:
    // `what` starts the message of any failure with this file ("cannot save state").
    AtomicFile& open(const std::string& target, const std::string& what);
    void commitAll();

private:
    struct Pending {
        std::unique_ptr<AtomicFile> file;
        std::string what;
    };
    std::vector<Pending> files_;
};

// Whole-file reading that reports failures as one-line RenderErrors.
std::vector<uint8_t> readWholeFile(const std::string& path, const std::string& what);

// True when both paths name the same existing file (links and different spellings included).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace orvrender

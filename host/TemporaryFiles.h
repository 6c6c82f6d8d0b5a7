// Temporary files that must not outlive an interrupted run: each one is listed here while it
// exists, and SIGINT or SIGTERM removes every listed file before the process ends.
#pragma once

#include <string>

namespace orvrender {

// Installs the SIGINT and SIGTERM handlers; the program calls it once at start.
void removeTemporariesOnSignals();

// A listed temporary file; taken off the list (not removed) when the object goes.
class ListedTemporary {
public:
    explicit ListedTemporary(const std::string& path);
    ~ListedTemporary();
    ListedTemporary(const ListedTemporary&) = delete;
    ListedTemporary& operator=(const ListedTemporary&) = delete;

private:
    int slot_ = -1;
};

}  // namespace orvrender

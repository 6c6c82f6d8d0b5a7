// A named pipe put where a file is expected, and a bounded wait for work that might open it: a
// reader that opens it blocking would wait for a writer forever, so when the time runs out the
// pipe is opened for writing once, which lets such a reader go on and the test end.
#pragma once

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace orvtest {

class NamedPipe {
public:
    explicit NamedPipe(std::string path) : path_(std::move(path)) { made_ = ::mkfifo(path_.c_str(), 0600) == 0; }
    ~NamedPipe() {
        if (made_) ::unlink(path_.c_str());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }

    // True when the work ended within the limit; otherwise the pipe's readers are let go first.
    template <typename Work>
    bool finishesWithin(std::chrono::milliseconds limit, Work&& work) {
        std::future<void> done = std::async(std::launch::async, std::forward<Work>(work));
        if (done.wait_for(limit) == std::future_status::ready) return true;
        // Opens only while a reader waits on the other end; the loop covers a reader that is
        // about to open it.
        for (int attempt = 0; attempt < 100 && done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
             ++attempt) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            done.wait_for(std::chrono::milliseconds(50));
        }
        done.wait();
        return false;
    }

private:
    std::string path_;
    bool made_ = false;
};

}  // namespace orvtest

#endif

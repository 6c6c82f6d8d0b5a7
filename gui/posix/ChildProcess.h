#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace orv {

// A program run beside the host without a shell and never waited for: its standard output is
// collected through a non-blocking pipe by poll(), which also reaps it once it ends. Destroying
// the object ends a program still running (SIGTERM, then SIGKILL after a bounded wait) and reaps
// it, so no zombie is left behind.
class ChildProcess {
public:
    // Runs `program` (a path) with `arguments` (argv[1..]) and this process's environment; standard
    // input and error are /dev/null. Null when it cannot be started.
    static std::unique_ptr<ChildProcess> start(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads what the program wrote so far and notes whether it ended, without blocking. True once it
    // has ended.
    bool poll();
    bool ended() const { return pid_ == 0; }
    // Its exit code once ended: -1 when a signal ended it or someone else reaped it.
    int exitCode() const { return exitCode_; }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_ ? pid_ : lastPid_; }

private:
    ChildProcess(pid_t pid, int pipe) : pid_(pid), lastPid_(pid), pipe_(pipe) {}
    void drain();
    void reaped(int status, bool known);

    pid_t pid_;
    pid_t lastPid_;
    int pipe_;
    int exitCode_ = -1;
    std::string output_;
};

// The full path of the executable `name` in the folders of PATH; empty when there is none.
std::string findProgramOnPath(const std::string& name);

}  // namespace orv

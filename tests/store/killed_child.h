#pragma once
// Kills a child process with SIGKILL at a chosen moment of its work.
//
// The child reports on a pipe: first a ready mark once the work to be cut
// short starts, then whatever it likes. Once the mark arrives the parent waits
// `after` (or less, when the child ends first: the pipe closes), kills it and
// keeps everything the child wrote.
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pomi::test {

struct ChildRun {
    bool killed = false;                // the kill cut it short (else it ended first)
    std::chrono::microseconds ran{0};  // from the ready mark to its end or the kill
    std::string output;                // all it wrote, the ready mark included
};

// `start(fd)` starts the child writing to `fd` and gives its pid (-1 when it
// could not). A loaded machine can take long to start a child: it has
// `ready_limit` to send `ready`.
inline ChildRun run_and_kill(const std::function<pid_t(int fd)>& start, std::string_view ready,
                             std::chrono::microseconds after,
                             std::chrono::milliseconds ready_limit = std::chrono::seconds(20)) {
    using steady = std::chrono::steady_clock;
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t pid = start(fds[1]);
    ::close(fds[1]);
    if (pid <= 0) {
        ::close(fds[0]);
        return run;
    }
    auto deadline = steady::now() + ready_limit;
    std::optional<steady::time_point> started;
    char buf[4096];
    for (;;) {
        if (!started && run.output.find(ready) != std::string::npos) {
            started = steady::now();
            deadline = *started + after;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - steady::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const timespec wait{static_cast<time_t>(left.count() / 1000000), static_cast<long>(left.count() % 1000000) * 1000};
        if (::ppoll(&p, 1, &wait, nullptr) <= 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the child ended by itself
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    if (started) run.ran = std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - *started);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (;;) {  // what was written before the kill is still in the pipe
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    run.killed = WIFSIGNALED(status);
    return run;
}

// Forks a child that runs `body`; the child calls its argument once it is
// ready to start the work that is to be cut short. It is killed `after` that
// moment, unless it ended before.
inline ChildRun fork_and_kill(const std::function<void(const std::function<void()>&)>& body,
                              std::chrono::microseconds after) {
    return run_and_kill(
        [&](int fd) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                body([&] { (void)!::write(fd, "r", 1); });
                ::_exit(0);  // no exit-time destructors of the parent's objects
            }
            return pid;
        },
        "r", after);
}

}  // namespace pomi::test

/*
 * Runs a callable in a forked child and carries the double it returns back to the parent through a
 * pipe. The parent returns a value only when it read all of the value's bytes and the child then
 * exited normally with status 0.
 */
#include "apart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

std::optional<double> apart(const std::function<std::optional<double>()>& body) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    std::fflush(nullptr);  // nothing buffered is printed twice
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipe_ends[0]);
        const std::optional<double> value = body();
        std::fflush(nullptr);
        // Nothing is written when `body` returned nothing, and the child then exits with 1.
        const bool sent = value && ::write(pipe_ends[1], &*value, sizeof *value) == sizeof *value;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    double value = 0;
    // The parent closed its own write end first, so a child that exits without writing ends this
    // read short instead of leaving it blocked.
    const bool got = ::read(pipe_ends[0], &value, sizeof value) == sizeof value;
    ::close(pipe_ends[0]);
    int status = 0;
    const bool ended = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!got || !ended) return std::nullopt;
    return value;
}

}  // namespace bench

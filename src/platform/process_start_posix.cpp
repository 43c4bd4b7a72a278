/*
 * Starts a child without waiting, through posix_spawn. SpawnSetup prepares file actions and
 * attributes that close every descriptor from 3 up, clear the signal mask and set SIGPIPE back to
 * its default action. start_process then builds argv from the program path and the arguments and
 * spawns with this process's environment. The child's pid is neither kept nor waited on.
 */
#include "platform/process_start.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <system_error>

#include "platform/error_text.h"

// Handed unchanged to the child, so it inherits the environment.
extern char** environ;

namespace pomi::platform {
namespace {

Error system_text(int err) { return error_text(std::error_code(err, std::system_category())); }

// The file actions and attributes of one start, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // Set only after each init succeeds, so the destructor destroys only what was initialised,
    // even when prepare stops halfway.
    bool actions_ready = false;
    bool attr_ready = false;

    ~SpawnSetup() {
        if (actions_ready) posix_spawn_file_actions_destroy(&actions);
        if (attr_ready) posix_spawnattr_destroy(&attr);
    }

    int prepare() {
        if (int err = posix_spawn_file_actions_init(&actions); err != 0) return err;
        actions_ready = true;
        if (int err = posix_spawn_file_actions_addclosefrom_np(&actions, 3); err != 0) return err;
        if (int err = posix_spawnattr_init(&attr); err != 0) return err;
        attr_ready = true;
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // The child gets SIGPIPE's default action whatever disposition this process gave it.
        sigaddset(&defaults, SIGPIPE);
        if (int err = posix_spawnattr_setsigmask(&attr, &none); err != 0) return err;
        if (int err = posix_spawnattr_setsigdefault(&attr, &defaults); err != 0) return err;
        return posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
};

}  // namespace

Status start_process(const std::filesystem::path& program, const std::vector<std::string>& args) {
    SpawnSetup setup;
    if (int err = setup.prepare(); err != 0) return fail(system_text(err));

    std::string path = program.string();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(path.data());
    // posix_spawn takes char* arguments, so the const args are copied into writable strings; owned
    // and path must outlive the spawn call.
    std::vector<std::string> owned = args;
    for (std::string& arg : owned) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int err = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (err != 0) return fail(system_text(err));
    return ok();
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace pomi::platform

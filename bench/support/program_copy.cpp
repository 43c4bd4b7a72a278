/*
 * Places the benchmarked executable in a private temporary folder and starts it from there with a
 * trimmed environment. copy_program must run first, since start_copy takes that folder as the
 * runtime folder and the copy inside it as the program, optionally behind a launcher. The child's
 * standard error goes to a chosen file or to /dev/null.
 */
#include "program_copy.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

ProgramCopy copy_program(const fs::path& executable, const std::string& name, const std::string& as) {
    ProgramCopy copy;
    // The process id in the name keeps concurrent benchmark runs apart, and remove_all clears what
    // an earlier run with the same id left.
    copy.folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(copy.folder);
    fs::create_directories(copy.folder);
    copy.program = copy.folder / as;
    std::error_code ec;
    fs::create_hard_link(executable, copy.program, ec);
    // A hard link fails, for example, across file systems, and the file is then copied from the
    // resolved path. This copy_file overload throws on failure.
    if (ec) fs::copy_file(fs::canonical(executable), copy.program);
    return copy;
}

pid_t start_copy(const ProgramCopy& copy, const std::vector<std::string>& args, const Launch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Inherited POMI_SCRIPT and XDG_RUNTIME_DIR entries are dropped so the only runtime folder
        // passed on is the copy's own.
        if (entry.rfind("POMI_SCRIPT=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(entry);
    }
    env.push_back("XDG_RUNTIME_DIR=" + copy.folder.string());
    // Entries from `launch` come after the inherited ones.
    env.insert(env.end(), launch.env.begin(), launch.env.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{copy.program.string()};
    // With a launcher, the launcher is the program run and the copy's path becomes its first
    // argument.
    if (!launch.launcher.empty()) words.insert(words.begin(), launch.launcher.string());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errors = launch.errors.empty() ? std::string("/dev/null") : launch.errors.string();
    // File descriptor 2 in the child is opened for appending, so several starts can share one
    // errors file.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so the launcher or copy must be given as a path.
    const int rc = posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace bench

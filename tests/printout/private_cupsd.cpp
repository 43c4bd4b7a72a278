/*
 * Runs a throwaway cupsd for print tests, with the test process itself acting as the printer.
 * start() makes a temporary folder, opens a loopback listener, writes configs whose two queues
 * point at it, forks cupsd and polls its domain socket until it answers. A background thread,
 * listen_loop, accepts each connection the backend makes and reads it to the end. It queues the
 * bytes under mutex_ and signals arrived_, which next_job waits on. stop(), which the destructor
 * also calls, ends cupsd and the thread, then removes the folder and CUPS_SERVER.
 */
#include "private_cupsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pomi::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Returns the first executable cupsd in these folders, in this order, or an empty string, which
// start reports as not installed.
std::string find_cupsd() {
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) {
        const fs::path path = fs::path(dir) / "cupsd";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// A successful connect is the only sign that cupsd is up. The path is truncated to one byte short
// of sun_path, so the zeroed last byte always ends it.
bool socket_answers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The zeroed address leaves port 0, so bind lets the system choose, and getsockname reads the
// chosen port back. On any failure the descriptor is closed, -1 is returned and port is left
// unchanged.
int listen_on_loopback(unsigned short& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

PrivateCupsd::~PrivateCupsd() { stop(); }

std::optional<std::string> PrivateCupsd::start() {
    const std::string cupsd = find_cupsd();
    if (cupsd.empty()) return "cupsd is not installed (Debian package cups-daemon)";

    // mkdtemp rewrites the XXXXXX in place, so pattern must be a writable string; afterwards it
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "pomi-cupsd-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return "no temporary folder";
    folder_ = pattern;
    const fs::path dir = folder_;
    socket_path_ = (dir / "cups.sock").string();
    // These folders are the ones named in cups-files.conf, and they must exist before cupsd reads
    // it.
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"}) fs::create_directories(dir / sub);

    // The socket printer: a port of our own, chosen by the system.
    unsigned short port = 0;
    listener_ = listen_on_loopback(port);
    if (listener_ < 0) return "cannot listen on 127.0.0.1";
    const std::string device = "socket://127.0.0.1:" + std::to_string(port);

    write_file(dir / "cupsd.conf",
               "LogLevel warn\n"
               "Listen " + socket_path_ + "\n"
               "Browsing Off\nWebInterface No\nDefaultAuthType None\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    write_file(dir / "cups-files.conf",
               "ServerRoot " + folder_ + "\nRequestRoot " + folder_ + "/spool\nTempDir " + folder_ +
                   "/spool/tmp\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ + "/state\nErrorLog " +
                   folder_ + "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                   "/log/page_log\nPrintcap " + folder_ + "/printcap\nServerBin /usr/lib/cups\n"
                   "DataDir /usr/share/cups\n");
    // Both queues send to the same device and differ only in Accepting, so a refused job never
    // reaches the listener.
    write_file(dir / "printers.conf",
               std::string("<Printer ") + kRawQueue + ">\nState Idle\nAccepting Yes\nDeviceURI " + device +
                   "\n</Printer>\n<Printer " + kRejectingQueue + ">\nState Idle\nAccepting No\nDeviceURI " +
                   device + "\n</Printer>\n");

    // cupsd will not run as root: hand the folder to lp and run it as lp.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    // lchown keeps symlinks from being followed. The recursive iterator skips the top folder
    // itself, so it is handed over separately.
    if (::geteuid() == 0) {
        const passwd* lp = ::getpwnam("lp");
        if (lp == nullptr) return "no user lp to run cupsd as";
        uid = lp->pw_uid;
        gid = lp->pw_gid;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (::lchown(entry.path().c_str(), uid, gid) != 0) return "cannot hand the folder to lp";
        if (::chown(dir.c_str(), uid, gid) != 0) return "cannot hand the folder to lp";
    }

    const std::string conf = (dir / "cupsd.conf").string();
    const std::string files = (dir / "cups-files.conf").string();
    const std::string out = (dir / "log/cupsd.out").string();
    const char* argv[] = {cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    // Computed before fork, so the child decides from the parent's effective user.
    const bool drop = ::geteuid() == 0;
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        // The child's stdout and stderr go to log/cupsd.out for log_tail. setpgid gives cupsd its
        // own process group, which stop kills as a whole. Exit status 126 means dropping to lp
        // failed; 127 means execv failed.
        const int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::setpgid(0, 0);
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    cupsd_pid_ = pid;
    // The thread starts before the wait, so any job arriving as soon as cupsd answers is
    // collected.
    listener_thread_ = std::thread([this] { listen_loop(); });

    const auto give_up = Clock::now() + std::chrono::seconds(15);
    // Checks every 20 ms for up to 15 s. If the child has already exited, waitpid reaps it and
    // cupsd_pid_ is cleared, so stop never signals a reaped pid. On timeout cupsd is still running
    // until stop kills it.
    while (!socket_answers(socket_path_)) {
        int status = 0;
        if (::waitpid(cupsd_pid_, &status, WNOHANG) == cupsd_pid_) {
            cupsd_pid_ = -1;
            return "cupsd ended at start: " + log_tail();
        }
        if (Clock::now() > give_up) return "cupsd did not answer within 15 s: " + log_tail();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::setenv("CUPS_SERVER", socket_path_.c_str(), 1);
    return std::nullopt;
}

// The 100 ms poll bounds how long stopping_ goes unseen. A connection is read until end of file,
// an error, or 10 s without data, and whatever arrived, even nothing, is queued as one job.
void PrivateCupsd::listen_loop() {
    for (;;) {
        pollfd p{listener_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        if (ready <= 0) continue;
        const int conn = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) continue;
        std::string job;
        char buffer[65536];
        for (;;) {
            pollfd c{conn, POLLIN, 0};
            if (::poll(&c, 1, 10000) <= 0) break;  // a job that stalls ends here
            const ssize_t n = ::read(conn, buffer, sizeof buffer);
            if (n <= 0) break;
            job.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(conn);
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        arrived_.notify_all();
    }
}

// Jobs come out first in, first out. The predicate makes a notify that arrived before the wait
// still count.
std::optional<std::string> PrivateCupsd::next_job(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, wait, [this] { return !jobs_.empty(); })) return std::nullopt;
    std::string job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    return job;
}

// Concatenates cupsd's own output and then its error log, for start's error messages.
std::string PrivateCupsd::log_tail() const {
    std::ostringstream text;
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        std::ifstream in(fs::path(folder_) / name);
        text << in.rdbuf();
    }
    return text.str();
}

// Sends SIGTERM and waits up to 5 s, then kills the whole process group. Each step checks and
// resets its own state, so a second call does nothing harmful.
void PrivateCupsd::stop() {
    if (cupsd_pid_ > 0) {
        ::kill(cupsd_pid_, SIGTERM);
        const auto give_up = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(cupsd_pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > give_up) {
                ::kill(-cupsd_pid_, SIGKILL);  // cupsd and the backends it started
                ::waitpid(cupsd_pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        cupsd_pid_ = -1;
    }
    if (listener_thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex that listen_loop checks after each poll, so join returns within
            // about 100 ms unless a job is being read.
            stopping_ = true;
        }
        listener_thread_.join();
    }
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
    ::unsetenv("CUPS_SERVER");
}

}  // namespace pomi::testing

#include "ModuleThread.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;
using TDone = std::function<void(TCallStatus, const TModuleAnswer&)>;

struct TJob {
    TModuleRequest request;
    std::chrono::milliseconds limit{};
    TDone done;
};

std::atomic<int> g_hostOutput{STDERR_FILENO};

}  // namespace

// What the module's thread and its holders share. The registry keeps it for the rest of
// the run.
struct TModuleThread::TState {
    std::string path;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<TJob> jobs;
    int holders = 0;  // TModuleThread objects on this state
    TModuleHealth health = TModuleHealth::Sound;
    TModuleLoad load = TModuleLoad::NoHost;
    uint8_t exports = 0;
    THostProtection protection = THostProtection::Full;
    std::atomic<pid_t> pid{0};  // the host, 0 once it has ended
    int fd = -1;           // the game's end of the channel (the module's thread only, once running)
    bool busy = false;     // a call is under way
    bool closing = false;  // the thread has left its loop (or never ran): nothing more runs
    bool ended = false;    // ... and its host is gone
};

namespace {

using TState = TModuleThread::TState;

// Every module opened in this run, by its file's path. A sound module whose host has
// ended is replaced when its file is opened again; one out of service stays for good.
std::mutex g_registryMutex;
std::map<std::string, std::shared_ptr<TState>>& Registry() {
    static auto* registry = new std::map<std::string, std::shared_ptr<TState>>;
    return *registry;
}

// The host program beside the running program file.
std::string HostProgram() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return kHostProgramName;
    std::string path(buf, size_t(n));
    return path.substr(0, path.rfind('/') + 1) + kHostProgramName;
}

// The variables of kHostEnvironment from this process's environment.
std::vector<std::string> HostEnvironment() {
    std::vector<std::string> kept;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        for (const char* wanted : kHostEnvironment) {
            const std::string w = wanted;
            const bool prefix = !w.empty() && w.back() == '_';
            if (prefix ? name.rfind(w, 0) == 0 : name == w) {
                kept.push_back(entry);
                break;
            }
        }
    }
    return kept;
}

enum class TRead { Ok, TimedOut, Closed, Broken };

// One reply packet within the deadline, checked for its size and magic.
TRead ReadReply(int fd, TClock::time_point deadline, TModuleHostReply& reply) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() < 0) return TRead::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, int(std::min<long long>(left.count() + 1, INT_MAX)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return TRead::Broken;
        if (r == 0) continue;  // the deadline is checked above
        const ssize_t n = recv(fd, &reply, sizeof reply, MSG_TRUNC | MSG_DONTWAIT);
        if (n == 0) return TRead::Closed;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return errno == ECONNRESET ? TRead::Closed : TRead::Broken;
        }
        if (n != ssize_t(sizeof reply) || reply.Magic != kHostReplyMagic) return TRead::Broken;
        return TRead::Ok;
    }
}

// True when a packet is waiting that nobody asked for.
bool Unasked(int fd) {
    TModuleHostReply stray;
    const ssize_t n = recv(fd, &stray, sizeof stray, MSG_TRUNC | MSG_DONTWAIT | MSG_PEEK);
    return n > 0;
}

// Why a host that ended by itself during a call ended.
TModuleHealth Verdict(int status, const rusage& usage) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == kHostExitOutOfMemory ? TModuleHealth::Exhausted
                                                           : TModuleHealth::Faulted;
    if (!WIFSIGNALED(status)) return TModuleHealth::Faulted;
    switch (WTERMSIG(status)) {
        case SIGSYS:  // the seccomp filter
        case SIGXFSZ:
            return TModuleHealth::Forbidden;
        case SIGXCPU:
            return TModuleHealth::Exhausted;
        default:
            // A crash after the memory ran out (an allocation it did not check), or the
            // kernel's out-of-memory killer.
            return uint64_t(usage.ru_maxrss) * 1024 >= kHostMemoryLimit / 2
                       ? TModuleHealth::Exhausted
                       : TModuleHealth::Faulted;
    }
}

// Waits for the host to end (killing it first when `kill`), closes the channel; the
// verdict on how it ended.
TModuleHealth Reap(TState& state, bool kill) {
    const pid_t pid = state.pid;
    if (state.fd >= 0) close(state.fd);
    state.fd = -1;
    if (pid <= 0) return TModuleHealth::Faulted;
    if (kill) ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // A host told to end (its channel closed) ends at once; one that lingers is killed.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (!kill && pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        if (poll(&p, 1, 2000) == 0) ::kill(pid, SIGKILL);
    }
    if (pidfd >= 0) close(pidfd);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    state.pid = 0;
    return Verdict(status, usage);
}

// Starts the host of `state.path` and reads its first word. On return the state says how
// loading went; a host that is not running a loaded module is gone.
void StartHost(TState& state, std::chrono::milliseconds limit) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        state.load = TModuleLoad::NoHost;
        return;
    }
    // The host's end becomes its descriptor 3; one that is 3 already would keep its
    // close-on-exec flag through the copy onto itself.
    int child = sv[1];
    if (child == kHostChannelFd) {
        child = fcntl(sv[1], F_DUPFD_CLOEXEC, kHostChannelFd + 1);
        close(sv[1]);
    }
    const int output = g_hostOutput.load();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, child, kHostChannelFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kHostChannelFd + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string program = HostProgram();
    std::vector<std::string> env = HostEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = state.path;
    char* argv[] = {const_cast<char*>(program.c_str()), path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(child);
    if (rc != 0) {
        std::fprintf(stderr, "quorvel: the module host %s could not be started: %s\n",
                     program.c_str(), std::strerror(rc));
        close(sv[0]);
        state.load = TModuleLoad::NoHost;
        return;
    }
    state.pid = pid;
    state.fd = sv[0];

    TModuleHostReply hello;
    const TRead read = ReadReply(state.fd, TClock::now() + limit, hello);
    const bool wellFormed = read == TRead::Ok && hello.Call == THostCall::Hello &&
                            (hello.Exports & ~kHostExportsAll) == 0 &&
                            (hello.Protection == uint8_t(THostProtection::Full) ||
                             hello.Protection == uint8_t(THostProtection::NoFileLimits));
    if (wellFormed && hello.Result == uint8_t(THostLoad::Loaded)) {
        state.load = TModuleLoad::Loaded;
        state.exports = hello.Exports;
        state.protection = THostProtection(hello.Protection);
        return;
    }
    if (wellFormed && hello.Result == uint8_t(THostLoad::NotALibrary)) {
        state.load = TModuleLoad::NotALibrary;
        Reap(state, false);
        return;
    }
    if (read == TRead::Closed) {
        int status = 0;
        rusage usage{};
        const pid_t host = state.pid;
        close(state.fd);
        state.fd = -1;
        while (wait4(host, &status, 0, &usage) < 0 && errno == EINTR) {}
        state.pid = 0;
        // A host that could not set up its sandbox loaded nothing; one that died while
        // the module's own start-up code ran put it out of service.
        if (WIFEXITED(status) && WEXITSTATUS(status) != kHostExitOutOfMemory) {
            state.load = TModuleLoad::NoHost;
            std::fprintf(stderr, "quorvel: the module host for %s ended with status %d\n",
                         state.path.c_str(), WEXITSTATUS(status));
            return;
        }
        state.load = TModuleLoad::Loaded;
        state.health = Verdict(status, usage);
        return;
    }
    // No first word in time, or a broken one: the module is out of service.
    state.load = TModuleLoad::Loaded;
    Reap(state, true);
    state.health = read == TRead::TimedOut ? TModuleHealth::TimedOut : TModuleHealth::Faulted;
}

// One call: the answer, or the verdict on the host (which is gone then).
TModuleHealth Exchange(TState& state, const TJob& job, TModuleAnswer& answer) {
    if (Unasked(state.fd)) return Reap(state, true), TModuleHealth::Faulted;
    TModuleHostRequest request;
    request.Call = job.request.Call;
    request.Turn = job.request.Turn;
    request.Level = job.request.Level;
    std::memcpy(request.Board, job.request.Board.data(), sizeof request.Board);
    const auto deadline = TClock::now() + job.limit;
    if (send(state.fd, &request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request))
        return Reap(state, false);
    TModuleHostReply reply;
    switch (ReadReply(state.fd, deadline, reply)) {
        case TRead::Ok:
            break;
        case TRead::TimedOut:
            Reap(state, true);
            return TModuleHealth::TimedOut;
        case TRead::Closed:
            return Reap(state, false);
        case TRead::Broken:
            Reap(state, true);
            return TModuleHealth::Faulted;
    }
    if (reply.Call != job.request.Call) return Reap(state, true), TModuleHealth::Faulted;
    answer.Result = reply.Result;
    std::memcpy(answer.Values.Values.data(), reply.Values, sizeof reply.Values);
    std::memcpy(answer.Values.Flags.data(), reply.Flags, sizeof reply.Flags);
    std::memcpy(&answer.Info, &reply.Info, sizeof answer.Info);
    return TModuleHealth::Sound;
}

void Refuse(std::deque<TJob>& jobs) {
    for (TJob& job : jobs) job.done(TCallStatus::Refused, TModuleAnswer{});
    jobs.clear();
}

// The module's thread: makes the queued calls one at a time until the module is out of
// service, or no holder is left and nothing is queued; then its host goes.
void Run(std::shared_ptr<TState> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return !state->jobs.empty() || state->holders == 0; });
        if (state->jobs.empty()) break;
        TJob job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->busy = true;
        lock.unlock();
        TModuleAnswer answer;
        const TModuleHealth verdict = Exchange(*state, job, answer);
        lock.lock();
        state->busy = false;
        std::deque<TJob> refused;
        if (verdict != TModuleHealth::Sound) {
            state->health = verdict;
            refused = std::move(state->jobs);
            state->jobs.clear();
        }
        state->wake.notify_all();
        // The reports and the jobs' captures go without the lock: they may hold a
        // TModuleThread of this module.
        lock.unlock();
        const TCallStatus status = verdict == TModuleHealth::Sound      ? TCallStatus::Done
                                   : verdict == TModuleHealth::TimedOut ? TCallStatus::TimedOut
                                                                        : TCallStatus::Faulted;
        job.done(status, answer);
        job = TJob{};
        Refuse(refused);
        lock.lock();
        if (verdict != TModuleHealth::Sound) break;
    }
    state->closing = true;
    lock.unlock();
    // A sound host ends when its channel closes.
    if (state->pid != 0) Reap(*state, false);
    lock.lock();
    state->ended = true;
    state->wake.notify_all();
}

}  // namespace

std::shared_ptr<TModuleThread> TModuleThread::Open(const std::string& path,
                                                   std::chrono::milliseconds limit) {
    const std::lock_guard<std::mutex> registryLock(g_registryMutex);
    std::shared_ptr<TState>& entry = Registry()[path];
    if (entry) {
        std::unique_lock<std::mutex> lock(entry->mutex);
        // The same module while its host runs, and for good once it is out of service.
        if (!entry->closing || entry->health != TModuleHealth::Sound) {
            ++entry->holders;
            return std::shared_ptr<TModuleThread>(new TModuleThread(entry));
        }
    }
    auto state = std::make_shared<TState>();
    state->path = path;
    state->holders = 1;
    StartHost(*state, limit);
    entry = state;
    if (state->load == TModuleLoad::Loaded && state->health == TModuleHealth::Sound)
        std::thread(Run, state).detach();
    else state->closing = state->ended = true;
    return std::shared_ptr<TModuleThread>(new TModuleThread(state));
}

TModuleThread::~TModuleThread() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    --state_->holders;
    state_->wake.notify_all();
}

TModuleLoad TModuleThread::Load() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->load;
}

bool TModuleThread::Exports(THostExport function) const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->load == TModuleLoad::Loaded && (state_->exports & function) != 0;
}

THostProtection TModuleThread::Protection() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->protection;
}

pid_t TModuleThread::HostProcess() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->ended ? 0 : state_->pid.load();
}

void TModuleThread::Call(const TModuleRequest& request, std::chrono::milliseconds limit,
                         std::function<void(TCallStatus, const TModuleAnswer&)> done) {
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->health == TModuleHealth::Sound && !state_->closing) {
            state_->jobs.push_back(TJob{request, limit, std::move(done)});
            state_->wake.notify_all();
            return;
        }
    }
    done(TCallStatus::Refused, TModuleAnswer{});
}

TModuleHealth TModuleThread::Health() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->health;
}

bool TModuleThread::WaitForAllIdle(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<TState>> states;
    {
        const std::lock_guard<std::mutex> registryLock(g_registryMutex);
        for (auto& [path, state] : Registry()) states.push_back(state);
    }
    const auto deadline = TClock::now() + limit;
    for (auto& state : states) {
        std::unique_lock<std::mutex> lock(state->mutex);
        // A module without holders is done only when its host has ended.
        const bool idle = state->wake.wait_until(lock, deadline, [&] {
            return state->ended || (state->holders > 0 && !state->busy && state->jobs.empty());
        });
        if (!idle) return false;
    }
    return true;
}

void TModuleThread::SetHostOutput(int fd) { g_hostOutput = fd; }

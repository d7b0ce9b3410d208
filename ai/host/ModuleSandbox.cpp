#include "ModuleSandbox.h"

#include <fcntl.h>
#include <linux/sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// ---- Landlock, by its raw system calls (the C library has no wrappers) -----------------
// The values below are the kernel's interface (linux/landlock.h), spelled out here so that
// the host knows the rights of newer kernels than the headers it was built with.

constexpr uint32_t kLandlockCreateRulesetVersion = 1u << 0;
constexpr int kLandlockRulePathBeneath = 1;

constexpr uint64_t kFsExecute = 1ull << 0;
constexpr uint64_t kFsWriteFile = 1ull << 1;
constexpr uint64_t kFsReadFile = 1ull << 2;
constexpr uint64_t kFsReadDir = 1ull << 3;
constexpr uint64_t kFsAbi1 = (1ull << 13) - 1;            // execute ... make symbolic link
constexpr uint64_t kFsRefer = 1ull << 13;                 // ABI 2
constexpr uint64_t kFsTruncate = 1ull << 14;              // ABI 3
constexpr uint64_t kFsIoctlDev = 1ull << 15;              // ABI 5
constexpr uint64_t kNetBindTcp = 1ull << 0;               // ABI 4
constexpr uint64_t kNetConnectTcp = 1ull << 1;            // ABI 4
constexpr uint64_t kScopeAbstractUnixSocket = 1ull << 0;  // ABI 6
constexpr uint64_t kScopeSignal = 1ull << 1;              // ABI 6

struct TRulesetAttr {
    uint64_t handledAccessFs;
    uint64_t handledAccessNet;  // ABI 4 on
    uint64_t scoped;            // ABI 6 on
};

struct __attribute__((packed)) TPathBeneathAttr {
    uint64_t allowedAccess;
    int32_t parentFd;
};

#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif

// The kernel's Landlock version, 0 when it has none (or it is switched off).
int LandlockAbi() {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, kLandlockCreateRulesetVersion);
    return abi > 0 ? int(abi) : 0;
}

// Allows `access` beneath `path` (a folder, or one file with file rights only); a path
// that does not exist is left out.
bool AllowBeneath(int ruleset, const char* path, uint64_t access, std::string& error) {
    const int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) return true;
    TPathBeneathAttr rule{access, fd};
    const long r = syscall(SYS_landlock_add_rule, ruleset, kLandlockRulePathBeneath, &rule, 0);
    const int saved = errno;
    close(fd);
    if (r != 0) {
        error = std::string("Landlock rule for ") + path + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

bool EnterLandlock(int abi, const std::string& moduleFolder, std::string& error) {
    TRulesetAttr attr{};
    attr.handledAccessFs = kFsAbi1;
    if (abi >= 2) attr.handledAccessFs |= kFsRefer;
    if (abi >= 3) attr.handledAccessFs |= kFsTruncate;
    if (abi >= 5) attr.handledAccessFs |= kFsIoctlDev;
    if (abi >= 4) attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
    if (abi >= 6) attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    // The record grew with the versions: a kernel takes the size it knows.
    const size_t size = abi >= 6 ? sizeof attr : abi >= 4 ? 2 * sizeof(uint64_t) : sizeof(uint64_t);
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) {
        error = std::string("Landlock ruleset: ") + std::strerror(errno);
        return false;
    }
    constexpr uint64_t kReadTree = kFsReadFile | kFsReadDir;
    constexpr uint64_t kReadFile = kFsReadFile;
    (void)kFsExecute;
    (void)kFsWriteFile;
    const struct {
        const char* path;
        uint64_t access;
    } rules[] = {
        {moduleFolder.c_str(), kReadTree},
        // The system's libraries and their data.
        {"/usr", kReadTree},
        {"/lib", kReadTree},
        {"/lib64", kReadTree},
        {"/lib32", kReadTree},
        {"/libx32", kReadTree},
        {"/etc/ld.so.cache", kReadFile},
        {"/etc/ld.so.preload", kReadFile},
        {"/etc/localtime", kReadFile},
        // How many processors there are (the C library reads it for sysconf).
        {"/sys/devices/system/cpu", kReadTree},
        // The process's own entry (its memory map, for thread stacks), and the harmless
        // devices.
        {"/proc/self", kReadTree},
        {"/dev/null", kReadFile},
        {"/dev/zero", kReadFile},
        {"/dev/urandom", kReadFile},
    };
    bool ok = true;
    for (const auto& rule : rules) ok = ok && AllowBeneath(ruleset, rule.path, rule.access, error);
    if (ok && syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) {
        error = std::string("Landlock: ") + std::strerror(errno);
        ok = false;
    }
    close(ruleset);
    return ok;
}

// ---- resource limits -------------------------------------------------------------------

bool Limit(int resource, rlim_t value, std::string& error) {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) == 0) return true;
    error = std::string("resource limit ") + std::to_string(resource) + ": " + std::strerror(errno);
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
// A host built with AddressSanitizer (the build that checks the tests): its shadow memory
// counts as data, far beyond the limit, so that build keeps no data limit.
constexpr bool kLimitData = false;
#else
constexpr bool kLimitData = true;
#endif

bool EnterLimits(std::string& error) {
    return (!kLimitData || Limit(RLIMIT_DATA, rlim_t(kHostMemoryLimit), error)) &&
           Limit(RLIMIT_CPU, rlim_t(kHostCpuLimitSeconds), error) &&
           Limit(RLIMIT_FSIZE, 0, error) && Limit(RLIMIT_CORE, 0, error) &&
           Limit(RLIMIT_MEMLOCK, 0, error);
}

// ---- seccomp ---------------------------------------------------------------------------

// The calls that end the process whatever their arguments.
constexpr int kForbidden[] = {
    // Sockets: no connection, no listening.
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(connect),
    SCMP_SYS(bind),
    SCMP_SYS(listen),
    SCMP_SYS(accept),
    SCMP_SYS(accept4),
    // Programs and processes.
    SCMP_SYS(execve),
    SCMP_SYS(execveat),
    SCMP_SYS(fork),
    SCMP_SYS(vfork),
    // Other processes.
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(kcmp),
    SCMP_SYS(pidfd_open),
    SCMP_SYS(pidfd_getfd),
    SCMP_SYS(pidfd_send_signal),
    SCMP_SYS(tkill),
    SCMP_SYS(process_madvise),
    // The file system: nothing is created, removed, renamed, linked or changed.
    SCMP_SYS(creat),
    SCMP_SYS(mkdir),
    SCMP_SYS(mkdirat),
    SCMP_SYS(rmdir),
    SCMP_SYS(unlink),
    SCMP_SYS(unlinkat),
    SCMP_SYS(rename),
    SCMP_SYS(renameat),
    SCMP_SYS(renameat2),
    SCMP_SYS(link),
    SCMP_SYS(linkat),
    SCMP_SYS(symlink),
    SCMP_SYS(symlinkat),
    SCMP_SYS(mknod),
    SCMP_SYS(mknodat),
    SCMP_SYS(truncate),
    SCMP_SYS(chmod),
    SCMP_SYS(fchmod),
    SCMP_SYS(fchmodat),
    SCMP_SYS(chown),
    SCMP_SYS(fchown),
    SCMP_SYS(lchown),
    SCMP_SYS(fchownat),
    SCMP_SYS(utime),
    SCMP_SYS(utimes),
    SCMP_SYS(utimensat),
    SCMP_SYS(futimesat),
    SCMP_SYS(setxattr),
    SCMP_SYS(lsetxattr),
    SCMP_SYS(fsetxattr),
    SCMP_SYS(removexattr),
    SCMP_SYS(lremovexattr),
    SCMP_SYS(fremovexattr),
    SCMP_SYS(open_by_handle_at),
    SCMP_SYS(name_to_handle_at),
    SCMP_SYS(fanotify_init),
    // The kernel's administration.
    SCMP_SYS(mount),
    SCMP_SYS(umount2),
    SCMP_SYS(pivot_root),
    SCMP_SYS(chroot),
    SCMP_SYS(unshare),
    SCMP_SYS(setns),
    SCMP_SYS(bpf),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(keyctl),
    SCMP_SYS(add_key),
    SCMP_SYS(request_key),
    SCMP_SYS(init_module),
    SCMP_SYS(finit_module),
    SCMP_SYS(delete_module),
    SCMP_SYS(kexec_load),
    SCMP_SYS(kexec_file_load),
    SCMP_SYS(reboot),
    SCMP_SYS(swapon),
    SCMP_SYS(swapoff),
    SCMP_SYS(iopl),
    SCMP_SYS(ioperm),
    SCMP_SYS(acct),
    SCMP_SYS(quotactl),
    SCMP_SYS(settimeofday),
    SCMP_SYS(clock_settime),
    SCMP_SYS(clock_adjtime),
    SCMP_SYS(adjtimex),
    SCMP_SYS(sethostname),
    SCMP_SYS(setdomainname),
    // io_uring makes calls of its own that no filter sees.
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(io_uring_enter),
    SCMP_SYS(io_uring_register),
    // System V and POSIX message passing between processes.
    SCMP_SYS(shmget),
    SCMP_SYS(shmat),
    SCMP_SYS(shmctl),
    SCMP_SYS(msgget),
    SCMP_SYS(msgsnd),
    SCMP_SYS(msgrcv),
    SCMP_SYS(msgctl),
    SCMP_SYS(semget),
    SCMP_SYS(semop),
    SCMP_SYS(semctl),
    SCMP_SYS(semtimedop),
    SCMP_SYS(mq_open),
};

bool EnterSeccomp(std::string& error) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (ctx == nullptr) {
        error = "seccomp: no filter";
        return false;
    }
    const uint32_t kill = SCMP_ACT_KILL_PROCESS;
    const scmp_datum_t self = scmp_datum_t(getpid());
    int rc = 0;
    auto add = [&](uint32_t action, int call, unsigned count, const scmp_arg_cmp* args) {
        if (rc == 0) rc = seccomp_rule_add_array(ctx, action, call, count, args);
    };
    for (const int call : kForbidden) add(kill, call, 0, nullptr);
    // A process of its own: clone only for a thread. clone3 keeps its flags in memory the
    // filter cannot read; it answers "not implemented", and the C library falls back to
    // clone.
    const scmp_arg_cmp noThread = SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0);
    add(kill, SCMP_SYS(clone), 1, &noThread);
    add(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0, nullptr);
    // Opening a file for writing, in whichever way; openat2 keeps its flags in memory.
    for (const int flag : {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND}) {
        const scmp_arg_cmp open1 =
            SCMP_A1(SCMP_CMP_MASKED_EQ, scmp_datum_t(flag), scmp_datum_t(flag));
        const scmp_arg_cmp open2 =
            SCMP_A2(SCMP_CMP_MASKED_EQ, scmp_datum_t(flag), scmp_datum_t(flag));
        add(kill, SCMP_SYS(open), 1, &open1);
        add(kill, SCMP_SYS(openat), 1, &open2);
    }
    add(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0, nullptr);
    // Signals to itself only (raise and abort name the process; a group is refused).
    const scmp_arg_cmp other = SCMP_A0(SCMP_CMP_NE, self);
    add(kill, SCMP_SYS(kill), 1, &other);
    add(kill, SCMP_SYS(tgkill), 1, &other);
    add(kill, SCMP_SYS(rt_sigqueueinfo), 1, &other);
    add(kill, SCMP_SYS(rt_tgsigqueueinfo), 1, &other);
    // Its own limits only.
    const scmp_arg_cmp notSelf = SCMP_A0(SCMP_CMP_NE, 0);
    add(kill, SCMP_SYS(prlimit64), 1, &notSelf);
    if (rc == 0) rc = seccomp_load(ctx);
    seccomp_release(ctx);
    if (rc != 0) {
        error = std::string("seccomp: ") + std::strerror(-rc);
        return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

bool EnterModuleSandbox(const std::string& modulePath, THostProtection& protection,
                        std::string& error) {
    if (!EnterLimits(error)) return false;
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = std::string("no new privileges: ") + std::strerror(errno);
        return false;
    }
    const int abi = LandlockAbi();
    if (abi > 0 && !EnterLandlock(abi, FolderOf(modulePath), error)) return false;
    if (!EnterSeccomp(error)) return false;
    protection = abi > 0 ? THostProtection::Full : THostProtection::NoFileLimits;
    return true;
}
